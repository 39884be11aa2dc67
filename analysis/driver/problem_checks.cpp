/*
 * Looks through a problem's layer, load and position values and returns a fixed text for the first
 * reason found against solving it, or nullopt. The range tests come first, then one test that the
 * remaining values are finite.
 */
#include "analysis/driver/problem_checks.hpp"

#include <cmath>

#include "analysis/driver/normalisation.hpp"

namespace korvan {

std::optional<std::string_view> findInvalidProblemData(const Problem& problem) {
  for (const double t : problem.thickness) {
    // The negated comparison also refuses a NaN, which t <= 0.0 would let through.
    if (!(t > 0.0)) return "a thickness of layers 1 to 4 is 0 or less";
  }
  for (const double E : problem.modulus) {
    if (!(E > 0.0)) return "a modulus is 0 or less";
  }
  for (const double nu : problem.poissonRatio) {
    if (!(nu < 1.0 && nu > -1.0)) return "a Poisson's ratio is 1 or more or -1 or less";
  }

  bool finite = true;
  // Infinity passes the tests above 0, so thicknesses and moduli are looked at again; Poisson's
  // ratios are not, as their range already excludes it.
  for (const double t : problem.thickness) finite = finite && std::isfinite(t);
  for (const double E : problem.modulus) finite = finite && std::isfinite(E);
  for (const double s : problem.slip) finite = finite && std::isfinite(s);
  for (int j = 0; j < loadedAreasOf(problem); ++j) {
    finite = finite && std::isfinite(problem.pressure[j]) && std::isfinite(problem.radius[j]) &&
             std::isfinite(problem.x[j]) && std::isfinite(problem.y[j]);
  }
  for (int i = 0; i < positionsOf(problem); ++i) {
    finite = finite && std::isfinite(problem.positionX[i]) && std::isfinite(problem.positionY[i]) &&
             std::isfinite(problem.positionZ[i]);
  }
  if (!finite) return "a layer, load or position value is not a finite number";
  return std::nullopt;
}

}  // namespace korvan
