#pragma once
// The exponential factors of the layered solution. A factor whose exponent
// has magnitude 20 or more is taken as exactly 0: for valid data every
// exponent is non-positive, so such a factor is below about 2e-9, and the
// test is made before exp is called so that no factor ever grows or
// underflows.

#include <cmath>

namespace korvan {

inline constexpr double exponentCutOff = 20.0;

inline double cutOffExp(double exponent) {
  return std::fabs(exponent) < exponentCutOff ? std::exp(exponent) : 0.0;
}

}  // namespace korvan
