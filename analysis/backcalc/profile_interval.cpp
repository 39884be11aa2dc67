#include "analysis/backcalc/profile_interval.hpp"

#include <algorithm>
#include <boost/math/policies/policy.hpp>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>

#include "analysis/backcalc/modulus_fit.hpp"

namespace korvan::backcalc {

namespace {

// A search that cannot bracket its root returns its last point instead of
// throwing: that side is then open, which the caller tells from the sign.
using NoThrow = boost::math::policies::policy<
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

// The ends are wanted to a small fraction of their distance from the fit:
// 2^-10 of the search variable.
constexpr int toleranceBits = 10;

// One side: the distance d from the fit towards the bound at distance
// reach is d = reach u / (1 + u), u > 0, so that no trial passes the bound.
ProfileEnd sideEnd(const FitProblem& fit, BasinModel& model, const std::vector<double>& fitted,
                   int layer, double minimum, double rise, double guess, double direction,
                   double reach, int maxIterations) {
  const double lnFit = std::log(fitted[layer]);
  const double boundLn = lnFit + direction * reach;
  if (!(reach > 0.0)) return {boundLn, true};
  const double start = std::clamp(guess, 0.01 * reach, 0.5 * reach);
  double highestU = 0.0, highestValue = -rise;
  auto excess = [&](double u) {
    const double d = reach * u / (1.0 + u);
    const double value =
        profileSquares(fit, model, fitted, layer, lnFit + direction * d, maxIterations) - minimum -
        rise;
    if (u > highestU) {
      highestU = u;
      highestValue = value;
    }
    return value;
  };
  std::uintmax_t evaluations = profileEvaluationsPerSide;
  const auto [a, b] = boost::math::tools::bracket_and_solve_root(
      excess, start / (reach - start), 2.0, true,
      boost::math::tools::eps_tolerance<double>(toleranceBits), evaluations, NoThrow());
  // Not bracketed: the profile was below the rise up to the farthest
  // point (it rises with the distance, and a bracket's far end is above).
  if (highestValue < 0.0) return {boundLn, true};
  const double u = 0.5 * (a + b);
  return {lnFit + direction * reach * u / (1.0 + u), false};
}

}  // namespace

double profileSquares(const FitProblem& fit, BasinModel& model, const std::vector<double>& fitted,
                      int layer, double lnE, int maxIterations) {
  FitProblem held = fit;
  held.seed = fitted;
  held.seed[layer] = std::exp(lnE);
  held.layers[layer].role = ModulusRole::fixed;
  held.freeLayers.erase(std::find(held.freeLayers.begin(), held.freeLayers.end(), layer));
  for (FitLayer& l : held.layers) {
    if (l.root == layer) l.role = ModulusRole::fixed;
  }
  fitModuli(held, model, maxIterations);
  Eigen::VectorXd residuals;
  weightedResiduals(held, model, residuals);
  return residuals.squaredNorm();
}

ProfileInterval profileInterval(const FitProblem& fit, BasinModel& model,
                                const std::vector<double>& fitted, int layer, double minimum,
                                double rise, double guess, int maxIterations) {
  const FitLayer& l = fit.layers[layer];
  const double lnFit = std::log(fitted[layer]);
  if (!std::isfinite(guess) || !(guess > 0.0)) guess = std::numeric_limits<double>::max();
  ProfileInterval p;
  p.low = sideEnd(fit, model, fitted, layer, minimum, rise, guess, -1.0, lnFit - l.lowerLn,
                  maxIterations);
  p.high = sideEnd(fit, model, fitted, layer, minimum, rise, guess, 1.0, l.upperLn - lnFit,
                   maxIterations);
  return p;
}

}  // namespace korvan::backcalc
