#include "analysis/backcalc/basin_forward.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/adaptive/bessel_j0_j1.hpp"
#include "analysis/adaptive/depth_brackets.hpp"
#include "analysis/adaptive/half_space_parts.hpp"
#include "analysis/adaptive/kronrod_panel.hpp"
#include "analysis/adaptive/kronrod_rule.hpp"
#include "analysis/adaptive/layer_stack.hpp"
#include "analysis/adaptive/quadrature_driver.hpp"
#include "analysis/adaptive/transform_points.hpp"

namespace korvan::backcalc {

using namespace adaptive;

namespace {

// The first cut's panels, as the transform integration's: at most a few
// periods of the fastest oscillation (the farthest sensor plus the plate's
// radius) and a few decay lengths of the kernel, from m = 0 each panel as
// wide as the m it starts at (twice that when loose), never narrower than
// 2 over the deepest interface; the figures move from the tight ones to
// the loose ones as the relative tolerance goes from 1e-6 to 1e-4.
struct FirstCut {
  double periodsPerPanel, decayLengthsPerPanel, growth;
};
FirstCut firstCutAt(double tolerance) {
  const double t = std::clamp((std::log10(tolerance) + 6.0) / 2.0, 0.0, 1.0);
  return {3.0 + 5.0 * t, 8.0 + 8.0 * t, 1.0 + t};
}

// The tail beyond the end: the envelope decays at a quarter of the
// kernel's rate at least, and its integral is taken four times (as the
// transform integration's bounding tail).
constexpr double tailRateFraction = 0.25;
constexpr double tailMargin = 4.0;
// The classical estimate of a panel is taken twice, as the transform
// integration's.
constexpr double panelMargin = 2.0;
// A panel is not bisected below this fraction of the first cut's narrowest.
constexpr double smallestWidthFraction = 1.0e-7;

}  // namespace

void BasinForward::prepare(const NormalisedGeneralProblem& structure, double radius,
                           std::span<const double> offsets, int maxPanels) {
  structure_ = structure;
  layers_ = static_cast<int>(structure.modulus.size());
  sensors_ = static_cast<int>(offsets.size());
  radius_ = radius;
  offsets_.assign(offsets.begin(), offsets.end());
  tops_.assign(layers_, 0.0);
  for (int k = 1; k < layers_; ++k) tops_[k] = structure.interfaceDepth[k - 1];
  deepest_ = tops_[layers_ - 1];
  maxPanels_ = std::max(maxPanels, 4);
  // The fewest layers any transform point solves: those at the largest m
  // the integration can reach (the end at the tightest tolerance).
  // A half-space has its closed form alone.
  if (layers_ > 1) {
    const double farthest = endOfDecay(2.0 * tops_[1], 1e-16);
    const double target = LayerStack::reach / farthest;
    const int fewest =
        static_cast<int>(std::lower_bound(tops_.begin() + 1, tops_.end(), target) - tops_.begin());
    sensitivity_.prepare(structure, std::max(fewest, 2));
  }

  const std::size_t components = static_cast<std::size_t>(sensors_) * stride();
  values_.assign(maxPanels_ * components, 0.0);
  errors_.assign(maxPanels_ * components, 0.0);
  left_.assign(maxPanels_, 0.0);
  right_.assign(maxPanels_, 0.0);
  priority_.assign(maxPanels_, 0.0);
  heap_.assign(maxPanels_, 0);
  nodes_.assign(kronrodPoints * components, 0.0);
  total_.assign(components, 0.0);
  error_.assign(components, 0.0);
  allowed_.assign(components, 0.0);
  errorSum_.assign(components, 0.0);
  tail_.assign(components, 0.0);
  kernelSlopes_.assign(layers_, 0.0);
}

// The panels of one run: the driver's client.
struct BasinForward::Panels {
  static constexpr int sumEvery = 32;

  BasinForward& f;
  DepthForm form;
  int components;
  double end = 0.0;
  double rate = 0.0;
  double tolerance = 0.0;     // relative, for the end
  double cutTolerance = 0.0;  // relative, for the first cut
  double smallestWidth = 0.0;
  std::int64_t points = 0;

