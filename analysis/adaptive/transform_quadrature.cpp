#include "analysis/adaptive/transform_quadrature.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/adaptive/adaptive_kronrod.hpp"
#include "analysis/adaptive/kronrod_panel.hpp"
#include "analysis/adaptive/kronrod_rule.hpp"
#include "analysis/adaptive/quadrature_driver.hpp"
#include "analysis/adaptive/work_bound.hpp"

namespace korvan::adaptive {

TransformWorkspace::TransformWorkspace(int panelCapacity)
    : capacity_(std::max(panelCapacity, 2)),
      values_(new double[static_cast<std::size_t>(capacity_) * maxComponents]),
      errors_(new float[static_cast<std::size_t>(capacity_) * maxComponents]),
      left_(capacity_),
      right_(capacity_),
      priority_(capacity_),
      heap_(capacity_),
      nodes_(static_cast<std::size_t>(kronrodPoints) * maxComponents) {}

namespace {

// The first cut's panels: never wider than a number of periods of the
// fastest oscillation (the 21-point rule still integrates 3 of them to far
// below 1e-6; at looser tolerances 8 will do, and panels that need more
// are bisected), nor than a number of decay lengths of the shallowest
// position (8 at 1e-6, 16 at 1e-4); from m = 0, where the width is 2 over
// the deepest depth, each panel as wide as the m it starts at, or twice
// that at 1e-4 (the integrands are smooth there, exponentials in m times
// the depth). Between 1e-6 and 1e-4 the figures follow log10 of the
// tolerance.
struct FirstCut {
  double periodsPerPanel = 3.0;
  double decayLengthsPerPanel = 8.0;
  double growth = 1.0;
};
constexpr FirstCut tightCut{3.0, 8.0, 1.0};   // at 1e-6 and below
constexpr FirstCut looseCut{8.0, 16.0, 2.0};  // at 1e-4 and above
constexpr double nearWidthTimesDepth = 2.0;

// 0 at 1e-6 and below, 1 at 1e-4 and above.
double loosenessOf(double tolerance) {
  return std::clamp((std::log10(tolerance) + 6.0) / 2.0, 0.0, 1.0);
}

FirstCut firstCutAt(double tolerance) {
  const double t = loosenessOf(tolerance);
  const auto between = [t](double tight, double loose) { return tight + t * (loose - tight); };
  return {between(tightCut.periodsPerPanel, looseCut.periodsPerPanel),
          between(tightCut.decayLengthsPerPanel, looseCut.decayLengthsPerPanel),
          between(tightCut.growth, looseCut.growth)};
}

// A panel is not bisected below this fraction of its initial width.
constexpr double smallestWidthFraction = 1.0e-7;
// The tail beyond a position's end: its envelope decays at least at this
// fraction of the position's rate (the powers of m beside the exponentials
// slow it down), and its integral is taken this many times. With half the
// rate and twice the integral the tails of full-slip positions at 1e-4
// came out up to 1.3 times above their estimates (bench/estimate_grid).
// The check, whose estimates are about the actual error, takes the
// position's rate and the envelope's integral once.
struct TailEnvelope {
  double rateFraction;
  double margin;
};
constexpr TailEnvelope boundingTail{0.25, 4.0};
constexpr TailEnvelope differenceTail{1.0, 1.0};
// The classical estimate of a panel, taken this many times: alone it fell
// below the actual error by up to 1.5 times on partial-slip problems at
// 1e-4, whose first cut is coarse (bench/estimate_grid).
constexpr double boundingMargin = 2.0;

}  // namespace

// The panels of the transform integration: the driver's client.
struct QuadratureRun {
  // The totals and priorities are summed anew after this many bisections.
  static constexpr int sumEvery = 32;

  const TransformProblem& problem;
  const ErrorAllowance& allowance;
  TransformWorkspace& w;
  TransformIntegrals& result;
  int stride;
  bool differenceEstimates = problem.panelError == PanelErrorEstimate::difference;
  double smallestWidth = 0.0;
  ComponentVector errorSum{};
  ComponentVector allowed{};
  ComponentVector tail{};

  double* valuesOf(int panel) { return w.values_.get() + static_cast<std::size_t>(panel) * stride; }
  float* errorsOf(int panel) { return w.errors_.get() + static_cast<std::size_t>(panel) * stride; }

