// The quadrature driver's own contract, on a client whose panels carry a
// made-up error (the sixth power of the width, weighted towards x = 0.3):
// which panel is bisected next, when the totals are summed anew, and why it
// stops.

#include "analysis/adaptive/quadrature_driver.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace korvan::adaptive {
namespace {

constexpr int capacity = 64;

template <int SumEvery>
struct FakePanels {
  static constexpr int sumEvery = SumEvery;

  double a = 0.0, b = 1.0;
  double allowed = 1e-3;
  bool zeroRunningTotal = false;  // a running total that looks within any allowance
  bool noError = false;
  std::array<double, capacity> from{}, to{}, error{};
  double total = 0.0;
  bool stale = false;  // a split since the last sum anew
  std::vector<int> splits;

  virtual double errorOf(double x0, double x1) const {
    const double w = x1 - x0;
    const double mid = 0.5 * (x0 + x1);
    return noError ? 0.0 : std::pow(w, 6) / (0.01 + (mid - 0.3) * (mid - 0.3));
  }
  virtual ~FakePanels() = default;
  void set(int p, double x0, double x1) {
    from[p] = x0;
    to[p] = x1;
    error[p] = errorOf(x0, x1);
  }
  int firstCut(int) {
    set(0, a, 0.5 * (a + b));
    set(1, 0.5 * (a + b), b);
    return 2;
  }
  void sumPanels(int count) {
    total = 0.0;
    for (int p = 0; p < count; ++p) total += error[p];
    stale = false;
  }
  bool withinAllowance() const { return total <= allowed; }
  double priorityOf(int p) const { return error[p] / allowed; }
  double left(int p) const { return from[p]; }
  double right(int p) const { return to[p]; }
  void split(int p, int slot, double middle) {
    splits.push_back(p);
    const double old = error[p];
    set(slot, middle, to[p]);
    set(p, from[p], middle);
    total = zeroRunningTotal ? 0.0 : total + error[p] + error[slot] - old;
    stale = true;
  }
};

template <typename Panels>
QuadratureStop runDriver(Panels& panels, int maxPanels, int* count = nullptr) {
  std::array<int, capacity> heap{};
  std::array<double, capacity> priority{};
  QuadratureDriver driver(panels, PanelQueue{heap.data(), priority.data()});
  const QuadratureStop stop = driver.run(maxPanels);
  if (count) *count = driver.panelCount();
  return stop;
}

TEST(QuadratureDriver, BisectsTheWorstPanelAndSumsAnewWhateverTheInterval) {
  // The same bisections and the same fresh totals whether the totals are
  // summed anew after every bisection or kept up to date in between.
  FakePanels<1> everyTime;
  FakePanels<5> inBetween;
  int countEvery = 0, countBetween = 0;
  EXPECT_EQ(runDriver(everyTime, capacity, &countEvery), QuadratureStop::toleranceReached);
  EXPECT_EQ(runDriver(inBetween, capacity, &countBetween), QuadratureStop::toleranceReached);
  EXPECT_EQ(everyTime.splits, inBetween.splits);
  EXPECT_EQ(countEvery, countBetween);
  EXPECT_FALSE(inBetween.stale);
  EXPECT_LE(inBetween.total, inBetween.allowed);
  // The first bisection is of the panel holding the peak, [0, 0.5].
  ASSERT_FALSE(everyTime.splits.empty());
  EXPECT_EQ(everyTime.splits.front(), 0);
}

TEST(QuadratureDriver, OfEqualPrioritiesTheFirstPanelGoesFirst) {
  // An error that depends on the width alone: the panels of a width weigh
  // the same, and are bisected in the order of the table.
  struct Flat : FakePanels<3> {
    double errorOf(double x0, double x1) const override { return (x1 - x0) * (x1 - x0); }
  } flat;
  flat.allowed = 1e-9;
  EXPECT_EQ(runDriver(flat, 10), QuadratureStop::workBound);
  EXPECT_EQ(flat.splits, (std::vector<int>{0, 1, 0, 1, 2, 3, 0, 1}));
}

TEST(QuadratureDriver, SaysWhyItStopped) {
  // A running total that goes stale (here: set to 0 by every bisection, so
  // that it looks within the allowance) is no reason to stop: the fresh sum
  // decides, and the bisections are those of a client summed anew each time.
  FakePanels<8> stale;
  stale.zeroRunningTotal = true;
  stale.allowed = 1e-4;
  EXPECT_EQ(runDriver(stale, capacity), QuadratureStop::toleranceReached);
  FakePanels<1> fresh;
  fresh.allowed = 1e-4;
  runDriver(fresh, capacity);
  EXPECT_EQ(stale.splits, fresh.splits);

  // The bound on the panels.
  FakePanels<4> bounded;
  bounded.allowed = 1e-12;
  int count = 0;
  EXPECT_EQ(runDriver(bounded, 9, &count), QuadratureStop::workBound);
  EXPECT_EQ(count, 9);
  EXPECT_FALSE(bounded.stale);

  // Nothing worth bisecting: no panel has a priority above 0.
  FakePanels<1> nothing;
  nothing.noError = true;
  nothing.allowed = -1.0;
  EXPECT_EQ(runDriver(nothing, capacity), QuadratureStop::panelTooNarrow);
  EXPECT_TRUE(nothing.splits.empty());

  // An interval a few doubles wide: the worst panel's middle becomes one
  // of its ends before the bound.
  FakePanels<1> narrow;
  narrow.a = 1.0 / 3.0;
  narrow.b = narrow.a;
  for (int k = 0; k < 4; ++k) narrow.b = std::nextafter(narrow.b, 1.0);
  narrow.allowed = 0.0;
  EXPECT_EQ(runDriver(narrow, capacity, &count), QuadratureStop::panelTooNarrow);
  EXPECT_LT(count, capacity);
}

}  // namespace
}  // namespace korvan::adaptive
