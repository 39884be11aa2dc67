#pragma once
// The one globally adaptive quadrature driver: a rule with its own error
// estimate on each panel, the panel whose error weighs most against its
// allowance bisected next, a global tolerance, a hard bound on the panels,
// and an outcome that says why it stopped. The transform integration (many
// positions on shared transform points) and the buried half-space's
// integrals over the circles are its two clients.
//
// A client (the Panels below) holds the panels and what they integrate; it
// provides:
//   int firstCut(int maxPanels)      evaluates the first panels into slots
//                                    0..n-1 and returns n (1 <= n <= maxPanels)
//   void sumPanels(int count)        the totals and their allowances summed
//                                    anew over slots 0..count-1
//   bool withinAllowance() const     every total within its allowance
//   double priorityOf(int panel)     how much the panel's error weighs against
//                                    its allowance; 0 where bisecting it
//                                    cannot help (too narrow, no error)
//   double left(int panel), right(int panel)
//   void split(int panel, int slot, double middle)
//                                    the panel's left half evaluated into its
//                                    own slot and its right half into `slot`,
//                                    the running totals brought up to date
//   static constexpr int sumEvery    bisections between two sums anew (the
//                                    totals kept up to date in between)
// The queue's storage (maxPanels entries each) belongs to the caller, so
// nothing is allocated while a problem is solved.

#include <algorithm>
#include <cmath>

#include "analysis/adaptive/quadrature_stop.hpp"

namespace korvan::adaptive {

struct PanelQueue {
  int* heap = nullptr;         // the panels in a max-heap by priority
  double* priority = nullptr;  // by panel
  int size = 0;

  // Of two panels of equal priority, the one first in the table comes
  // first, so the order does not depend on the heap's history.
  bool before(int x, int y) const {
    return priority[x] < priority[y] || (priority[x] == priority[y] && x > y);
  }
  void push(int panel) {
    heap[size++] = panel;
    std::push_heap(heap, heap + size, [this](int x, int y) { return before(x, y); });
  }
  int pop() {
    std::pop_heap(heap, heap + size, [this](int x, int y) { return before(x, y); });
    return heap[--size];
  }
};

// The priority of a panel whose errors are error[c] against allowed[c]: the
// largest ratio. An allowance of 0, or an error that is not finite (factors
// that overflow far outside a layer), no bisection can bring within its
// allowance: it does not take the panels the others need.
inline void weighError(double error, double allowed, double& worst) {
  const double ratio = error / allowed;
  if (allowed > 0.0 && ratio < HUGE_VAL) worst = std::max(worst, ratio);
}

template <typename Panels>
class QuadratureDriver {
 public:
  QuadratureDriver(Panels& panels, PanelQueue queue) : panels_(panels), queue_(queue) {}

  // Integrates with at most maxPanels panels (at least 1; the queue holds
  // that many) and leaves the client's totals summed anew.
  QuadratureStop run(int maxPanels) {
    count_ = panels_.firstCut(maxPanels);
    const QuadratureStop stop = bisectUntilStopped(maxPanels);
    if (!fresh_) sumAnew();
    return stop;
  }

  int panelCount() const { return count_; }

 private:
  QuadratureStop bisectUntilStopped(int maxPanels) {
    sumAnew();
    for (int split = 1;; ++split) {
      if (panels_.withinAllowance()) {
        // The allowances follow the totals: check again with fresh ones.
        if (!fresh_) sumAnew();
        if (panels_.withinAllowance()) return QuadratureStop::toleranceReached;
      }
      if (count_ >= maxPanels) return QuadratureStop::workBound;
      // Nothing left that can be bisected: every panel with an error is too
      // narrow, or the middle of the worst is one of its ends.
      if (queue_.size == 0) return QuadratureStop::panelTooNarrow;
      const int panel = queue_.pop();
      if (!(queue_.priority[panel] > 0.0)) return QuadratureStop::panelTooNarrow;
      const double a = panels_.left(panel);
      const double b = panels_.right(panel);
      const double middle = 0.5 * (a + b);
      if (!(middle > a && middle < b)) return QuadratureStop::panelTooNarrow;
      panels_.split(panel, count_, middle);
      ++count_;
      if (split % Panels::sumEvery == 0) {
        sumAnew();
      } else {
        fresh_ = false;
        enqueue(panel);
        enqueue(count_ - 1);
      }
    }
  }

  void sumAnew() {
    panels_.sumPanels(count_);
    queue_.size = 0;
    for (int p = 0; p < count_; ++p) {
      queue_.priority[p] = panels_.priorityOf(p);
      queue_.heap[queue_.size++] = p;
    }
    std::make_heap(queue_.heap, queue_.heap + queue_.size,
                   [this](int x, int y) { return queue_.before(x, y); });
    fresh_ = true;
  }

  void enqueue(int panel) {
    queue_.priority[panel] = panels_.priorityOf(panel);
    queue_.push(panel);
  }

  Panels& panels_;
  PanelQueue queue_;
  int count_ = 0;
  bool fresh_ = false;
};

}  // namespace korvan::adaptive
