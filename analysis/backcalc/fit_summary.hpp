#pragma once
// What a fit says of itself: the moduli in the structure's units, the
// fitted basins and residuals, the RMS fit, the 95 % intervals and the
// correlations of the free log moduli, and the warnings in words.
//
// The covariance of the free ln E is (J^T W J)^-1, J the Jacobian in ln E
// and W the weights 1 / uncertainty^2, scaled by the residual variance
// (the weighted sum of squares over its degrees of freedom) when that is
// above 1: the fit worse than the stated noise widens the intervals, a fit
// better than it does not narrow them. The interval is exp(ln E +- 1.96 s),
// the normal quantile (the noise's distribution is taken as known); a
// direction the basins do not see at all gives an interval from 0 to
// infinity.

#include <string_view>

#include "analysis/backcalc/basin_model.hpp"
#include "analysis/backcalc/fit_problem.hpp"
#include "analysis/backcalc/modulus_fit.hpp"
#include "korvan/backcalc.hpp"

namespace korvan::backcalc {

// The flags' thresholds.
inline constexpr double undeterminedFactor = 2.0;  // interval high / low
inline constexpr double poorFitPercent = 2.0;      // RMS
inline constexpr double normalQuantile95 = 1.959963984540054;
// The 95 % point of chi-square with one degree of freedom: its square.
inline constexpr double riseAt95 = normalQuantile95 * normalQuantile95;
// The end of an undetermined layer's warning without profile intervals:
// the linearised interval is then not one to trust (its coverage falls
// well short of 95 %, docs/backcalculation.md). Words every front end's
// option fits: the program's --profile-intervals, Python's
// profile_intervals=True.
inline constexpr std::string_view askForProfileWords =
    "ASK FOR PROFILE INTERVALS FOR AN INTERVAL THAT HOLDS";

// With options.profileIntervals, a layer whose linearised interval is
// wider than undeterminedFactor gets the profile interval instead
// (profile_interval.hpp); the model is then analysed anew.
Backcalculation summaryOf(const FitProblem& fit, BasinModel& model, const ModulusFit& fitted,
                          const BackcalcOptions& options);

}  // namespace korvan::backcalc
