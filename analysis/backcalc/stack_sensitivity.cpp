/*
 * Solves the conditions of a layered stack at one transform point m and finds how the solution c
 * changes with ln E of each layer. prepare comes first and sizes the storage for each layer count;
 * setModuli may then change the moduli between solves. Both solve and solveFunctional go through
 * factorise, which builds the matrix A, solves A c = load and leaves -(dA/d ln E_j) c in slopes.
 * As the load is constant, A^-1 times those slopes is the derivative of c.
 */
#include "analysis/backcalc/stack_sensitivity.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/adaptive/stack_rows.hpp"

namespace korvan::backcalc {

using namespace adaptive::stack_rows;

namespace {

// Rows 2 to 5 of a front, applied to the unknowns from `column` on.
std::array<double, 4> rowsTimes(const Front& w, const Eigen::VectorXd& c, int column) {
  std::array<double, 4> out{};
  // At the last interface only 6 unknowns remain, four of the layer above and two of the bottom
  // one, so the sum stops there.
  const int width = static_cast<int>(c.size()) - column;
  for (int r = 0; r < 4; ++r) {
    double sum = 0.0;
    for (int j = 0; j < frontColumns && j < width; ++j) sum += w[2 + r][j] * c(column + j);
    out[r] = sum;
  }
  return out;
}

}  // namespace

void StackSensitivity::prepare(const NormalisedGeneralProblem& problem, int fewestLayers) {
  const int n = layerCountOf(problem);
  problem_ = problem;
  thickness_.assign(n, 0.0);
  double top = 0.0;
  for (int k = 0; k + 1 < n; ++k) {
    thickness_[k] = problem.interfaceDepth[k] - top;
    top = problem.interfaceDepth[k];
  }
  fewest_ = std::clamp(fewestLayers, 2, n);
  levels_.resize(n - fewest_ + 1);
  for (int layers = fewest_; layers <= n; ++layers) {
    Level& l = levels_[layers - fewest_];
    // Two surface conditions and four per interface: 3 layers give 2 + 4 * 2 = 10.
    const int unknowns = 4 * layers - 2;
    l.matrix.resize(unknowns, unknowns);
    l.slopes.resize(unknowns, layers);
    l.load = Eigen::VectorXd::Zero(unknowns);
    l.load(0) = 1.0;
    l.solution.resize(unknowns);
    l.derivatives.resize(unknowns, layers);
    l.weights = Eigen::VectorXd::Zero(unknowns);
    l.adjoint.resize(unknowns);
    l.functional.resize(layers);
    l.factors = Eigen::PartialPivLU<Eigen::MatrixXd>(unknowns);
  }
  solved_ = 0;
}

void StackSensitivity::setModuli(std::span<const double> modulus) {
  std::copy(modulus.begin(), modulus.end(), problem_.modulus.begin());
}

void StackSensitivity::solve(double m, int layers) {
  Level& l = factorise(m, layers);
  l.derivatives = l.factors.solve(l.slopes);
}

// The derivative of weights^T c is weights^T A^-1 slopes, taken here as (A^-T weights)^T slopes,
// so one transposed solve replaces a solve per layer. The weights act on the first four unknowns
// and count as constants; the other entries stay zero from prepare.
void StackSensitivity::solveFunctional(double m, int layers, const std::array<double, 4>& weights) {
  Level& l = factorise(m, layers);
  for (int i = 0; i < 4; ++i) l.weights(i) = weights[i];
  l.adjoint = l.factors.transpose().solve(l.weights);
  l.functional.noalias() = l.slopes.transpose() * l.adjoint;
}

StackSensitivity::Level& StackSensitivity::factorise(double m, int layers) {
  // A count below the problem's cuts the stack: layer n - 1 becomes the bottom one, with decay 0
  // whatever its thickness, and deeper layers are ignored.
  const int n = std::clamp(layers, fewest_, layerCount());
  solved_ = n;
  Level& l = levels_[n - fewest_];
  Eigen::MatrixXd& matrix = l.matrix;
  const int unknowns = 4 * n - 2;
  const auto decayOf = [&](int k) { return k < n - 1 ? std::exp(-m * thickness_[k]) : 0.0; };
  const auto faceAtTop = [&](int k) {
    return Face{decayOf(k), 1.0, 0.0, problem_.poissonRatio[k], k == n - 1};
  };
  // Both exponential factors are scaled to at most 1 at either face, so a large m cannot make them
  // overflow.
  const auto faceAbove = [&](int k) {
    return Face{1.0, decayOf(k), m * thickness_[k], problem_.poissonRatio[k], false};
  };
  const auto copyRows = [&](const Front& w, int k) {
    for (int r = 0; r < 4; ++r) {
      for (int j = 0; j < frontColumns && 4 * k + j < unknowns; ++j) {
        matrix(2 + 4 * k + r, 4 * k + j) = w[2 + r][j];
      }
    }
  };

  matrix.setZero();
  Front w{};
  addBracket(w[0], 0, faceAtTop(0), sigma, 1.0);
  addBracket(w[1], 0, faceAtTop(0), tau, 1.0);
  for (int j = 0; j < frontColumns && j < unknowns; ++j) {
    matrix(0, j) = w[0][j];
    matrix(1, j) = w[1][j];
  }
  for (int k = 0; k + 1 < n; ++k) {
    addInterfaceRows(w, faceAbove(k), faceAtTop(k + 1), problem_.interfaces[k],
                     stiffnessRatioOf(problem_, k), springComplianceOf(problem_, k) / m);
    copyRows(w, k);
  }
  l.factors.compute(matrix);
  l.solution = l.factors.solve(l.load);

  // -(dA/d ln E_j) c, interface by interface: the ratio g_k grows with
  // E_k and falls with E_k+1; a spring's beta falls with E_k.
  Eigen::MatrixXd& slopes = l.slopes;
  slopes.setZero();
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
        // The row is tau + beta (U above - g U below), or that divided by beta when beta is large.
        // The choice must match the form addInterfaceRows wrote, or the slopes would belong to
        // another row.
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
    const std::array<double, 4> rg = rowsTimes(byG, l.solution, 4 * k);
    const std::array<double, 4> rb = rowsTimes(byBeta, l.solution, 4 * k);
    // With g = 4, rg = 0.5 and no spring, column k gets -2 and column k + 1 gets +2: raising both
    // moduli alike leaves g unchanged. Inner layers collect from two interfaces, hence the
    // accumulation.
    for (int r = 0; r < 4; ++r) {
      slopes(2 + 4 * k + r, k) -= g * rg[r] - beta * rb[r];
      slopes(2 + 4 * k + r, k + 1) -= -g * rg[r];
    }
  }
  return l;
}

}  // namespace korvan::backcalc
