#include "analysis/adaptive/layer_stack.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvan::adaptive {

namespace {

// One row of the front: the entries of the columns of two layers (A, B, C,
// D of each; B, D first for a semi-infinite layer) and the right side.
constexpr int frontColumns = 8;
constexpr int rightSide = 8;
using FrontRow = std::array<double, frontColumns + 1>;
using Front = std::array<FrontRow, 6>;

enum Bracket { sigma, tau, verticalW, horizontalU };

// A face of a layer: the factors there on the A, C terms (ea) and on the
// B, D terms (eb), the local depth parameter x = m (z - top) and the
// layer's Poisson's ratio; a semi-infinite layer has no A, C terms.
struct Face {
  double ea = 0.0, eb = 0.0, x = 0.0, nu = 0.0;
  bool semiInfinite = false;
};

// The bracket's multipliers of A ea, B eb, C ea and D eb, added times
// `factor` to the row at the layer's first column `offset`.
void addBracket(FrontRow& row, int offset, const Face& f, Bracket bracket, double factor) {
  const double nu = f.nu;
  const double x = f.x;
  double a = 1.0, b = 0.0, c = 0.0, d = 0.0;
  switch (bracket) {
    case sigma:
      c = -(1.0 - 2.0 * nu - x), b = 1.0, d = 1.0 - 2.0 * nu + x;
      break;
    case tau:
      c = 2.0 * nu + x, b = -1.0, d = 2.0 * nu - x;
      break;
    case verticalW:
      c = -(2.0 - 4.0 * nu - x), b = -1.0, d = -(2.0 - 4.0 * nu + x);
      break;
    case horizontalU:
      c = 1.0 + x, b = 1.0, d = -(1.0 - x);
      break;
  }
  if (f.semiInfinite) {
    row[offset + 0] += factor * b * f.eb;
    row[offset + 1] += factor * d * f.eb;
    return;
  }
  row[offset + 0] += factor * a * f.ea;
  row[offset + 1] += factor * b * f.eb;
  row[offset + 2] += factor * c * f.ea;
  row[offset + 3] += factor * d * f.eb;
}

// The four conditions of interface k into rows 2 to 5 of the front: the
// layer above at columns 0 to 3, the one below at 4 to 7.
void addInterfaceRows(Front& w, const Face& above, const Face& below, const InterfaceModel& contact,
                      double g, double springFactor) {
  for (int r = 2; r < 6; ++r) w[r].fill(0.0);
  addBracket(w[2], 0, above, sigma, 1.0);
  addBracket(w[2], 4, below, sigma, -1.0);
  addBracket(w[3], 0, above, verticalW, 1.0);
  addBracket(w[3], 4, below, verticalW, -g);
  switch (contact.kind) {
    case ContactKind::fullSlip:
      addBracket(w[4], 0, above, tau, 1.0);
      addBracket(w[5], 4, below, tau, 1.0);
      return;
    case ContactKind::bonded:
    case ContactKind::partialSlip: {
      const double slip = contact.kind == ContactKind::bonded ? 1.0 : contact.value;
      addBracket(w[4], 0, above, tau, 1.0);
      addBracket(w[4], 4, below, tau, -1.0);
      addBracket(w[5], 0, above, horizontalU, 1.0);
      addBracket(w[5], 4, below, horizontalU, -slip * g);
      return;
    }
    case ContactKind::spring: {
      // The shear on the interface is the spring's: tau = -beta (u_above -
      // g u_below) in brackets, beta = springFactor / m. Divided by the
      // larger of 1 and beta, so that the row stays of the size of the
      // others whether the spring is nearly free (beta small, large m) or
      // nearly rigid.
      addBracket(w[4], 0, above, tau, 1.0);
      addBracket(w[4], 4, below, tau, -1.0);
      const double beta = springFactor;
      const double onShear = std::fabs(beta) > 1.0 ? 1.0 / beta : 1.0;
      const double onJump = std::fabs(beta) > 1.0 ? 1.0 : beta;
      addBracket(w[5], 0, above, tau, onShear);
      addBracket(w[5], 0, above, horizontalU, onJump);
      addBracket(w[5], 4, below, horizontalU, -onJump * g);
      return;
    }
  }
}

}  // namespace

void LayerStack::prepare(const NormalisedGeneralProblem& problem) {
  const std::size_t n = problem.modulus.size();
  modulus_.assign(problem.modulus.begin(), problem.modulus.end());
  poissonRatio_.assign(problem.poissonRatio.begin(), problem.poissonRatio.end());
  top_.resize(n);
  thickness_.resize(n);
  top_[0] = 0.0;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    top_[k + 1] = problem.interfaceDepth[k];
    thickness_[k] = problem.interfaceDepth[k] - top_[k];
  }
  thickness_[n - 1] = 0.0;
  interfaces_.assign(problem.interfaces.begin(), problem.interfaces.end());
  stiffnessRatio_.resize(interfaces_.size());
  springCompliance_.resize(interfaces_.size());
  for (std::size_t k = 0; k < interfaces_.size(); ++k) {
    stiffnessRatio_[k] =
        (1.0 + poissonRatio_[k + 1]) * modulus_[k] / ((1.0 + poissonRatio_[k]) * modulus_[k + 1]);
    springCompliance_[k] = interfaces_[k].kind == ContactKind::spring
                               ? interfaces_[k].value * (1.0 + poissonRatio_[k]) / modulus_[k]
                               : 0.0;
  }
  pivots_.resize(n);
  coefficients_.resize(n);
}

