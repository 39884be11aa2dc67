#include "analysis/adaptive/layered_system.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvan::adaptive {

namespace {

enum Bracket { sigma = 0, tau = 1, verticalW = 2, horizontalU = 3 };

// Shear modulus of the layer above over that of the layer below.
double stiffnessRatioOf(const LayerData& layers, int interface) {
  const auto& E = layers.modulus;
  const auto& nu = layers.poissonRatio;
  return (1.0 + nu[interface + 1]) * E[interface] / ((1.0 + nu[interface]) * E[interface + 1]);
}

// The multipliers a, b, c, d of A ea, B eb, C ea, D eb in a bracket row at
// depth parameter x (addBracket's, without its factors).
struct BracketRow {
  double a, b, c, d;
};
inline BracketRow bracketRow(int bracket, double nu, double x) {
  switch (bracket) {
    case sigma:
      return {1.0, 1.0, -(1.0 - 2.0 * nu - x), 1.0 - 2.0 * nu + x};
    case tau:
      return {1.0, -1.0, 2.0 * nu + x, 2.0 * nu - x};
    case verticalW:
      return {1.0, -1.0, -(2.0 - 4.0 * nu - x), -(2.0 - 4.0 * nu + x)};
    default:
      return {1.0, 1.0, 1.0 + x, -(1.0 - x)};
  }
}

using Relation = std::array<std::array<double, 2>, 2>;  // (A, C) or (B', D') from (B, D)

// One interface condition as a row: the multiplier of C above (that of A
// above is 1, or 0 for the second shear row of a full slip), those of B
// and D below, and the right sides for B above and D above.
struct ConditionRow {
  double c, b, d, fromB, fromD;
};

inline void subtractRow(ConditionRow& row, double f, const ConditionRow& pivot) {
  row.c -= f * pivot.c;
  row.b -= f * pivot.b;
  row.d -= f * pivot.d;
  row.fromB -= f * pivot.fromB;
  row.fromD -= f * pivot.fromD;
}

inline double inverseOf(double pivot) {
  return pivot != 0.0 ? 1.0 / pivot : 0.0;
}

// The four conditions solved for A, C above and B, D below, for both right
// sides. The pivots of A and C are known: A has multiplier 1 in every row
// that holds it (the sigma row is taken), and once it is eliminated the
// multipliers of C are constants, -(1 - 2 nu), 1 and 2 - 2 nu: the u row,
// the largest for every nu up to 1/2, is taken; with full slip the larger
// of the w row and the shear row above (the w row only for a negative nu).
// Only the last two by two, in B and D below, is pivoted by value.
inline void solveInterface(std::array<ConditionRow, 4>& row, bool fullSlip, Relation& reflection,
                           Relation& transmission) {
  const int lastWithA = fullSlip ? 2 : 3;
  for (int r = 1; r <= lastWithA; ++r) subtractRow(row[r], 1.0, row[0]);
  const bool wPivot = fullSlip && std::fabs(row[1].c) > std::fabs(row[2].c);
  const int pivotC = fullSlip ? (wPivot ? 1 : 2) : 3;
  const double inverseC = inverseOf(row[pivotC].c);
  ConditionRow first = row[wPivot ? 2 : 1];
  ConditionRow second = row[fullSlip ? 3 : 2];
  subtractRow(first, first.c * inverseC, row[pivotC]);
  subtractRow(second, second.c * inverseC, row[pivotC]);
  if (std::fabs(second.b) > std::fabs(first.b)) std::swap(first, second);
  const double inverseB = inverseOf(first.b);
  subtractRow(second, second.b * inverseB, first);
  const double inverseD = inverseOf(second.d);
  const double dFromB = second.fromB * inverseD, dFromD = second.fromD * inverseD;
  const double bFromB = (first.fromB - first.d * dFromB) * inverseB;
  const double bFromD = (first.fromD - first.d * dFromD) * inverseB;
  const ConditionRow& p = row[pivotC];
  const double cFromB = (p.fromB - p.b * bFromB - p.d * dFromB) * inverseC;
  const double cFromD = (p.fromD - p.b * bFromD - p.d * dFromD) * inverseC;
  const ConditionRow& s = row[0];
  const double aFromB = s.fromB - s.c * cFromB - s.b * bFromB - s.d * dFromB;
  const double aFromD = s.fromD - s.c * cFromD - s.b * bFromD - s.d * dFromD;
  reflection = {{{aFromB, aFromD}, {cFromB, cFromD}}};
  transmission = {{{bFromB, bFromD}, {dFromB, dFromD}}};
}

}  // namespace

