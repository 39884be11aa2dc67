#include "analysis/backcalc/stack_sensitivity.hpp"

#include <cmath>

#include "analysis/adaptive/stack_rows.hpp"

namespace korvan::backcalc {

using namespace adaptive::stack_rows;

namespace {

// Rows 2 to 5 of a front, applied to the unknowns from `column` on.
std::array<double, 4> rowsTimes(const Front& w, const Eigen::VectorXd& c, int column) {
  std::array<double, 4> out{};
  const int width = static_cast<int>(c.size()) - column;
  for (int r = 0; r < 4; ++r) {
    double sum = 0.0;
    for (int j = 0; j < frontColumns && j < width; ++j) sum += w[2 + r][j] * c(column + j);
    out[r] = sum;
  }
  return out;
}

}  // namespace

void StackSensitivity::prepare(const NormalisedGeneralProblem& problem) {
  const std::size_t n = problem.modulus.size();
  problem_ = problem;
  thickness_.assign(n, 0.0);
  double top = 0.0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    thickness_[k] = problem.interfaceDepth[k] - top;
    top = problem.interfaceDepth[k];
  }
  const int unknowns = 4 * static_cast<int>(n) - 2;
  matrix_.resize(unknowns, unknowns);
  slopes_.resize(unknowns, static_cast<Eigen::Index>(n));
  solution_.resize(unknowns);
  derivatives_.resize(unknowns, static_cast<Eigen::Index>(n));
  factors_ = Eigen::PartialPivLU<Eigen::MatrixXd>(unknowns);
}

void StackSensitivity::solve(double m) {
  const int n = layerCount();
  const int unknowns = 4 * n - 2;
  const auto decayOf = [&](int k) { return k < n - 1 ? std::exp(-m * thickness_[k]) : 0.0; };
  const auto faceAtTop = [&](int k) {
    return Face{decayOf(k), 1.0, 0.0, problem_.poissonRatio[k], k == n - 1};
  };
  const auto faceAbove = [&](int k) {
    return Face{1.0, decayOf(k), m * thickness_[k], problem_.poissonRatio[k], false};
  };
  const auto copyRows = [&](const Front& w, int k) {
    for (int r = 0; r < 4; ++r) {
      for (int j = 0; j < frontColumns && 4 * k + j < unknowns; ++j) {
        matrix_(2 + 4 * k + r, 4 * k + j) = w[2 + r][j];
      }
    }
  };

  matrix_.setZero();
  Front w{};
  addBracket(w[0], 0, faceAtTop(0), sigma, 1.0);
  addBracket(w[1], 0, faceAtTop(0), tau, 1.0);
  for (int j = 0; j < frontColumns && j < unknowns; ++j) {
    matrix_(0, j) = w[0][j];
    matrix_(1, j) = w[1][j];
  }
  for (int k = 0; k + 1 < n; ++k) {
    addInterfaceRows(w, faceAbove(k), faceAtTop(k + 1), problem_.interfaces[k],
                     stiffnessRatioOf(problem_, k), springComplianceOf(problem_, k) / m);
    copyRows(w, k);
  }
  factors_.compute(matrix_);
  Eigen::VectorXd load = Eigen::VectorXd::Zero(unknowns);
  load(0) = 1.0;
  solution_ = factors_.solve(load);

  // -(dA/d ln E_j) c, interface by interface: the ratio g_k grows with
  // E_k and falls with E_k+1; a spring's beta falls with E_k.
  slopes_.setZero();
  for (int k = 0; k + 1 < n; ++k) {
    const Face above = faceAbove(k);
    const Face below = faceAtTop(k + 1);
    const InterfaceModel& contact = problem_.interfaces[k];
    const double g = stiffnessRatioOf(problem_, k);
    const double beta = springComplianceOf(problem_, k) / m;
    Front byG{}, byBeta{};
    addBracket(byG[3], 4, below, verticalW, -1.0);
    switch (contact.kind) {
      case ContactKind::fullSlip:
        break;
      case ContactKind::bonded:
      case ContactKind::partialSlip:
        addBracket(byG[5], 4, below, horizontalU,
                   contact.kind == ContactKind::bonded ? -1.0 : -contact.value);
        break;
      case ContactKind::spring:
        if (std::fabs(beta) > 1.0) {
          addBracket(byG[5], 4, below, horizontalU, -1.0);
          addBracket(byBeta[5], 0, above, tau, -1.0 / (beta * beta));
        } else {
          addBracket(byG[5], 4, below, horizontalU, -beta);
          addBracket(byBeta[5], 0, above, horizontalU, 1.0);
          addBracket(byBeta[5], 4, below, horizontalU, -g);
        }
        break;
    }
    const std::array<double, 4> rg = rowsTimes(byG, solution_, 4 * k);
    const std::array<double, 4> rb = rowsTimes(byBeta, solution_, 4 * k);
    for (int r = 0; r < 4; ++r) {
      slopes_(2 + 4 * k + r, k) -= g * rg[r] - beta * rb[r];
      slopes_(2 + 4 * k + r, k + 1) -= -g * rg[r];
    }
  }
  derivatives_ = factors_.solve(slopes_);
}

}  // namespace korvan::backcalc
