/*
 * Builds the closed-form factors of the transfer through interface 4, then multiplies them out, so
 * no matrix is inverted numerically.
 */
#include "analysis/layers/bottom_reduction.hpp"

namespace korvan {

BottomReduction bottomReduction(double x, double nu4, double nu5, double g) {
  BottomReduction r;
  const double gg = g * g;

  // Row 3 consists of this factor and its quotient by g, so g must not be 0: nu5 = 0.5 and g = 2
  // give 6 and 3.
  const double v21 = (3.0 - 4.0 * nu5) * gg + g;
  r.v(1, 1) = -(2.0 * nu4 + x) * (3.0 - 4.0 * nu5) * gg -
              ((1.0 - 2.0 * nu5) * (3.0 - 4.0 * nu4) + x + 1.0) * g;
  r.v(1, 2) = -(1.0 - 2.0 * nu4 - x) * (3.0 - 4.0 * nu5) * gg -
              (2.0 * (3.0 - 4.0 * nu4) * (1.0 - nu5) - x - 1.0) * g;
  r.v(1, 3) = (1.0 - 2.0 * nu5 - (2.0 * nu4 + x) * (3.0 - 4.0 * nu5)) * g - x - 1.0;
  r.v(1, 4) = -(2.0 * (1.0 - nu5) - (2.0 * nu4 + x) * (3.0 - 4.0 * nu5)) * g + 4.0 * nu4 + x - 2.0;
  r.v(3, 1) = v21;
  r.v(3, 2) = -v21;
  r.v(3, 3) = v21 / g;
  r.v(3, 4) = -v21 / g;

  r.w(1, 1) = -1.0;
  r.w(2, 1) = 1.0;
  r.w(3, 1) = 1.0;
  r.w(4, 1) = -1.0;
  r.w(1, 2) = -(1.0 - 2.0 * nu4 + x);
  r.w(2, 2) = x - 2.0 * nu4;
  r.w(3, 2) = 2.0 - 4.0 * nu4 + x;
  r.w(4, 2) = 1.0 - x;

  // For g > 0 and ratios from 0 to 0.5 the denominator stays negative: nu4 = nu5 = 0.5 and g = 1
  // give -1 - 2 - 1 = -4, so d4 = -0.25.
  r.d4 = 1.0 / (-(3.0 - 4.0 * nu5) * gg -
                2.0 * (5.0 - 6.0 * nu4 + 8.0 * nu4 * nu5 - 6.0 * nu5) * g - (3.0 - 4.0 * nu4));
  return r;
}

Matrix4x2 bottomTransfer(const BottomReduction& bottom) {
  return scale4x2(bottom.d4, multiply4x4by4x2(bottom.v, bottom.w));
}

}  // namespace korvan