LayeredCoefficients solveLayeredSystem(double m, const LayeredStructure& structure) {
  const LayerData& layers = structure.layers;
  const auto& lambda = layers.interfaceDepth;
  const auto& nu = layers.poissonRatio;
  std::array<double, 4> decay{};
  for (int k = 0; k < 4; ++k)
    decay[k] = std::exp(-m * (lambda[k] - (k == 0 ? 0.0 : lambda[k - 1])));
  // reflection[k]: (A_k, C_k) from (B_k, D_k); transmission[k]: (B_k+1,
  // D_k+1) from (B_k, D_k). The last layer reflects nothing.
  std::array<Relation, 5> reflection{};
  std::array<Relation, 4> transmission{};
  for (int k = 3; k >= 0; --k) {
    const double x = m * lambda[k];
    const double e = decay[k];
    const double eBelow = k + 1 < 4 ? decay[k + 1] : 0.0;
    const Relation& R = reflection[k + 1];
    const double g = stiffnessRatioOf(layers, k);
    const InterfaceContact& condition = structure.interfaces[k];
    // The four conditions: sigma and w continuous, and either tau and u
    // (u above = slip u below) or no shear on either face. Each bracket's
    // row is formed by name, so that its multipliers are known to the
    // compiler.
    const bool fullSlip = condition.fullSlip;
    const BracketRow up[4] = {
        bracketRow(sigma, nu[k], x), bracketRow(verticalW, nu[k], x), bracketRow(tau, nu[k], x),
        fullSlip ? bracketRow(tau, nu[k], x) : bracketRow(horizontalU, nu[k], x)};
    const BracketRow down[4] = {
        bracketRow(sigma, nu[k + 1], x), bracketRow(verticalW, nu[k + 1], x),
        bracketRow(tau, nu[k + 1], x),
        fullSlip ? bracketRow(tau, nu[k + 1], x) : bracketRow(horizontalU, nu[k + 1], x)};
    const double above[4] = {1.0, 1.0, 1.0, fullSlip ? 0.0 : 1.0};
    const double below[4] = {-1.0, -g, fullSlip ? 0.0 : -1.0, fullSlip ? 1.0 : -condition.slip * g};
    std::array<ConditionRow, 4> rows;
    for (int r = 0; r < 4; ++r) {
      // Above: A, C with factor 1, B, D with e; below: A, C with eBelow, B,
      // D with 1, and A, C by the reflection from B, D.
      const double a = below[r] * down[r].a * eBelow;
      const double c = below[r] * down[r].c * eBelow;
      rows[r] = {above[r] * up[r].c, below[r] * down[r].b + a * R[0][0] + c * R[1][0],
                 below[r] * down[r].d + a * R[0][1] + c * R[1][1], -above[r] * up[r].b * e,
                 -above[r] * up[r].d * e};
    }
    solveInterface(rows, fullSlip, reflection[k], transmission[k]);
  }
  // The surface: unit pressure, no shear, with A1, C1 by the reflection.
  const double e0 = decay[0];
  const Relation& R = reflection[0];
  const BracketRow s = bracketRow(sigma, nu[0], 0.0);
  const BracketRow t = bracketRow(tau, nu[0], 0.0);
  double m00 = s.b + e0 * (s.a * R[0][0] + s.c * R[1][0]);
  double m01 = s.d + e0 * (s.a * R[0][1] + s.c * R[1][1]);
  double m10 = t.b + e0 * (t.a * R[0][0] + t.c * R[1][0]);
  double m11 = t.d + e0 * (t.a * R[0][1] + t.c * R[1][1]);
  double r0 = 1.0, r1 = 0.0;
  if (std::fabs(m10) > std::fabs(m00)) {
    std::swap(m00, m10);
    std::swap(m01, m11);
    std::swap(r0, r1);
  }
  const double f = m10 / m00;
  const double D = (r1 - f * r0) / (m11 - f * m01);
  const double B = (r0 - m01 * D) / m00;
  LayeredCoefficients result;
  double b = B, d = D;
  for (int k = 0; k < 5; ++k) {
    const Relation& Rk = reflection[k];
    result.layer[k] = {Rk[0][0] * b + Rk[0][1] * d, b, Rk[1][0] * b + Rk[1][1] * d, d};
    if (k < 4) {
      const Relation& T = transmission[k];
      const double nb = T[0][0] * b + T[0][1] * d;
      const double nd = T[1][0] * b + T[1][1] * d;
      b = nb, d = nd;
    }
  }
  result.layer[4][0] = 0.0;
  result.layer[4][2] = 0.0;
  return result;
}

LayeredStructure layeredStructureOf(const NormalisedProblem& problem,
                                    const std::array<double, 4>& lambda) {
  LayeredStructure s;
  s.layers.modulus = problem.modulus;
  s.layers.poissonRatio = problem.poissonRatio;
  s.layers.interfaceDepth = lambda;
  s.interfaces = interfaceConditionsOf(problem.slip);
  return s;
}

}  // namespace korvan::adaptive
