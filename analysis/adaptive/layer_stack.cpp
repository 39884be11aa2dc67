/*
 * Solves for the layers' coefficients at one m by an elimination that walks down the structure and
 * a back substitution that walks up. prepare must come first, as it fills the arrays the other
 * methods read. layersNeeded gives a layer count that can be passed to solve, which leaves pivot
 * rows in pivots_ going down and turns them into coefficients_ going up.
 */
#include "analysis/adaptive/layer_stack.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/adaptive/stack_rows.hpp"

namespace korvan::adaptive {

using namespace stack_rows;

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
  // The last layer has no bottom face: this zero only fills the slot, and solve never reads it.
  thickness_[n - 1] = 0.0;
  interfaces_.assign(problem.interfaces.begin(), problem.interfaces.end());
  stiffnessRatio_.resize(interfaces_.size());
  springCompliance_.resize(interfaces_.size());
  for (std::size_t k = 0; k < interfaces_.size(); ++k) {
    stiffnessRatio_[k] = stiffnessRatioOf(problem, k);
    springCompliance_[k] = springComplianceOf(problem, k);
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
  // With tops 0, 1, 3, 10, m = 20 and deepest = 0.5, the target is 0.5 + 40 / 20 = 2.5; the first
  // top past it has index 2, so two layers suffice.
  const int needed = static_cast<int>(bottom - top_.begin());
  return std::clamp(needed, std::min(fewest, n), n);
}

// Entries of coefficients_ beyond the layers solved keep an earlier solve's values.
void LayerStack::solve(double m, int layers) {
  const int n = std::clamp(layers, 1, layerCount());
  // At a layer's top the B, D exponentials are 1 and the A, C ones have decayed over its
  // thickness. The last layer taken has no A, C terms, hence 0.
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
      // A zero pivot gets a zero reciprocal, so the back substitution sets that unknown to 0
      // rather than dividing by zero.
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
      // Columns 4 to 7 become 0 to 3; the rest must be zero, as these rows do not involve the
      // layer after.
      FrontRow carried{};
      std::copy(w[4 + r].begin() + 4, w[4 + r].begin() + frontColumns, carried.begin());
      carried[rightSide] = w[4 + r][rightSide];
      w[r] = carried;
    }
  }

  // The last layer's B and D from the two rows left.
  if (std::fabs(w[1][0]) > std::fabs(w[0][0])) std::swap(w[0], w[1]);
  double B = 0.0, D = 0.0;
  // Rows (2, 1 | 4) and (1, 1 | 3) give f = 0.5, d = 0.5, D = (3 - 2) / 0.5 = 2 and B = (4 - 2) /
  // 2 = 1.
  if (w[0][0] != 0.0) {
    const double inverse = 1.0 / w[0][0];
    const double f = w[1][0] * inverse;
    const double d = w[1][1] - f * w[0][1];
    D = d == 0.0 ? 0.0 : (w[1][rightSide] - f * w[0][rightSide]) / d;
    B = (w[0][rightSide] - w[0][1] * D) * inverse;
  }
  coefficients_[n - 1] = {0.0, B, 0.0, D};
  std::array<double, 4> below{B, D, 0.0, 0.0};  // in the columns of the front
  // Upwards, because each layer's pivot rows also contain the unknowns of the layer below, which
  // must be known first.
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
