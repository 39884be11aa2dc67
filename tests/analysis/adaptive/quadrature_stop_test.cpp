// Why the adaptive quadrature of the buried half-space stops: at its
// tolerance, at its bound on the panels, or where the panel it must bisect
// has become too narrow to halve. The last was once silent.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "analysis/adaptive/adaptive_kronrod.hpp"

namespace korvan::adaptive {
namespace {

constexpr std::array<double, 1> noFloor{0.0};

TEST(AdaptiveKronrod, SaysWhyItStopped) {
  // Smooth: one panel or a few reach 1e-12.
  const auto smooth = integrateAdaptively<1>(
      [](double x) { return std::array<double, 1>{std::exp(-x)}; }, 0.0, 2.0, 1e-12, noFloor);
  EXPECT_EQ(smooth.stop, QuadratureStop::toleranceReached);
  EXPECT_NEAR(smooth.value[0], 1.0 - std::exp(-2.0), 1e-14);

  // Fast oscillation with four panels at the most: the bound comes first.
  const auto bounded =
      integrateAdaptively<1, 4>([](double x) { return std::array<double, 1>{std::cos(400.0 * x)}; },
                                0.0, 1.0, 1e-12, noFloor);
  EXPECT_EQ(bounded.stop, QuadratureStop::workBound);

  // Over an interval four doubles wide, a tolerance far below rounding:
  // rounding leaves every panel an error above its allowance, and the panel
  // to bisect is halved until its middle is one of its ends. With no error
  // allowed at all no panel is worth bisecting; that stop is reported too.
  const double a = 1.0 / 3.0;
  double b = a;
  for (int k = 0; k < 4; ++k) b = std::nextafter(b, 1.0);
  for (const double tolerance : {1e-300, 0.0}) {
    const auto narrow = integrateAdaptively<1>(
        [](double x) { return std::array<double, 1>{std::exp(-x)}; }, a, b, tolerance, noFloor);
    EXPECT_EQ(narrow.stop, QuadratureStop::panelTooNarrow) << tolerance;
    EXPECT_NEAR(narrow.value[0], std::exp(-a) * (b - a), 1e-30) << tolerance;
  }
}

TEST(QuadratureStop, TheWorseOfTwoIsTheStopShortOfTheTolerance) {
  EXPECT_EQ(worseOf(QuadratureStop::toleranceReached, QuadratureStop::toleranceReached),
            QuadratureStop::toleranceReached);
  EXPECT_EQ(worseOf(QuadratureStop::toleranceReached, QuadratureStop::workBound),
            QuadratureStop::workBound);
  EXPECT_EQ(worseOf(QuadratureStop::panelTooNarrow, QuadratureStop::toleranceReached),
            QuadratureStop::panelTooNarrow);
}

}  // namespace
}  // namespace korvan::adaptive
