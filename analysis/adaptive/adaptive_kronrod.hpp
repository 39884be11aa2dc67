#pragma once
// Globally adaptive Gauss-Kronrod integration of a few functions at once
// over a finite interval: the panel with the largest error is bisected
// until the summed error estimate of every function is within its
// tolerance, the fixed number of panels is used up, or the panel to bisect
// is too narrow to halve; the result says which. The error estimate
// of a panel is that of the classical adaptive rules: the difference of
// the Kronrod and the Gauss result, scaled by how smooth the function is
// on the panel.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "analysis/adaptive/kronrod_rule.hpp"
#include "analysis/adaptive/quadrature_stop.hpp"

namespace korvan::adaptive {

// |K - G| of a panel turned into an error estimate of K: resasc is the
// integral of |f - mean| (Kronrod weights), resabs that of |f|.
inline double kronrodError(double kronrod, double gauss, double resasc, double resabs) {
  double error = std::fabs(kronrod - gauss);
  if (resasc != 0.0 && error != 0.0) {
    error = resasc * std::min(1.0, std::pow(200.0 * error / resasc, 1.5));
  }
  constexpr double epsilon = std::numeric_limits<double>::epsilon();
  if (resabs > std::numeric_limits<double>::min() / (50.0 * epsilon)) {
    error = std::max(50.0 * epsilon * resabs, error);
  }
  return error;
}

// |K - G| of a panel as the error of K, never below what rounding leaves
// of resabs (the integral of |f|).
inline double kronrodDifference(double kronrod, double gauss, double resabs) {
  constexpr double epsilon = std::numeric_limits<double>::epsilon();
  return std::max(std::fabs(kronrod - gauss), 50.0 * epsilon * resabs);
}

template <int N>
struct KronrodResult {
  std::array<double, N> value{};
  std::array<double, N> error{};
  std::array<double, N> absolute{};  // integral of |f|
  QuadratureStop stop = QuadratureStop::toleranceReached;
};

template <int N, typename F>
KronrodResult<N> kronrodPanel(F& f, double a, double b) {
  const double centre = 0.5 * (a + b);
  const double half = 0.5 * (b - a);
  std::array<std::array<double, N>, kronrodPoints> values{};
  KronrodResult<N> r;
  std::array<double, N> gauss{};
  const auto& nodes = kronrodNodes();
  for (int k = 0; k < kronrodPoints; ++k) {
    values[k] = f(centre + half * nodes[k].offset);
    for (int c = 0; c < N; ++c) {
      r.value[c] += nodes[k].kronrodWeight * values[k][c];
      gauss[c] += nodes[k].gaussWeight * values[k][c];
      r.absolute[c] += nodes[k].kronrodWeight * std::fabs(values[k][c]);
    }
  }
  for (int c = 0; c < N; ++c) {
    const double mean = 0.5 * r.value[c];
    double resasc = 0.0;
    for (int k = 0; k < kronrodPoints; ++k) {
      resasc += nodes[k].kronrodWeight * std::fabs(values[k][c] - mean);
    }
    r.value[c] *= half;
    r.absolute[c] *= std::fabs(half);
    r.error[c] = kronrodError(r.value[c], gauss[c] * half, resasc * std::fabs(half), r.absolute[c]);
  }
  return r;
}

// f(x) returns std::array<double, N>. Each function i is done when its
// summed error is at most max(absoluteTolerance[i], relativeTolerance *
// integral of |f_i|).
template <int N, int MaxPanels = 128, typename F>
KronrodResult<N> integrateAdaptively(F&& f, double a, double b, double relativeTolerance,
                                     const std::array<double, N>& absoluteTolerance) {
  struct Panel {
    double a = 0.0, b = 0.0;
    KronrodResult<N> result;
  };
  // Only the panels in use are read: the table is not cleared first.
  union PanelSlot {
    PanelSlot() {}
    Panel panel;
  };
  std::array<PanelSlot, MaxPanels> slots;
  const auto panels = [&slots](int p) -> Panel& { return slots[p].panel; };
  int count = 1;
  slots[0].panel = {a, b, kronrodPanel<N>(f, a, b)};
  KronrodResult<N> total;
  for (;;) {
    total = KronrodResult<N>{};
    for (int p = 0; p < count; ++p) {
      for (int c = 0; c < N; ++c) {
        total.value[c] += panels(p).result.value[c];
        total.error[c] += panels(p).result.error[c];
        total.absolute[c] += panels(p).result.absolute[c];
      }
    }
    std::array<double, N> allowed{};
    bool done = true;
    for (int c = 0; c < N; ++c) {
      allowed[c] = std::max(absoluteTolerance[c], relativeTolerance * total.absolute[c]);
      if (total.error[c] > allowed[c]) done = false;
    }
    if (done) return total;
    if (count == MaxPanels) {
      total.stop = QuadratureStop::workBound;
      return total;
    }
    // The panel whose error weighs most against its function's allowance.
    int worst = 0;
    double worstRatio = -1.0;
    for (int p = 0; p < count; ++p) {
      double ratio = 0.0;
      for (int c = 0; c < N; ++c) {
        if (allowed[c] > 0.0) ratio = std::max(ratio, panels(p).result.error[c] / allowed[c]);
      }
      if (ratio > worstRatio) {
        worstRatio = ratio;
        worst = p;
      }
    }
    const Panel parent = panels(worst);
    const double middle = 0.5 * (parent.a + parent.b);
    if (!(middle > parent.a && middle < parent.b)) {
      total.stop = QuadratureStop::panelTooNarrow;
      return total;
    }
    slots[worst].panel = {parent.a, middle, kronrodPanel<N>(f, parent.a, middle)};
    slots[count++].panel = {middle, parent.b, kronrodPanel<N>(f, middle, parent.b)};
  }
}

}  // namespace korvan::adaptive