  double* valuesOf(int panel) {
    return f.values_.data() + static_cast<std::size_t>(panel) * components;
  }
  double* errorsOf(int panel) {
    return f.errors_.data() + static_cast<std::size_t>(panel) * components;
  }

  // Every sensor's deflection and derivatives at m.
  void integrands(double m, double* out) {
    const int n = f.layers_;
    const double target = LayerStack::reach / m;
    const int needed = static_cast<int>(
        std::lower_bound(f.tops_.begin() + 1, f.tops_.end(), target) - f.tops_.begin());
    // Gw at the surface is linear in layer 1's A and C: its weights on them.
    const std::array<double, 4> weights{depthBrackets(m, form, {1.0, 0.0, 0.0, 0.0}).Gw, 0.0,
                                        depthBrackets(m, form, {0.0, 0.0, 1.0, 0.0}).Gw, 0.0};
    f.sensitivity_.solveFunctional(m, needed, weights);
    const std::array<double, 4> c = f.sensitivity_.coefficients(0);
    const double compliance = (1.0 + form.nu) / (form.E * m);
    const double kernel = compliance * (weights[0] * c[0] + weights[2] * c[2]);
    double* dk = f.kernelSlopes_.data();
    for (int j = 0; j < n; ++j) dk[j] = compliance * f.sensitivity_.functionalDerivative(j);
    dk[0] -= kernel;
    // Downward deflections: the kernel's sign is that of the table's
    // displacement, upward positive.
    const double plate = -f.radius_ * besselJ1(m * f.radius_);
    const int s1 = f.stride();
    for (int s = 0; s < f.sensors_; ++s) {
      const double r = f.offsets_[s];
      const double factor = plate * (r == 0.0 ? 1.0 : besselJ0J1(m * r).j0);
      double* o = out + s * s1;
      o[0] = factor * kernel;
      for (int j = 0; j < n; ++j) o[1 + j] = factor * dk[j];
    }
  }

  void evaluate(int panel, double a, double b) {
    const auto& nodes = kronrodNodes();
    const double centre = 0.5 * (a + b);
    const double half = 0.5 * (b - a);
    double* fn = f.nodes_.data();
    for (int k = 0; k < kronrodPoints; ++k) {
      integrands(centre + half * nodes[k].offset, fn + k * components);
    }
    points += kronrodPoints;
    sumKronrodPanel(fn, components, half, PanelErrorEstimate::bounding, panelMargin,
                    valuesOf(panel), errorsOf(panel));
    f.left_[panel] = a;
    f.right_[panel] = b;
    if (b == end) {
      for (int c = 0; c < components; ++c) {
        double largest = 0.0;
        for (int k = 0; k < kronrodPoints; ++k) {
          const double m = centre + half * nodes[k].offset;
          largest = std::max(largest, std::fabs(fn[k * components + c]) *
                                          std::exp(-tailRateFraction * rate * (end - m)));
        }
        f.tail_[c] = tailMargin * largest / rate;
      }
    }
  }

  double priorityOf(int panel) {
    const double* error = errorsOf(panel);
    double worst = 0.0;
    for (int c = 0; c < components; ++c) weighError(error[c], f.allowed_[c], worst);
    const double a = f.left_[panel], b = f.right_[panel];
    if (b == end) {
      for (int c = 0; c < components; ++c) weighError(f.tail_[c], f.allowed_[c], worst);
    }
    if (b - a < smallestWidth) return 0.0;
    return worst;
  }

  void sumPanels(int count) {
    std::fill(f.total_.begin(), f.total_.end(), 0.0);
    std::fill(f.errorSum_.begin(), f.errorSum_.end(), 0.0);
    for (int p = 0; p < count; ++p) addPanel(p, 1.0);
  }

  void addPanel(int panel, double sign) {
    const double* value = valuesOf(panel);
    const double* error = errorsOf(panel);
    for (int c = 0; c < components; ++c) {
      f.total_[c] += sign * value[c];
      f.errorSum_[c] += sign * error[c];
    }
  }

  bool withinAllowance() const {
    for (int c = 0; c < components; ++c) {
      if (f.errorSum_[c] + f.tail_[c] > f.allowed_[c]) return false;
    }
    return true;
  }

  double left(int panel) const { return f.left_[panel]; }
  double right(int panel) const { return f.right_[panel]; }

