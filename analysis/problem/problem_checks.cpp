/*
 * Decides whether a problem can be analysed, answering with a fixed text for the first obstacle
 * found or with nullopt. The checks come in three stages: the data as given, the lengths after
 * division by the thickness of layer 1, and the plan distance between loads and positions. Each
 * later stage relies on the earlier ones having passed, because normalising needs a positive
 * thickness and the distance needs finite coordinates.
 */
#include "analysis/problem/problem_checks.hpp"

#include <array>
#include <cmath>

#include "analysis/problem/interface_conditions.hpp"

namespace korvan {

namespace {

// Tables of whole texts, indexed by the 0-based layer or interface, let a refusal name its item
// without building a string; the returned view refers to a literal and so outlives the call.
constexpr std::array<std::string_view, layerCount - 1> thicknessNotPositive{
    "THE THICKNESS OF LAYER 1 IS 0 OR LESS", "THE THICKNESS OF LAYER 2 IS 0 OR LESS",
    "THE THICKNESS OF LAYER 3 IS 0 OR LESS", "THE THICKNESS OF LAYER 4 IS 0 OR LESS"};
constexpr std::array<std::string_view, layerCount> modulusNotPositive{
    "THE MODULUS OF LAYER 1 IS 0 OR LESS", "THE MODULUS OF LAYER 2 IS 0 OR LESS",
    "THE MODULUS OF LAYER 3 IS 0 OR LESS", "THE MODULUS OF LAYER 4 IS 0 OR LESS",
    "THE MODULUS OF LAYER 5 IS 0 OR LESS"};
constexpr std::array<std::string_view, layerCount> poissonRatioOutside{
    "THE POISSON'S RATIO OF LAYER 1 IS NOT BETWEEN -1 AND 1",
    "THE POISSON'S RATIO OF LAYER 2 IS NOT BETWEEN -1 AND 1",
    "THE POISSON'S RATIO OF LAYER 3 IS NOT BETWEEN -1 AND 1",
    "THE POISSON'S RATIO OF LAYER 4 IS NOT BETWEEN -1 AND 1",
    "THE POISSON'S RATIO OF LAYER 5 IS NOT BETWEEN -1 AND 1"};
constexpr std::array<std::string_view, layerCount> poissonRatioAboveHalf{
    "THE POISSON'S RATIO OF LAYER 1 IS ABOVE .5", "THE POISSON'S RATIO OF LAYER 2 IS ABOVE .5",
    "THE POISSON'S RATIO OF LAYER 3 IS ABOVE .5", "THE POISSON'S RATIO OF LAYER 4 IS ABOVE .5",
    "THE POISSON'S RATIO OF LAYER 5 IS ABOVE .5"};
// A slip value is 0 (full slip), 1 (adhesion) or more (partial slip); a
// negative one has no meaning in the interface conditions.
constexpr std::array<std::string_view, 3> slipNegative{"THE SLIP VALUE OF INTERFACE 1 IS NEGATIVE",
                                                       "THE SLIP VALUE OF INTERFACE 2 IS NEGATIVE",
                                                       "THE SLIP VALUE OF INTERFACE 3 IS NEGATIVE"};
constexpr std::string_view notFinite = "A LAYER, LOAD OR POSITION VALUE IS NOT A FINITE NUMBER";
// The Weddle step never exceeds 0.5 / R, so the stepping up to m = 20 takes
// about 40 R passes: a load 25000 top-layer thicknesses from a position
// would take a million passes (hours for a large problem) for a
// contribution that is lost in the rounding.
constexpr double largestPlanDistance = 25000.0;
constexpr std::string_view loadTooFar =
    "A LOADED AREA LIES MORE THAN 25000 TIMES THE THICKNESS OF LAYER 1 FROM A POSITION";

}  // namespace

std::optional<std::string_view> findInvalidProblemData(const Problem& problem) {
  // The negated comparisons also refuse NaN.
  for (int k = 0; k < layerCount - 1; ++k) {
    if (!(problem.thickness[k] > 0.0)) return thicknessNotPositive[k];
  }
  for (int k = 0; k < layerCount; ++k) {
    if (!(problem.modulus[k] > 0.0)) return modulusNotPositive[k];
  }
  for (int k = 0; k < layerCount; ++k) {
    const double nu = problem.poissonRatio[k];
    // The upper limit is tested first, so .7 gets the text about .5. A NaN fails this comparison,
    // then falls to the negated one below, which also catches -1 itself.
    if (nu > highestPoissonRatio) return poissonRatioAboveHalf[k];
    if (!(nu > lowestPoissonRatio)) return poissonRatioOutside[k];
  }
  for (std::size_t k = 0; k < problem.slip.size(); ++k) {
    // A NaN is not below 0 and passes here; the finiteness sweep below stops it.
    if (problem.slip[k] < 0.0) return slipNegative[k];
  }

  // Catches what the range checks let through, such as an infinite thickness, which is above 0.
  // Poisson's ratios need no sweep, being bounded on both sides already. Running it last lets the
  // texts that name a layer or interface take precedence.
  bool finite = true;
  for (const double t : problem.thickness) finite = finite && std::isfinite(t);
  for (const double E : problem.modulus) finite = finite && std::isfinite(E);
  for (const double s : problem.slip) finite = finite && std::isfinite(s);
  for (int j = 0; j < loadedAreasOf(problem); ++j) {
    // The pressure is tested rather than the load, because normaliseProblem carries over the
    // pressure alone.
    finite = finite && std::isfinite(problem.pressure[j]) && std::isfinite(problem.radius[j]) &&
             std::isfinite(problem.x[j]) && std::isfinite(problem.y[j]);
  }
  for (int i = 0; i < positionsOf(problem); ++i) {
    finite = finite && std::isfinite(problem.positionX[i]) && std::isfinite(problem.positionY[i]) &&
             std::isfinite(problem.positionZ[i]);
  }
  if (!finite) return notFinite;
  return std::nullopt;
}

// Finite inputs can still overflow in the division: a coordinate of 1e300 in over a layer 1 of
// 1e-10 in would be 1e310, beyond the range of a double, and becomes infinite.
std::optional<std::string_view> findInvalidNormalisedData(const NormalisedProblem& normalised) {
  bool finite = true;
  for (int j = 0; j < loadedAreasOf(normalised); ++j) {
    finite = finite && std::isfinite(normalised.radius[j]) && std::isfinite(normalised.x[j]) &&
             std::isfinite(normalised.y[j]);
  }
  for (int i = 0; i < positionsOf(normalised); ++i) {
    finite = finite && std::isfinite(normalised.positionX[i]) &&
             std::isfinite(normalised.positionY[i]) && std::isfinite(normalised.positionZ[i]);
  }
  if (!finite) return notFinite;
  return std::nullopt;
}

std::optional<std::string_view> findLoadTooFar(const NormalisedProblem& normalised) {
  // A slip value of 0 at interface 1 or 2 is enough to skip the limit.
  if (hasFullSlip(normalised.slip)) return std::nullopt;
  // With a layer 1 of 2 in, a load 50000 in away is at exactly 25000 and passes, while one 60000
  // in away is at 30000 and is refused. The negated form refuses a NaN distance as well.
  if (!(maxHorizontalDistance(normalised) <= largestPlanDistance)) return loadTooFar;
  return std::nullopt;
}

}  // namespace korvan
