#include "analysis/adaptive/layered_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace korvan::adaptive {

namespace {

constexpr int unknownCount = 18;

// Column of a layer's first unknown: layers 1 to 4 have A, B, C, D at
// 4k .. 4k + 3; layer 5 has B at 16 and D at 17, and no A or C.
constexpr int firstColumnOf(int k) {
  return 4 * k;
}

// One condition: a row over the unknowns, room for the elimination's
// window of eight columns to run past the last unknown, and the right side.
constexpr int bandWidth = 8;
constexpr int rightSide = 24;
struct alignas(32) Row {
  std::array<double, rightSide + 4> entry;  // only the reach of its row cleared (clearRow)
  double& operator[](int j) { return entry[j]; }
  double operator[](int j) const { return entry[j]; }
};

// Two neighbouring entries of a row, held in one vector register: the
// compiler left the window's eight columns scalar.
using EntryPair = double __attribute__((vector_size(16)));
constexpr int pairsPerWindow = bandWidth / 2;

EntryPair loadPair(const double* p) {
  EntryPair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void storePair(double* p, EntryPair v) {
  std::memcpy(p, &v, sizeof v);
}

// The bracket rows sigma, tau, w, u of layer k (0-based) at a face where
// the depth parameter is x = m lambda and the layer's factors are ea (on A,
// C) and eb (on B, D), each multiplied by `factor` and added to four rows.
struct FaceBrackets {
  double ea = 0.0, eb = 0.0, x = 0.0, nu = 0.0;
};

[[gnu::always_inline]] inline void addBracket(Row& row, int k, const FaceBrackets& f, int bracket,
                                              double factor) {
  const double nu = f.nu;
  const double x = f.x;
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;  // multipliers of A ea, B eb, C ea, D eb
  switch (bracket) {
    case 0:  // sigma
      a = 1.0, c = -(1.0 - 2.0 * nu - x), b = 1.0, d = 1.0 - 2.0 * nu + x;
      break;
    case 1:  // tau
      a = 1.0, c = 2.0 * nu + x, b = -1.0, d = 2.0 * nu - x;
      break;
    case 2:  // w
      a = 1.0, c = -(2.0 - 4.0 * nu - x), b = -1.0, d = -(2.0 - 4.0 * nu + x);
      break;
    default:  // u
      a = 1.0, c = 1.0 + x, b = 1.0, d = -(1.0 - x);
      break;
  }
  const int first = firstColumnOf(k);
  if (k < 4) {
    row[first + 0] += factor * a * f.ea;
    row[first + 1] += factor * b * f.eb;
    row[first + 2] += factor * c * f.ea;
    row[first + 3] += factor * d * f.eb;
  } else {
    row[first + 0] += factor * b * f.eb;  // B5
    row[first + 1] += factor * d * f.eb;  // D5
  }
}

enum Bracket { sigma = 0, tau = 1, verticalW = 2, horizontalU = 3 };

// Shear modulus of the layer above over that of the layer below.
double stiffnessRatioOf(const LayerData& layers, int interface) {
  const auto& E = layers.modulus;
  const auto& nu = layers.poissonRatio;
  return (1.0 + nu[interface + 1]) * E[interface] / ((1.0 + nu[interface]) * E[interface + 1]);
}

// The last row that has a non-zero in a column of layer k, and the last
// column that a row of the conditions down to interface k can reach: each
// interface couples only the layers on its two sides, so the system is
// banded and the elimination stays inside the band.
constexpr int lastRowFor(int column) {
  return std::min(unknownCount - 1, 5 + 4 * (column / 4));
}
constexpr int lastColumnFor(int column) {
  return std::min(unknownCount - 1, 4 * (column / 4) + 7);
}

using Rows = std::array<Row, unknownCount>;
using Unknowns = std::array<double, unknownCount>;

// The columns of row i that the assembly and the elimination can reach:
// the window of every column c < i whose band holds row i (from the first
// of the layers whose last row is at or below i), to the end of the window
// of its own column, where it may be the pivot; and the right side. Pivot
// rows swap only inside the window of their column, which both rows'
// reaches hold. Clearing only these spares a clear of the whole table (a
// tenth of a solve).
constexpr int firstReachedColumn(int i) {
  return i <= 5 ? 0 : 4 * ((i - 5 + 3) / 4);
}
constexpr int reachedColumnsEnd(int i) {
  return std::min(rightSide, 4 * (i / 4) + bandWidth);
}
template <int i>
[[gnu::always_inline]] inline void clearRow(Row& row) {
  for (int j = firstReachedColumn(i); j < reachedColumnsEnd(i); ++j) row[j] = 0.0;
  row[rightSide] = 0.0;
}

// Elimination with partial pivoting inside the band, column c. The rows
// below the pivot are updated over the whole window of their band, eight
// columns from the first of the pivot's layer: the columns left of the
// pivot are never read again, and a window of fixed width runs in vector
// registers. The reciprocals of the pivots serve the back substitution
// too, whose chain of dependent steps then has no division in it.
template <int c>
[[gnu::always_inline]] inline void eliminateColumn(Rows& a, Unknowns& inverse) {
  constexpr int lastRow = lastRowFor(c);
  constexpr int first = 4 * (c / 4);
  int pivot = c;
  double largest = std::fabs(a[c][c]);
  for (int i = c + 1; i <= lastRow; ++i) {
    const double candidate = std::fabs(a[i][c]);
    const bool larger = candidate > largest;
    pivot = larger ? i : pivot;
    largest = larger ? candidate : largest;
  }
  if (pivot != c) {
    for (int q = 0; q < pairsPerWindow; ++q) {
      double* upper = a[c].entry.data() + first + 2 * q;
      double* lower = a[pivot].entry.data() + first + 2 * q;
      const EntryPair v = loadPair(upper);
      storePair(upper, loadPair(lower));
      storePair(lower, v);
    }
    std::swap(a[pivot][rightSide], a[c][rightSide]);
  }
  const double diagonal = a[c][c];
  if (diagonal == 0.0) return;
  inverse[c] = 1.0 / diagonal;
  EntryPair window[pairsPerWindow];
  for (int q = 0; q < pairsPerWindow; ++q) window[q] = loadPair(a[c].entry.data() + first + 2 * q);
  const double pivotRight = a[c][rightSide];
  for (int i = c + 1; i <= lastRow; ++i) {
    const double f = a[i][c] * inverse[c];
    if (f == 0.0) continue;
    double* row = a[i].entry.data() + first;
    for (int q = 0; q < pairsPerWindow; ++q) {
      storePair(row + 2 * q, loadPair(row + 2 * q) - f * window[q]);
    }
    a[i][rightSide] -= f * pivotRight;
  }
}

// Back substitution, row c. The known unknowns are taken from the last:
// the one found just before, x[c + 1], comes in only at the end, so that
// the rows' chains of dependent steps overlap.
template <int c>
[[gnu::always_inline]] inline void substituteRow(const Rows& a, const Unknowns& inverse,
                                                 Unknowns& x) {
  double sum = a[c][rightSide];
  for (int j = lastColumnFor(c); j > c; --j) sum -= a[c][j] * x[j];
  x[c] = sum * inverse[c];
}

}  // namespace

LayeredStructure layeredStructureOf(const NormalisedProblem& problem,
                                    const std::array<double, 4>& lambda) {
  LayeredStructure s;
  s.layers.modulus = problem.modulus;
  s.layers.poissonRatio = problem.poissonRatio;
  s.layers.interfaceDepth = lambda;
  s.interfaces = interfaceConditionsOf(problem.slip);
  return s;
}

LayeredCoefficients solveLayeredSystem(double m, const LayeredStructure& structure) {
  const LayerData& layers = structure.layers;
  const auto& lambda = layers.interfaceDepth;
  const auto& nu = layers.poissonRatio;
  // exp(-m h) of layers 1 to 4, h their thicknesses: the only exponentials
  // the conditions need, since every face is the top or the bottom of a
  // layer.
  std::array<double, 4> decay{};
  for (int k = 0; k < 4; ++k)
    decay[k] = std::exp(-m * (lambda[k] - (k == 0 ? 0.0 : lambda[k - 1])));

  Rows a;
  // Row by row with the bounds known to the compiler, so that the clearing
  // is plain stores rather than calls of memset, whose lengths vary.
  [&]<int... i>(std::integer_sequence<int, i...>) {
    (clearRow<i>(a[i]), ...);
  }
  (std::make_integer_sequence<int, unknownCount>{});
  int r = 0;
  // Surface: unit pressure, no shear.
  const FaceBrackets surface{decay[0], 1.0, 0.0, nu[0]};
  addBracket(a[r], 0, surface, sigma, 1.0);
  a[r++][rightSide] = 1.0;
  addBracket(a[r++], 0, surface, tau, 1.0);

  for (int k = 0; k < 4; ++k) {
    const double x = m * lambda[k];
    const FaceBrackets above{1.0, decay[k], x, nu[k]};
    const FaceBrackets below{k + 1 < 4 ? decay[k + 1] : 0.0, 1.0, x, nu[k + 1]};
    const double g = stiffnessRatioOf(layers, k);
    const InterfaceContact& condition = structure.interfaces[k];
    addBracket(a[r], k, above, sigma, 1.0);
    addBracket(a[r++], k + 1, below, sigma, -1.0);
    addBracket(a[r], k, above, verticalW, 1.0);
    addBracket(a[r++], k + 1, below, verticalW, -g);
    if (condition.fullSlip) {
      addBracket(a[r++], k, above, tau, 1.0);
      addBracket(a[r++], k + 1, below, tau, 1.0);
    } else {
      addBracket(a[r], k, above, tau, 1.0);
      addBracket(a[r++], k + 1, below, tau, -1.0);
      addBracket(a[r], k, above, horizontalU, 1.0);
      addBracket(a[r++], k + 1, below, horizontalU, -condition.slip * g);
    }
  }

  // Elimination with partial pivoting inside the band, then back
  // substitution.
  Unknowns inverse{};
  Unknowns x{};
  // Column by column with the column known to the compiler, which then
  // knows every bound of the band.
  [&]<int... c>(std::integer_sequence<int, c...>) {
    (eliminateColumn<c>(a, inverse), ...);
    (substituteRow<unknownCount - 1 - c>(a, inverse, x), ...);
  }
  (std::make_integer_sequence<int, unknownCount>{});

  LayeredCoefficients result;
  for (int k = 0; k < 4; ++k) {
    for (int q = 0; q < 4; ++q) result.layer[k][q] = x[4 * k + q];
  }
  result.layer[4] = {0.0, x[16], 0.0, x[17]};
  return result;
}

}  // namespace korvan::adaptive
