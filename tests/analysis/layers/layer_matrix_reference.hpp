#pragma once
// The layer matrix K(x, nu) of analysis/layers/layer_matrix.hpp, whose
// closed-form inverse the solvers use: the tests check Q against it.

#include "analysis/layers/small_matrix.hpp"

namespace korvan::testing {

inline Matrix4x4 layerMatrix(double x, double nu) {
  Matrix4x4 k;
  k(1, 1) = 1.0;
  k(1, 2) = 1.0;
  k(1, 3) = -(1.0 - 2.0 * nu - x);
  k(1, 4) = 1.0 - 2.0 * nu + x;
  k(2, 1) = 1.0;
  k(2, 2) = -1.0;
  k(2, 3) = 2.0 * nu + x;
  k(2, 4) = 2.0 * nu - x;
  k(3, 1) = 1.0;
  k(3, 2) = -1.0;
  k(3, 3) = -(2.0 - 4.0 * nu - x);
  k(3, 4) = -(2.0 - 4.0 * nu + x);
  k(4, 1) = 1.0;
  k(4, 2) = 1.0;
  k(4, 3) = 1.0 + x;
  k(4, 4) = -(1.0 - x);
  return k;
}

}  // namespace korvan::testing
