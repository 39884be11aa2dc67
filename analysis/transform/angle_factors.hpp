#pragma once
// The factors of a pair's direction theta that spread a radial response over
// x and y. theta is fixed for a pair through a whole problem, so they are
// formed once per pair rather than at every m.

#include <cmath>

namespace korvan {

// cos theta, sin theta, cos 2theta, sin 2theta; the defaults are those of
// theta = 0.
struct AngleFactors {
  double cosTheta = 1.0;
  double sinTheta = 0.0;
  double cos2Theta = 1.0;
  double sin2Theta = 0.0;
};

// The one place the factors are formed. The double angle is taken as
// 2.0 * theta before its cosine and sine, not from the single-angle factors.
inline AngleFactors angleFactorsOf(double theta) {
  return AngleFactors{.cosTheta = std::cos(theta),
                      .sinTheta = std::sin(theta),
                      .cos2Theta = std::cos(2.0 * theta),
                      .sin2Theta = std::sin(2.0 * theta)};
}

}  // namespace korvan