int LayerStack::layersNeeded(double m, double deepest, int fewest) const {
  const int n = layerCount();
  const double target = deepest + reach / m;
  // top_[k] is the bottom of layer k - 1: the first k whose top lies at the
  // target leaves layers 0 .. k - 1.
  const auto bottom = std::lower_bound(top_.begin() + 1, top_.end(), target);
  const int needed = static_cast<int>(bottom - top_.begin());
  return std::clamp(needed, std::min(fewest, n), n);
}

void LayerStack::solve(double m, int layers) {
  const int n = std::clamp(layers, 1, layerCount());
  const auto faceAtTop = [&](int k, double decay) {
    const bool last = k == n - 1;
    return Face{last ? 0.0 : decay, 1.0, 0.0, poissonRatio_[k], last};
  };
  Front w{};
  double decay = n > 1 ? std::exp(-m * thickness_[0]) : 0.0;  // of the layer in hand
  // Surface: unit pressure, no shear.
  const Face surface = faceAtTop(0, decay);
  addBracket(w[0], 0, surface, sigma, 1.0);
  w[0][rightSide] = 1.0;
  addBracket(w[1], 0, surface, tau, 1.0);

  for (int k = 0; k + 1 < n; ++k) {
    const double x = m * thickness_[k];
    const double decayBelow = k + 2 < n ? std::exp(-m * thickness_[k + 1]) : 0.0;
    const Face above{1.0, decay, x, poissonRatio_[k], false};
    const Face below = faceAtTop(k + 1, decayBelow);
    addInterfaceRows(w, above, below, interfaces_[k], stiffnessRatio_[k], springCompliance_[k] / m);
    decay = decayBelow;

    // Layer k's four columns, with partial pivoting over the six rows.
    PivotRows& p = pivots_[k];
    for (int c = 0; c < 4; ++c) {
      int pivot = c;
      double largest = std::fabs(w[c][c]);
      for (int i = c + 1; i < 6; ++i) {
        const double candidate = std::fabs(w[i][c]);
        if (candidate > largest) pivot = i, largest = candidate;
      }
      if (pivot != c) std::swap(w[c], w[pivot]);
      const double diagonal = w[c][c];
      p.inverse[c] = diagonal == 0.0 ? 0.0 : 1.0 / diagonal;
      if (diagonal == 0.0) continue;
      for (int i = c + 1; i < 6; ++i) {
        const double f = w[i][c] * p.inverse[c];
        if (f == 0.0) continue;
        for (int j = 0; j <= frontColumns; ++j) w[i][j] -= f * w[c][j];
      }
    }
    for (int r = 0; r < 4; ++r) {
      std::copy(w[r].begin(), w[r].begin() + frontColumns, p.entry[r].begin());
      p.right[r] = w[r][rightSide];
    }
    // The two rows left over hold only the next layer's columns: they
    // begin the next front.
    for (int r = 0; r < 2; ++r) {
      FrontRow carried{};
      std::copy(w[4 + r].begin() + 4, w[4 + r].begin() + frontColumns, carried.begin());
      carried[rightSide] = w[4 + r][rightSide];
      w[r] = carried;
    }
  }

  // The last layer's B and D from the two rows left.
  if (std::fabs(w[1][0]) > std::fabs(w[0][0])) std::swap(w[0], w[1]);
  double B = 0.0, D = 0.0;
  if (w[0][0] != 0.0) {
    const double inverse = 1.0 / w[0][0];
    const double f = w[1][0] * inverse;
    const double d = w[1][1] - f * w[0][1];
    D = d == 0.0 ? 0.0 : (w[1][rightSide] - f * w[0][rightSide]) / d;
    B = (w[0][rightSide] - w[0][1] * D) * inverse;
  }
  coefficients_[n - 1] = {0.0, B, 0.0, D};
  std::array<double, 4> below{B, D, 0.0, 0.0};  // in the columns of the front
  for (int k = n - 2; k >= 0; --k) {
    const PivotRows& p = pivots_[k];
    std::array<double, 4> y{};
    for (int c = 3; c >= 0; --c) {
      double sum = p.right[c];
      for (int j = 3; j >= 0; --j) sum -= p.entry[c][4 + j] * below[j];
      for (int j = 3; j > c; --j) sum -= p.entry[c][j] * y[j];
      y[c] = sum * p.inverse[c];
    }
    coefficients_[k] = y;
    below = y;
  }
}

}  // namespace korvan::adaptive
