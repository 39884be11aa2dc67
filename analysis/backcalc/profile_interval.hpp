#pragma once
// The 95 % interval of one free log modulus by profile likelihood, for a
// layer whose linearised interval is wide: the sum of squares is then far
// from a parabola over the interval and the linearised ends are wrong.
//
// The profile of layer k at ln E is the least weighted sum of squares with
// ln E_k held there and every other free modulus refitted (Eigen's
// Levenberg-Marquardt, from the fit's values). Each end is where the
// profile rises by a given amount over the fit's minimum (3.84, the 95 %
// point of chi-square with one degree of freedom, times the residual
// variance when above 1), found on each side by Boost.Math's
// bracket_and_solve_root (TOMS 748 once bracketed) in a variable that
// reaches the layer's bound only at infinity, so that every trial lies
// inside the bounds. A side whose profile stays below the rise up to the
// bound within the bounded work has no end: it is open.

#include <vector>

#include "analysis/backcalc/basin_model.hpp"
#include "analysis/backcalc/fit_problem.hpp"

namespace korvan::backcalc {

// The most evaluations of the profile (each a refit) on one side.
inline constexpr int profileEvaluationsPerSide = 14;

struct ProfileEnd {
  double lnE = 0.0;   // ln psi; the bound's when open
  bool open = false;  // the profile stays below the rise up to the bound
};

struct ProfileInterval {
  ProfileEnd low, high;
};

// The least weighted sum of squares with the free root layer held at lnE
// (ln psi) and the other free layers refitted from fitted (psi, per
// layer). Leaves the model analysed there.
double profileSquares(const FitProblem& fit, BasinModel& model, const std::vector<double>& fitted,
                      int layer, double lnE, int maxIterations);

// The ends of the free root layer's interval. minimum is the fit's sum of
// squares, rise the amount over it at the ends, guess a distance in ln E
// to start the search from (the linearised half-width; any positive
// value). Leaves the model analysed at the last refit.
ProfileInterval profileInterval(const FitProblem& fit, BasinModel& model,
                                const std::vector<double>& fitted, int layer, double minimum,
                                double rise, double guess, int maxIterations);

}  // namespace korvan::backcalc
