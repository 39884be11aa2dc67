#pragma once
// The exponential factors of the layered solution with their cut-off.

#include <cmath>

#include "analysis/transform/transform_constants.hpp"

namespace korvan {

// exp(exponent), or 0 once |exponent| reaches the cut-off; the test comes
// first, so exp never sees an exponent that far out.
inline double exponentialFactor(double exponent) {
  if (!(std::abs(exponent) < exponentLimit)) return 0.0;
  return std::exp(exponent);
}

}  // namespace korvan