  // Evaluates the panel [a, b] into slot `panel`.
  void evaluate(int panel, double a, double b) {
    const auto& nodes = kronrodNodes();
    const double centre = 0.5 * (a + b);
    const double half = 0.5 * (b - a);
    double* f = w.nodes_.data();
    for (int k = 0; k < kronrodPoints; ++k) {
      evaluateTransformPoint(problem, centre + half * nodes[k].offset, f + k * stride);
    }
    result.transformPoints += kronrodPoints;
    sumKronrodPanel(f, stride, half, problem.panelError, boundingMargin, valuesOf(panel),
                    errorsOf(panel));
    w.left_[panel] = a;
    w.right_[panel] = b;
    // The panel that holds a position's end (as its right boundary, but in
    // the check's cut) estimates the rest of its tail: from each node the
    // integrand carried on to the end at the slowest rate of decay its
    // envelope may have, the largest of them, so that a node near a zero
    // of the oscillation does not hide the envelope, and the integral of
    // that envelope beyond the end, with a margin. (The right half's
    // largest value alone, as before, gave no tail at all where the end lay
    // in a panel's left half, and left estimates up to 2000 times below
    // the actual error.)
    for (int i = 0; i < problem.positionCount; ++i) {
      const double end = problem.endOf[i];
      if (!(a < end && end <= b)) continue;
      const double rate = std::max(problem.forms[problem.formOf[i]].decayDepth, 0.25);
      const TailEnvelope& envelope = differenceEstimates ? differenceTail : boundingTail;
      // The envelope's factor at each node below the end (0 at and past it).
      double carried[kronrodPoints];
      for (int k = 0; k < kronrodPoints; ++k) {
        const double m = centre + half * nodes[k].offset;
        carried[k] = m < end ? std::exp(-envelope.rateFraction * rate * (end - m)) : 0.0;
      }
      for (int c = 0; c < responseComponentCount; ++c) {
        const int ic = i * responseComponentCount + c;
        double largest = 0.0;
        for (int k = 0; k < kronrodPoints; ++k) {
          if (carried[k] == 0.0) continue;
          largest = std::max(largest, std::fabs(f[k * stride + ic]) * carried[k]);
        }
        tail[ic] = envelope.margin * largest / rate;
      }
    }
  }

  // The panel's worst error against its allowance; the panel that ends at
  // a position's end answers for the position's tail too, which only its
  // bisection can make smaller. An error that is not finite (a position
  // far outside its layer, whose factors overflow) no bisection can bring
  // within an allowance: it does not take the panels the others need.
  double priorityOf(int panel) {
    const float* error = errorsOf(panel);
    double worst = 0.0;
    for (int c = 0; c < stride; ++c) weighError(error[c], allowed[c], worst);
    const double a = w.left_[panel], b = w.right_[panel];
    for (int i = 0; i < problem.positionCount; ++i) {
      const double end = problem.endOf[i];
      if (!(a < end && end <= b)) continue;
      for (int c = i * responseComponentCount; c < (i + 1) * responseComponentCount; ++c) {
        weighError(tail[c], allowed[c], worst);
      }
    }
    if (b - a < smallestWidth) return 0.0;
    return worst;
  }

  void sumPanels(int count) {
    std::fill(result.value.begin(), result.value.begin() + stride, 0.0);
    std::fill(errorSum.begin(), errorSum.begin() + stride, 0.0);
    for (int p = 0; p < count; ++p) {
      const double* value = valuesOf(p);
      const float* error = errorsOf(p);
      for (int c = 0; c < stride; ++c) {
        result.value[c] += value[c];
        errorSum[c] += error[c];
      }
    }
    allowance.allowed(result.value, allowed);
    // A position whose integrand does not decay (its depth far outside the
    // layer it names, whose factors then grow with m) no bisection brings
    // within an allowance: it neither takes panels nor holds the others
    // back, and its estimate shows what it reached.
    for (int i = 0; i < problem.positionCount; ++i) {
      if (decays(i)) continue;
      const int base = i * responseComponentCount;
      std::fill(allowed.begin() + base, allowed.begin() + base + responseComponentCount, HUGE_VAL);
    }
  }

  bool decays(int position) const {
    return problem.forms[problem.formOf[position]].decayDepth > 0.0;
  }

  bool withinAllowance() const {
    for (int c = 0; c < stride; ++c) {
      if (errorSum[c] + tail[c] > allowed[c]) return false;
    }
    return true;
  }

  double left(int panel) const { return w.left_[panel]; }
  double right(int panel) const { return w.right_[panel]; }

  void split(int panel, int slot, double middle) {
    const double a = w.left_[panel];
    const double b = w.right_[panel];
    addPanel(panel, -1.0);
    evaluate(panel, a, middle);
    evaluate(slot, middle, b);
    addPanel(panel, 1.0);
    addPanel(slot, 1.0);
  }

  void addPanel(int panel, double sign) {
    const double* value = valuesOf(panel);
    const float* error = errorsOf(panel);
    for (int c = 0; c < stride; ++c) {
      result.value[c] += sign * value[c];
      errorSum[c] += sign * error[c];
    }
  }

