#pragma once
// Why an adaptive quadrature stopped: the one outcome of the transform
// integration and of the buried half-space's integrals over the circles.

#include <algorithm>

namespace korvan::adaptive {

enum class QuadratureStop {
  toleranceReached,  // every integral within its allowance
  workBound,         // the bound on the panels was used up first
  panelTooNarrow,    // what was left to bisect had become too narrow to halve
};

// Of two integrations that make one result, the one that went worse: a
// stop short of the tolerance outweighs a reached one.
constexpr QuadratureStop worseOf(QuadratureStop a, QuadratureStop b) {
  return std::max(a, b);
}

}  // namespace korvan::adaptive
