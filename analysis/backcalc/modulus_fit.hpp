#pragma once
// The weighted least-squares fit in log modulus: each residual is
// (computed - measured) / uncertainty, minimised by Eigen's
// Levenberg-Marquardt (the MINPACK method, from libeigen3-dev) with the
// analytic Jacobian of the forward analyses. Bounds enter through a
// reparametrisation: a free layer's ln E = lo + (hi - lo) (1 + sin t) / 2,
// which keeps every trial modulus inside them.

#include <Eigen/Dense>
#include <vector>

#include "analysis/backcalc/basin_model.hpp"
#include "analysis/backcalc/fit_problem.hpp"

namespace korvan::backcalc {

struct ModulusFit {
  std::vector<double> moduli;  // psi, per layer
  bool converged = false;
  int iterations = 0;
};

// The moduli of every layer from the log moduli of the free ones.
std::vector<double> moduliOf(const FitProblem& fit, const Eigen::VectorXd& freeLn);

// Fits; leaves the model analysed at the fitted moduli.
ModulusFit fitModuli(const FitProblem& fit, BasinModel& model, int maxIterations);

// The weighted residuals and the Jacobian in the free layers' ln E (a tied
// layer's derivative counted with its root's) of the model's last analysis.
void weightedResiduals(const FitProblem& fit, const BasinModel& model, Eigen::VectorXd& residuals);
void weightedJacobian(const FitProblem& fit, const BasinModel& model, Eigen::MatrixXd& jacobian);

}  // namespace korvan::backcalc
