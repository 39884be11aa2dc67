/*
 * Fills Q entry by entry without the factor -1 / (4 * (1 - nu)), which is left for the caller to
 * apply.
 */
#include "analysis/layers/layer_matrix.hpp"

namespace korvan {

Matrix4x4 inverseFactor(double x, double nu) {
  Matrix4x4 q;
  q(1, 1) = -(x + 1.0);
  q(1, 2) = x - (2.0 - 4.0 * nu);
  q(1, 3) = -(x + 2.0 * nu);
  q(1, 4) = x - (1.0 - 2.0 * nu);
  q(2, 1) = x - 1.0;
  q(2, 2) = x + 2.0 - 4.0 * nu;
  q(2, 3) = 2.0 * nu - x;
  q(2, 4) = -(1.0 - 2.0 * nu + x);
  // Rows C and D hold only signs, so x and nu affect rows A and B alone.
  q(3, 1) = 1.0;
  q(3, 2) = -1.0;
  q(3, 3) = 1.0;
  q(3, 4) = -1.0;
  q(4, 1) = -1.0;
  q(4, 2) = -1.0;
  q(4, 3) = 1.0;
  q(4, 4) = 1.0;
  return q;
}

}  // namespace korvan
