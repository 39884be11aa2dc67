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

// Solves the 4 x 4 system m x = r for two right sides, partial pivoting.
inline void solveFour(std::array<std::array<double, 4>, 4>& m,
                      std::array<std::array<double, 2>, 4>& r) {
  for (int c = 0; c < 4; ++c) {
    int pivot = c;
    double largest = std::fabs(m[c][c]);
    for (int i = c + 1; i < 4; ++i) {
      const double candidate = std::fabs(m[i][c]);
      const bool larger = candidate > largest;
      pivot = larger ? i : pivot;
      largest = larger ? candidate : largest;
    }
    if (pivot != c) {
      std::swap(m[c], m[pivot]);
      std::swap(r[c], r[pivot]);
    }
    if (m[c][c] == 0.0) continue;
    const double inverse = 1.0 / m[c][c];
    for (int i = c + 1; i < 4; ++i) {
      const double f = m[i][c] * inverse;
      for (int j = c + 1; j < 4; ++j) m[i][j] -= f * m[c][j];
      r[i][0] -= f * r[c][0];
      r[i][1] -= f * r[c][1];
    }
    m[c][c] = inverse;
  }
  for (int c = 3; c >= 0; --c) {
    for (int q = 0; q < 2; ++q) {
      double sum = r[c][q];
      for (int j = c + 1; j < 4; ++j) sum -= m[c][j] * r[j][q];
      r[c][q] = sum * m[c][c];
    }
  }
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
    std::array<std::array<double, 4>, 4> system;
    std::array<std::array<double, 2>, 4> right;
    for (int r = 0; r < 4; ++r) {
      // Above: A, C with factor 1, B, D with e; below: A, C with eBelow, B,
      // D with 1, and A, C by the reflection from B, D.
      const double a = below[r] * down[r].a * eBelow;
      const double c = below[r] * down[r].c * eBelow;
      system[r] = {above[r] * up[r].a, above[r] * up[r].c,
                   below[r] * down[r].b + a * R[0][0] + c * R[1][0],
                   below[r] * down[r].d + a * R[0][1] + c * R[1][1]};
      right[r] = {-above[r] * up[r].b * e, -above[r] * up[r].d * e};
    }
    solveFour(system, right);
    reflection[k] = {{{right[0][0], right[0][1]}, {right[1][0], right[1][1]}}};
    transmission[k] = {{{right[2][0], right[2][1]}, {right[3][0], right[3][1]}}};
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