  // The positions' ends in ascending order, each once: boundaries of the
  // first cut, so that no position's integrand stops inside a panel.
  std::array<double, maxPositions> ends{};
  int endCount = 0;

  // The check's cut keeps its panels (its estimates are about the actual
  // error, not bounds on it, and the ends would add a panel or two to its
  // smallest problems, a third of their cost): its tails are estimated
  // from the nodes below the end of the panel that holds it.
  void sortEnds() {
    endCount = 0;
    if (differenceEstimates) return;
    for (int i = 0; i < problem.positionCount; ++i) {
      const double e = problem.endOf[i];
      if (std::find(ends.begin(), ends.begin() + endCount, e) == ends.begin() + endCount) {
        ends[endCount++] = e;
      }
    }
    std::sort(ends.begin(), ends.begin() + endCount);
  }

  // The boundary after m for a width w: m + w, or an end at most half a
  // width further, or an end on the way.
  double nextBoundary(double m, double width, int& nextEnd) const {
    while (nextEnd < endCount && !(ends[nextEnd] > m)) ++nextEnd;
    const double next = m + width;
    if (nextEnd < endCount && ends[nextEnd] <= next + 0.5 * width) return ends[nextEnd];
    return next;
  }

  // The first cut of [0, end]: width w(m) = clamp(growth * m, near, widest),
  // with the positions' ends among its boundaries.
  int firstCut(int maxPanels) {
    const double end = problem.end;
    const double oscillation = problem.largestDistance + problem.largestRadius;
    const FirstCut cut = firstCutAt(problem.tolerance);
    const double growth = cut.growth;
    double widest = cut.decayLengthsPerPanel / problem.smallestDecayDepth;
    if (oscillation > 0.0) {
      widest = std::min(widest, cut.periodsPerPanel * 2.0 * std::numbers::pi / oscillation);
    }
    const double near = std::min(widest, nearWidthTimesDepth / problem.deepest);
    sortEnds();
    // Too many panels for the bound: wider panels, whose error then shows.
    // Each count stops past the budget, so that a cut of far more panels
    // (a layer 1 so thin that m must run to 1e11 in its units) costs no
    // more than one that fits, and a step too small to move m cannot loop
    // for ever; the stretch grows geometrically until the cut fits.
    const int budget = std::max(1, maxPanels / 2);
    for (double stretch = 1.0;; stretch *= 1.5) {
      const auto width = [&](double m) {
        return std::clamp(growth * m, near * stretch, widest * stretch);
      };
      int n = 0;
      int nextEnd = 0;
      for (double m = 0.0; m < end && n <= budget; ++n) m = nextBoundary(m, width(m), nextEnd);
      if (n <= budget) {
        smallestWidth = smallestWidthFraction * near * stretch;
        int p = 0;
        nextEnd = 0;
        for (double m = 0.0; m < end; ++p) {
          const double next = std::min(end, nextBoundary(m, width(m), nextEnd));
          evaluate(p, m, next);
          m = next;
        }
        return p;
      }
    }
  }
};

// The rule integrates some 3 periods of an oscillation on a panel to the
// tightest tolerances: a pair with more periods below its position's end
// than that many times the bound on the panels (not the fewer that the
// bound on the work leaves a large problem) could not be followed by any
// problem: the very far load, which the warning names.
void nameFarPair(const TransformProblem& problem, int panelBound, TransformIntegrals& result) {
  double farthest = tightCut.periodsPerPanel * panelBound;
  for (int i = 0; i < problem.positionCount; ++i) {
    for (int j = 0; j < problem.loadCount; ++j) {
      const double periods = problem.distances[problem.planPairs[i][j].distanceSlot] *
                             problem.endOf[i] / (2.0 * std::numbers::pi);
      if (periods > farthest) {
        farthest = periods;
        result.farPosition = i;
        result.farLoad = j;
      }
    }
  }
}

void integrateTransform(const TransformProblem& problem, const ErrorAllowance& allowance,
                        int maxPanels, TransformWorkspace& workspace, TransformIntegrals& result) {
  result = TransformIntegrals{};
  QuadratureRun run{problem, allowance, workspace, result, componentCountOf(problem)};
  if (run.stride == 0 || !(problem.end > 0.0)) return;
  const int panelBound = std::clamp(maxPanels, 2, workspace.panelCapacity());
  maxPanels = panelsWithinWork(problem, panelBound);
  QuadratureDriver driver(run, PanelQueue{workspace.heap_.data(), workspace.priority_.data()});
  result.stop = driver.run(maxPanels);
  for (int c = 0; c < run.stride; ++c) result.error[c] = run.errorSum[c] + run.tail[c];
  result.panels = driver.panelCount();
  if (result.stop != QuadratureStop::toleranceReached) nameFarPair(problem, panelBound, result);
}

}  // namespace korvan::adaptive