  void split(int panel, int slot, double middle) {
    const double a = f.left_[panel];
    const double b = f.right_[panel];
    addPanel(panel, -1.0);
    evaluate(panel, a, middle);
    evaluate(slot, middle, b);
    addPanel(panel, 1.0);
    addPanel(slot, 1.0);
  }

  int firstCut(int maxPanels) {
    const double oscillation = f.offsets_.back() + f.radius_;
    const FirstCut cut = firstCutAt(cutTolerance);
    double widest = cut.decayLengthsPerPanel / rate;
    widest = std::min(widest, cut.periodsPerPanel * 2.0 * std::numbers::pi / oscillation);
    const double near = std::min(widest, 2.0 / f.deepest_);
    const int budget = std::max(1, maxPanels / 2);
    for (double stretch = 1.0;; stretch *= 1.5) {
      const auto width = [&](double m) {
        return std::clamp(cut.growth * m, near * stretch, widest * stretch);
      };
      int n = 0;
      for (double m = 0.0; m < end && n <= budget; ++n) m += width(m);
      if (n > budget) continue;
      smallestWidth = smallestWidthFraction * near * stretch;
      int p = 0;
      for (double m = 0.0; m < end; ++p) {
        const double next = std::min(end, m + width(m));
        evaluate(p, m, next);
        m = next;
      }
      return p;
    }
  }
};

BasinRun BasinForward::run(std::span<const double> moduli, std::span<const double> allowance,
                           double cutTolerance) {
  const int s1 = stride();
  BasinRun result;
  if (layers_ == 1) {
    std::fill(total_.begin(), total_.end(), 0.0);
    std::fill(errorSum_.begin(), errorSum_.end(), 0.0);
    std::fill(tail_.begin(), tail_.end(), 0.0);
    addHalfSpace(moduli);
    return result;
  }
  sensitivity_.setModuli(moduli);
  const int components = sensors_ * s1;
  double softest = moduli[0];
  for (const double E : moduli) softest = std::min(softest, E);
  double tightest = allowance[0];
  for (int s = 0; s < sensors_; ++s) {
    tightest = std::min(tightest, allowance[s]);
    std::fill(allowed_.begin() + s * s1, allowed_.begin() + (s + 1) * s1, allowance[s]);
  }

  DepthForm form;
  form.layer = 1;
  form.kind = DepthKind::topLayer;
  form.bottom = tops_[1];
  form.nu = structure_.poissonRatio[0];
  form.E = moduli[0];
  Panels panels{*this, form, components};
  // The kernel decays as exp(-2 m h1); the deflection is at most about
  // that of a half-space of the softest layer, 2 a / E per unit pressure:
  // the relative tolerance the end and the first cut are taken from.
  panels.rate = 2.0 * tops_[1];
  panels.tolerance = std::clamp(tightest * softest / (2.0 * radius_), 1e-14, 1e-2);
  panels.end = endOfDecay(panels.rate, panels.tolerance);
  panels.cutTolerance = cutTolerance > 0.0 ? cutTolerance : panels.tolerance;
  std::fill(tail_.begin(), tail_.end(), 0.0);
  QuadratureDriver driver(panels, PanelQueue{heap_.data(), priority_.data()});
  result.stop = driver.run(maxPanels_);
  result.panels = driver.panelCount();
  result.transformPoints = panels.points;

  addHalfSpace(moduli);
  return result;
}

void BasinForward::addHalfSpace(std::span<const double> moduli) {
  // The half-space of layer 1's material, 1 / E1 in each deflection.
  const int s1 = stride();
  const HalfSpaceMaterial material{structure_.poissonRatio[0], moduli[0]};
  for (int s = 0; s < sensors_; ++s) {
    ResponseComponents row{};
    addSurfaceHalfSpace(row, HalfSpaceLoad{1.0, radius_}, PlanOffset{offsets_[s], 0.0}, material);
    const double w = -row[verticalDisplacement];
    total_[s * s1] += w;
    total_[s * s1 + 1] -= w;
    for (int c = 0; c < s1; ++c) error_[s * s1 + c] = errorSum_[s * s1 + c] + tail_[s * s1 + c];
  }
}

}  // namespace korvan::backcalc
