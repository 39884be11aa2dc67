#pragma once
// Test support: the boundary and interface conditions of the five-layer
// system, written out from the response brackets alone so that the residual
// tests do not depend on any step of the solvers' elimination. Exponentials
// here are plain std::exp, without the solvers' cut-off.

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/layers/layer_coefficients.hpp"

namespace korvan::testing {

// All 20 unknowns of the system; A5 = C5 = 0.
struct AllCoefficients {
  std::array<double, 5> A{}, B{}, C{}, D{};
};

// A value and the sum of the magnitudes of the terms that formed it.
struct Term {
  double value = 0.0;
  double size = 0.0;
};

// sigma, tau, w, u brackets of a layer with ratio nu at x = m * lambda, from
// the layer matrix K(x, nu) applied to (A e_a, B e_b, C e_a, D e_b).
inline std::array<Term, 4> brackets(double a, double b, double c, double d, double nu, double x,
                                    double ea, double eb) {
  const double k[4][4] = {
      {1.0, 1.0, -(1.0 - 2.0 * nu - x), 1.0 - 2.0 * nu + x},
      {1.0, -1.0, 2.0 * nu + x, 2.0 * nu - x},
      {1.0, -1.0, -(2.0 - 4.0 * nu - x), -(2.0 - 4.0 * nu + x)},
      {1.0, 1.0, 1.0 + x, -(1.0 - x)},
  };
  const double v[4] = {a * ea, b * eb, c * ea, d * eb};
  std::array<Term, 4> out;
  for (int r = 0; r < 4; ++r) {
    for (int j = 0; j < 4; ++j) {
      out[r].value += k[r][j] * v[j];
      out[r].size += std::fabs(k[r][j] * v[j]);
    }
  }
  return out;
}

enum Row { sigmaRow = 0, tauRow = 1, wRow = 2, uRow = 3 };

inline double depth(const LayerData& layers, int interface) {
  return interface == 0 ? 0.0 : layers.interfaceDepth[interface - 1];
}

// Brackets of layer i (1..5) at interface k (its top k = i - 1 or its bottom
// k = i), with the layer's own exponential scaling.
inline std::array<Term, 4> layerAt(const AllCoefficients& all, const LayerData& layers, double m,
                                   int layer, int interface) {
  const int i = layer - 1;
  const double lambda = depth(layers, interface);
  const double top = depth(layers, layer - 1);
  const double ea = layer == 5 ? 0.0 : std::exp(-m * (depth(layers, layer) - lambda));
  const double eb = std::exp(-m * (lambda - top));
  return brackets(all.A[i], all.B[i], all.C[i], all.D[i], layers.poissonRatio[i], m * lambda, ea,
                  eb);
}

inline double stiffness(const LayerData& layers, int k) {
  const auto& e = layers.modulus;
  const auto& nu = layers.poissonRatio;
  return (1.0 + nu[k]) * e[k - 1] / ((1.0 + nu[k - 1]) * e[k]);
}

// Relative residual of upper = factor * lower.
inline double residual(const Term& upper, double factor, const Term& lower) {
  const double size = upper.size + std::fabs(factor) * lower.size;
  const double difference = std::fabs(upper.value - factor * lower.value);
  return size == 0.0 ? difference : difference / size;
}
inline double residualZero(const Term& t) {
  return t.size == 0.0 ? std::fabs(t.value) : std::fabs(t.value) / t.size;
}

// The 20 unknowns: the 14 returned, B1 and D1 from the surface conditions,
// B5 and D5 by solving the w and u conditions of interface 4 (the sigma and
// tau conditions are then left to check).
inline AllCoefficients completeCoefficients(const LayerCoefficients& c, const LayerData& layers,
                                            double m) {
  AllCoefficients all;
  all.A = {c.A1, c.A2, c.A3, c.A4, 0.0};
  all.C = {c.C1, c.C2, c.C3, c.C4, 0.0};
  all.B = {0.0, c.B2, c.B3, c.B4, 0.0};
  all.D = {0.0, c.D2, c.D3, c.D4, 0.0};
  const double nu1 = layers.poissonRatio[0];
  const double h1 = std::exp(-m * layers.interfaceDepth[0]);
  all.D[0] = 1.0 - (2.0 * c.A1 + (4.0 * nu1 - 1.0) * c.C1) * h1;
  all.B[0] = (c.A1 + 2.0 * nu1 * c.C1) * h1 + 2.0 * nu1 * all.D[0];

  // Layer 4 at interface 4 against g4 * (w, u) of layer 5 with e_b = 1:
  // w5 = g (-B5 - (2 - 4 nu5 + x) D5), u5 = g (B5 - (1 - x) D5).
  const std::array<Term, 4> upper = layerAt(all, layers, m, 4, 4);
  const double g = stiffness(layers, 4);
  const double nu5 = layers.poissonRatio[4];
  const double x = m * layers.interfaceDepth[3];
  const double w = upper[wRow].value / g;
  const double u = upper[uRow].value / g;
  // [-1, -(2 - 4 nu5 + x); 1, -(1 - x)] (B5, D5) = (w, u)
  const double p = -(2.0 - 4.0 * nu5 + x);
  const double q = -(1.0 - x);
  const double det = -q - p;
  all.B[4] = (w * q - p * u) / det;
  all.D[4] = (-u - w) / det;
  return all;
}

struct InterfaceKind {
  bool fullSlip = false;
  double slip = 1.0;  // h_k = slip * g_k when not full slip
};

// The largest relative residual over the surface conditions and the four
// conditions of each interface.
inline double largestResidual(const LayerCoefficients& c, const LayerData& layers, double m,
                              const std::array<InterfaceKind, 4>& kinds) {
  const AllCoefficients all = completeCoefficients(c, layers, m);
  const std::array<Term, 4> surface = layerAt(all, layers, m, 1, 0);
  Term load = surface[sigmaRow];
  load.value -= 1.0;
  load.size += 1.0;
  double worst = std::max(residualZero(load), residualZero(surface[tauRow]));
  for (int k = 1; k <= 4; ++k) {
    const std::array<Term, 4> upper = layerAt(all, layers, m, k, k);
    const std::array<Term, 4> lower = layerAt(all, layers, m, k + 1, k);
    const double g = stiffness(layers, k);
    worst = std::max(worst, residual(upper[sigmaRow], 1.0, lower[sigmaRow]));
    worst = std::max(worst, residual(upper[wRow], g, lower[wRow]));
    if (kinds[k - 1].fullSlip) {
      worst = std::max(worst, residualZero(upper[tauRow]));
      worst = std::max(worst, residualZero(lower[tauRow]));
    } else {
      worst = std::max(worst, residual(upper[tauRow], 1.0, lower[tauRow]));
      worst = std::max(worst, residual(upper[uRow], kinds[k - 1].slip * g, lower[uRow]));
    }
  }
  return worst;
}

}  // namespace korvan::testing
