#include "analysis/backcalc/modulus_fit.hpp"

#include <algorithm>
#include <cmath>
#include <unsupported/Eigen/NonLinearOptimization>

namespace korvan::backcalc {

namespace {

// The bounded parameter t of a free layer and its ln E.
struct Bounded {
  double lo, hi;
  double lnE(double t) const { return lo + 0.5 * (hi - lo) * (1.0 + std::sin(t)); }
  double slope(double t) const { return 0.5 * (hi - lo) * std::cos(t); }
  // A seed on a bound starts a little inside it, where the slope is not 0.
  double parameterOf(double lnE) const {
    if (!(hi > lo)) return 0.0;
    const double u = std::clamp(2.0 * (lnE - lo) / (hi - lo) - 1.0, -1.0, 1.0);
    return std::clamp(std::asin(u), -1.5, 1.5);
  }
};

// The least-squares problem as the solver's functor. Every evaluation is
// one forward analysis with its derivatives; the Jacobian the solver asks
// for next is that of the point it last evaluated, kept from then.
class LeastSquares {
 public:
  LeastSquares(const FitProblem& fit, BasinModel& model) : fit_(fit), model_(model) {
    for (const int k : fit.freeLayers)
      bounds_.push_back({fit.layers[k].lowerLn, fit.layers[k].upperLn});
  }

  int inputs() const { return static_cast<int>(bounds_.size()); }
  int values() const { return fit_.readings; }

  Eigen::VectorXd parametersOf(const std::vector<double>& moduli) const {
    Eigen::VectorXd t(inputs());
    for (int i = 0; i < inputs(); ++i)
      t(i) = bounds_[i].parameterOf(std::log(moduli[fit_.freeLayers[i]]));
    return t;
  }
  Eigen::VectorXd lnOf(const Eigen::VectorXd& t) const {
    Eigen::VectorXd x(inputs());
    for (int i = 0; i < inputs(); ++i) x(i) = bounds_[i].lnE(t(i));
    return x;
  }

  void analyseAt(const Eigen::VectorXd& t) {
    if (analysed_ && t.size() == at_.size() && t == at_) return;
    model_.analyse(moduliOf(fit_, lnOf(t)));
    at_ = t;
    analysed_ = true;
    weightedResiduals(fit_, model_, residuals_);
    weightedJacobian(fit_, model_, jacobian_);
    for (int i = 0; i < inputs(); ++i) jacobian_.col(i) *= bounds_[i].slope(t(i));
  }

  int operator()(const Eigen::VectorXd& t, Eigen::VectorXd& r) {
    analyseAt(t);
    r = residuals_;
    return 0;
  }
  int df(const Eigen::VectorXd& t, Eigen::MatrixXd& j) {
    analyseAt(t);
    j = jacobian_;
    return 0;
  }

 private:
  const FitProblem& fit_;
  BasinModel& model_;
  std::vector<Bounded> bounds_;
  Eigen::VectorXd at_, residuals_;
  Eigen::MatrixXd jacobian_;
  bool analysed_ = false;
};

}  // namespace

std::vector<double> moduliOf(const FitProblem& fit, const Eigen::VectorXd& freeLn) {
  std::vector<double> rootModulus = fit.seed;
  for (std::size_t i = 0; i < fit.freeLayers.size(); ++i) {
    rootModulus[fit.freeLayers[i]] = std::exp(freeLn(static_cast<Eigen::Index>(i)));
  }
  std::vector<double> moduli(fit.seed.size());
  for (std::size_t k = 0; k < moduli.size(); ++k) moduli[k] = rootModulus[fit.layers[k].root];
  return moduli;
}

void weightedResiduals(const FitProblem& fit, const BasinModel& model, Eigen::VectorXd& residuals) {
  residuals.resize(fit.readings);
  int i = 0;
  for (const FitDrop& drop : fit.drops) {
    for (std::size_t s = 0; s < drop.measured.size(); ++s, ++i) {
      residuals(i) = (model.computed()(i) - drop.measured[s]) / drop.uncertainty[s];
    }
  }
}

void weightedJacobian(const FitProblem& fit, const BasinModel& model, Eigen::MatrixXd& jacobian) {
  const int free = static_cast<int>(fit.freeLayers.size());
  jacobian.setZero(fit.readings, free);
  for (int c = 0; c < free; ++c) {
    for (std::size_t k = 0; k < fit.layers.size(); ++k) {
      if (fit.layers[k].root == fit.freeLayers[c]) jacobian.col(c) += model.slopes().col(k);
    }
  }
  int i = 0;
  for (const FitDrop& drop : fit.drops) {
    for (std::size_t s = 0; s < drop.measured.size(); ++s, ++i)
      jacobian.row(i) /= drop.uncertainty[s];
  }
}

ModulusFit fitModuli(const FitProblem& fit, BasinModel& model, int maxIterations) {
  ModulusFit result;
  if (fit.freeLayers.empty()) {
    result.moduli = fit.seed;
    model.analyse(result.moduli);
    result.converged = true;
    return result;
  }
  LeastSquares problem(fit, model);
  Eigen::VectorXd t = problem.parametersOf(fit.seed);
  Eigen::LevenbergMarquardt<LeastSquares> solver(problem);
  solver.parameters.maxfev = 4 * std::max(maxIterations, 1) + 10;
  // A relative reduction of the sum of squares, or a relative step, below
  // 1e-5 moves no modulus by more than a few hundredths of a percent, far
  // inside its interval (and within 0.1 % of a noise-free basin's truth);
  // the default, the square root of the rounding, costs more forward
  // analyses for nothing (docs/backcalculation.md).
  solver.parameters.ftol = 1e-5;
  solver.parameters.xtol = 1e-5;
  using Status = Eigen::LevenbergMarquardtSpace::Status;
  Status status = solver.minimizeInit(t);
  if (status == Eigen::LevenbergMarquardtSpace::NotStarted) {
    do {
      status = solver.minimizeOneStep(t);
      ++result.iterations;
    } while (status == Eigen::LevenbergMarquardtSpace::Running &&
             result.iterations < maxIterations);
  }
  switch (status) {
    case Eigen::LevenbergMarquardtSpace::RelativeReductionTooSmall:
    case Eigen::LevenbergMarquardtSpace::RelativeErrorTooSmall:
    case Eigen::LevenbergMarquardtSpace::RelativeErrorAndReductionTooSmall:
    case Eigen::LevenbergMarquardtSpace::CosinusTooSmall:
    // No further reduction is possible at the precision of the arithmetic:
    // the fit stands where it is.
    case Eigen::LevenbergMarquardtSpace::FtolTooSmall:
    case Eigen::LevenbergMarquardtSpace::XtolTooSmall:
    case Eigen::LevenbergMarquardtSpace::GtolTooSmall:
      result.converged = true;
      break;
    default:
      result.converged = false;
      break;
  }
  // The model's last analysis may be a rejected trial: analyse at the fit.
  Eigen::VectorXd r;
  problem(t, r);
  result.moduli = moduliOf(fit, problem.lnOf(t));
  return result;
}

}  // namespace korvan::backcalc
