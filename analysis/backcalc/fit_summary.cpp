/*
 * Turns a finished fit into the results handed back: residuals and RMS from the model's computed
 * basins, then a covariance from its Jacobian, and from that the intervals, correlations, flags
 * and warnings. The model is shared state and must arrive analysed at the fitted moduli, as
 * fitModuli leaves it. What describes the fit itself is therefore read before the profile
 * intervals, whose refits analyse the model at other moduli. The work is in psi, mils and ln E,
 * converted as results are stored.
 */
#include "analysis/backcalc/fit_summary.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "analysis/backcalc/profile_interval.hpp"

namespace korvan::backcalc {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
// An eigenvalue of J^T W J below this fraction of the largest is a
// direction the basins do not see.
constexpr double unseenEigenvalue = 1.0e-14;
// ln E within this of a bound is at it.
constexpr double atBoundLn = 1.0e-4;

std::string figure(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

// The covariance of the free ln E, unscaled; infinite variances for the
// layers of directions the basins do not see.
Eigen::MatrixXd covarianceOf(const Eigen::MatrixXd& jacobian) {
  // The rows already carry 1 / uncertainty, so this product is J^T W J. Its inverse is summed as v
  // v^T / lambda over the eigenvectors, so that an unseen direction can be left out instead of
  // divided by almost zero.
  const Eigen::MatrixXd normal = jacobian.transpose() * jacobian;
  const Eigen::Index n = normal.rows();
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen(normal);
  const Eigen::VectorXd& lambda = eigen.eigenvalues();
  const Eigen::MatrixXd& v = eigen.eigenvectors();
  const double largest = lambda.size() ? std::max(lambda.maxCoeff(), 0.0) : 0.0;
  Eigen::MatrixXd c = Eigen::MatrixXd::Zero(n, n);
  std::vector<bool> unseen(n, false);
  for (Eigen::Index i = 0; i < n; ++i) {
    // Rounding can leave a zero eigenvalue slightly negative, which this test rejects too. A layer
    // with a noticeable share in such a direction is marked, since no finite variance holds for
    // it.
    if (!(lambda(i) > unseenEigenvalue * largest) || largest == 0.0) {
      for (Eigen::Index k = 0; k < n; ++k) {
        if (std::fabs(v(k, i)) > 1e-6) unseen[k] = true;
      }
      continue;
    }
    c += v.col(i) * v.col(i).transpose() / lambda(i);
  }
  // Done after the sum, so that no partial variance from the seen directions survives for a marked
  // layer. Each pass touches only its own diagonal entry, so infinities set earlier stay.
  for (Eigen::Index k = 0; k < n; ++k) {
    if (!unseen[k]) continue;
    c.row(k).setConstant(nan);
    c.col(k).setConstant(nan);
    c(k, k) = inf;
  }
  return c;
}

// Of a free root layer: whether its interval is from the profile, and
// which of its sides have no end before the bound.
struct Profiled {
  bool profiled = false, lowOpen = false, highOpen = false;
};

// A side of the profile interval that reaches the bound: the bound given,
// or the hold of an unbounded modulus (the interval's end 0 or infinity).
std::string openEndWords(const char* end, const char* side, bool given) {
  return std::string("; ITS ") + end + " END " +
         (given ? std::string("IS THE ") + side + " BOUND"
                : "LIES BEYOND A FACTOR OF 1E6 FROM ITS SEED");
}

}  // namespace

Backcalculation summaryOf(const FitProblem& fit, BasinModel& model, const ModulusFit& fitted,
                          const BackcalcOptions& options) {
  Backcalculation b;
  const Units u = fit.units;
  const std::size_t n = fit.seed.size();
  const int free = static_cast<int>(fit.freeLayers.size());
  for (const double E : fitted.moduli) b.moduli.push_back(fromUsUnits(E, Quantity::stress, u));
  b.freeLayers = fit.freeLayers;
  b.converged = fitted.converged;
  b.iterations = fitted.iterations;
  b.largestErrorToUncertainty = model.largestErrorToUncertainty();
  const bool allowancesReached = model.allowancesReached();

  // Basins, residuals, the RMS fit and the residual variance.
  Eigen::VectorXd weighted;
  weightedResiduals(fit, model, weighted);
  double squares = 0.0, relative = 0.0;
  int relativeCount = 0, i = 0;
  for (const FitDrop& drop : fit.drops) {
    std::vector<double> fittedBasin, residual;
    // i runs on from drop to drop: computed() holds all drops' readings end to end, in the order
    // weightedResiduals walks them.
    for (std::size_t s = 0; s < drop.measured.size(); ++s, ++i) {
      const double computed = model.computed()(i);
      fittedBasin.push_back(fromUsUnits(computed, Quantity::displacement, u));
      residual.push_back(fromUsUnits(computed - drop.measured[s], Quantity::displacement, u));
      // A zero reading has no relative error and is left out of the RMS. Errors of 3 % and 4 %
      // give sqrt((9 + 16) / 2) = 3.54 %, enough for the poor-fit warning.
      if (drop.measured[s] != 0.0) {
        const double r = (computed - drop.measured[s]) / drop.measured[s];
        relative += r * r;
        ++relativeCount;
      }
    }
    b.fitted.push_back(std::move(fittedBasin));
    b.residuals.push_back(std::move(residual));
  }
  squares = weighted.squaredNorm();
  b.rmsPercent = relativeCount ? 100.0 * std::sqrt(relative / relativeCount) : 0.0;
  // With 7 readings, 3 free moduli and a weighted sum of 12 the variance is 12 / 4 = 3, and the
  // standard errors grow by sqrt(3). Without degrees of freedom the noise cannot be estimated, and
  // 1 keeps the stated uncertainties.
  const int dof = fit.readings - free;
  b.residualVariance = dof > 0 ? squares / dof : 1.0;
  const double scale = std::max(1.0, b.residualVariance);

  // Intervals and correlations of the free ln E.
  Eigen::MatrixXd jacobian;
  weightedJacobian(fit, model, jacobian);
  const Eigen::MatrixXd c = free ? covarianceOf(jacobian) * scale : Eigen::MatrixXd();
  std::vector<std::array<double, 2>> rootInterval(n, {nan, nan});
  std::vector<Profiled> profiled(n);
  for (int a = 0; a < free; ++a) {
    const int k = fit.freeLayers[a];
    const double lnE = std::log(fitted.moduli[k]);
    // An infinite variance gives an interval of exactly 0 to infinity. Otherwise high / low is
    // exp(2 half), which passes the factor of 2 once the standard error exceeds about 0.177.
    const double half = normalQuantile95 * std::sqrt(c(a, a));
    rootInterval[k] = {std::exp(lnE - half), std::exp(lnE + half)};
    for (int e = 0; e < free; ++e) {
      const double r = c(a, e) / std::sqrt(c(a, a) * c(e, e));
      b.correlation.push_back(a == e ? (std::isfinite(c(a, a)) ? 1.0 : nan) : r);
    }
  }
  // Where the linearised interval is wide, its ends by the profile.
  for (int a = 0; options.profileIntervals && a < free; ++a) {
    const int k = fit.freeLayers[a];
    if (rootInterval[k][1] <= undeterminedFactor * rootInterval[k][0]) continue;
    const FitLayer& l = fit.layers[k];
    // The half-width is recovered from the ratio, 0.693 for a ratio of 4; an infinite one is
    // accepted, as the search starts no farther than half way to the bound. The rise is scaled
    // like the covariance, so both kinds of interval allow for the same noise.
    const ProfileInterval p = profileInterval(
        fit, model, fitted.moduli, k, squares, riseAt95 * scale,
        0.5 * std::log(rootInterval[k][1] / rootInterval[k][0]), options.maxIterations);
    profiled[k] = {true, p.low.open, p.high.open};
    // An open end takes the bound only when one was given. The default hold around the seed says
    // nothing about the layer, so 0 or infinity is reported instead.
    rootInterval[k] = {
        p.low.open ? (l.lowerGiven ? std::exp(l.lowerLn) : 0.0) : std::exp(p.low.lnE),
        p.high.open ? (l.upperGiven ? std::exp(l.upperLn) : inf) : std::exp(p.high.lnE)};
  }
  for (std::array<double, 2>& iv : rootInterval) {
    for (double& end : iv) end = fromUsUnits(end, Quantity::stress, u);
  }
  b.forwardAnalyses = model.analyses();

  // Flags, layer by layer (a tied layer shares its root's).
  for (std::size_t k = 0; k < n; ++k) {
    const FitLayer& l = fit.layers[k];
    // Stored before fixed layers are skipped, so that intervals keeps one entry per layer; a fixed
    // root's entry is the NaN it started with.
    b.intervals.push_back(rootInterval[l.root]);
    if (l.role != ModulusRole::free) continue;
    const std::array<double, 2>& iv = rootInterval[l.root];
    const Profiled& how = profiled[l.root];
    const FitLayer& root = fit.layers[l.root];
    if (how.profiled) b.profiled.push_back(static_cast<int>(k));
    const std::string layer = "LAYER " + std::to_string(k + 1);
    const std::string unit(unitName(Quantity::stress, u));
    // Judged anew on the final interval: a layer whose profile is within the factor is listed as
    // profiled but not as undetermined. An interval from 0 to infinity fails the comparison and is
    // worded as without end.
    if (!(iv[1] <= undeterminedFactor * iv[0])) {
      b.undetermined.push_back(static_cast<int>(k));
      const std::string span = std::isfinite(iv[1]) && iv[0] > 0.0
                                   ? ", A FACTOR OF " + figure(iv[1] / iv[0])
                                   : ", WITHOUT END";
      std::string ends;
      if (how.lowOpen) ends += openEndWords("LOW", "LOWER", root.lowerGiven);
      if (how.highOpen) ends += openEndWords("HIGH", "UPPER", root.upperGiven);
      b.warnings.push_back(layer + ": THE BASINS DO NOT DETERMINE ITS MODULUS (95 % " +
                           (how.profiled ? "PROFILE " : "") + "INTERVAL " + figure(iv[0]) + " TO " +
                           figure(iv[1]) + " " + unit + span + ends + ")" +
                           (how.profiled ? "" : "; " + std::string(askForProfileWords)));
    }
    const double lnE = std::log(fitted.moduli[k]);
    const bool atLower = lnE - root.lowerLn < atBoundLn;
    const bool atUpper = root.upperLn - lnE < atBoundLn;
    if (atLower || atUpper) {
      b.atBound.push_back(static_cast<int>(k));
      const bool given = atLower ? root.lowerGiven : root.upperGiven;
      b.warnings.push_back(layer + ": THE MODULUS " + figure(b.moduli[k]) + " " + unit +
                           " IS AT ITS " + (atLower ? "LOWER" : "UPPER") + " BOUND" +
                           (given ? "" : " (A FACTOR OF 1E6 FROM ITS SEED)"));
    }
  }
  if (b.rmsPercent > poorFitPercent) {
    b.warnings.push_back("THE BASINS ARE FITTED TO AN RMS OF " + figure(b.rmsPercent) +
                         " %, ABOVE " + figure(poorFitPercent) + " %");
  }
  if (!b.converged) {
    b.warnings.push_back("THE FIT DID NOT CONVERGE IN " + std::to_string(b.iterations) +
                         " ITERATIONS: THE MODULI ARE THE BEST IT REACHED");
  }
  if (!allowancesReached) {
    b.warnings.push_back("THE FORWARD ANALYSIS DID NOT REACH ITS TOLERANCE WITHIN ITS BOUNDS");
  }
  return b;
}

}  // namespace korvan::backcalc
