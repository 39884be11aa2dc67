#pragma once
// Globally adaptive Gauss-Kronrod integration of a few functions at once
// over a finite interval, by the quadrature driver: the panel with the
// largest error is bisected until the summed error estimate of every
// function is within its tolerance, the fixed number of panels is used up,
// or the panel to bisect is too narrow to halve; the result says which. The error estimate
// of a panel is that of the classical adaptive rules: the difference of
// the Kronrod and the Gauss result, scaled by how smooth the function is
// on the panel.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "analysis/adaptive/kronrod_rule.hpp"
#include "analysis/adaptive/quadrature_driver.hpp"
#include "analysis/adaptive/quadrature_stop.hpp"

namespace korvan::adaptive {

// |K - G| of a panel turned into an error estimate of K: resasc is the
// integral of |f - mean| (Kronrod weights), resabs that of |f|.
inline double kronrodError(double kronrod, double gauss, double resasc, double resabs) {
  double error = std::fabs(kronrod - gauss);
  if (resasc != 0.0 && error != 0.0) {
    // The power 3/2 as q sqrt(q), not pow: the estimate moves by a rounding
    // error, and the library's pow took a tenth of a small problem's time.
    const double q = 200.0 * error / resasc;
    error = resasc * std::min(1.0, q * std::sqrt(q));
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

// The panels of integrateAdaptively: the driver's client.
template <int N, int MaxPanels, typename F>
class KronrodPanels {
 public:
  KronrodPanels(F& f, double a, double b, double relativeTolerance,
                const std::array<double, N>& absoluteTolerance)
      : f_(f), a_(a), b_(b), relative_(relativeTolerance), absolute_(absoluteTolerance) {}

  // The totals are summed anew after every bisection, in the order of the
  // table, as they always were.
  static constexpr int sumEvery = 1;

  int firstCut(int) {
    slots_[0].panel = {a_, b_, kronrodPanel<N>(f_, a_, b_)};
    return 1;
  }
  void sumPanels(int count) {
    total_ = KronrodResult<N>{};
    for (int p = 0; p < count; ++p) {
      for (int c = 0; c < N; ++c) {
        total_.value[c] += panel(p).result.value[c];
        total_.error[c] += panel(p).result.error[c];
        total_.absolute[c] += panel(p).result.absolute[c];
      }
    }
    for (int c = 0; c < N; ++c) {
      allowed_[c] = std::max(absolute_[c], relative_ * total_.absolute[c]);
    }
  }
  bool withinAllowance() const {
    for (int c = 0; c < N; ++c) {
      if (total_.error[c] > allowed_[c]) return false;
    }
    return true;
  }
  double priorityOf(int p) const {
    double worst = 0.0;
    for (int c = 0; c < N; ++c) weighError(panel(p).result.error[c], allowed_[c], worst);
    return worst;
  }
  double left(int p) const { return panel(p).a; }
  double right(int p) const { return panel(p).b; }
  void split(int p, int slot, double middle) {
    const double a = panel(p).a, b = panel(p).b;
    slots_[p].panel = {a, middle, kronrodPanel<N>(f_, a, middle)};
    slots_[slot].panel = {middle, b, kronrodPanel<N>(f_, middle, b)};
  }

  KronrodResult<N>& total() { return total_; }
  PanelQueue queue() { return {heap_.data(), priority_.data()}; }

 private:
  struct Panel {
    double a = 0.0, b = 0.0;
    KronrodResult<N> result;
  };
  // Only the panels in use are read: the table is not cleared first.
  union PanelSlot {
    PanelSlot() {}
    Panel panel;
  };
  const Panel& panel(int p) const { return slots_[p].panel; }

  F& f_;
  double a_, b_, relative_;
  std::array<double, N> absolute_;
  std::array<PanelSlot, MaxPanels> slots_;
  std::array<int, MaxPanels> heap_;
  std::array<double, MaxPanels> priority_;
  KronrodResult<N> total_;
  std::array<double, N> allowed_{};
};

// f(x) returns std::array<double, N>. Each function i is done when its
// summed error is at most max(absoluteTolerance[i], relativeTolerance *
// integral of |f_i|).
template <int N, int MaxPanels = 128, typename F>
KronrodResult<N> integrateAdaptively(F&& f, double a, double b, double relativeTolerance,
                                     const std::array<double, N>& absoluteTolerance) {
  using Function = std::remove_reference_t<F>;
  KronrodPanels<N, MaxPanels, Function> panels(f, a, b, relativeTolerance, absoluteTolerance);
  QuadratureDriver driver(panels, panels.queue());
  const QuadratureStop stop = driver.run(MaxPanels);
  KronrodResult<N> total = panels.total();
  total.stop = stop;
  return total;
}

}  // namespace korvan::adaptive
