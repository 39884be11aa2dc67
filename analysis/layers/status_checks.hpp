#pragma once
// The two comparisons behind the solvers' status results. Ties are resolved
// towards "not exceeded": a value equal to the tolerance does not set the
// status flag, and of two displacement measures of equal magnitude the one
// of layer 1 is kept.

#include <cmath>

namespace korvan {

inline bool exceedsTolerance(double value, double tolerance) {
  return std::fabs(value) > tolerance;
}

// omega1: what the layers below add to layer 1's vertical displacement at
// interface 1; omega2: layer 2's vertical displacement there.
inline double selectCheckValue(double omega1, double omega2) {
  return std::fabs(omega2) > std::fabs(omega1) ? omega2 : omega1;
}

}  // namespace korvan
