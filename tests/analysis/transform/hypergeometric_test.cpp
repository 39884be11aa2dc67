// 2F1(alpha, 1/2; c; x) by its truncated series, as the surface closed forms
// use it: (-1/2, 1; x) inside a load and (1/2, 2; x) outside.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>

#include "analysis/transform/half_space.hpp"
#include "analysis/transform/hypergeometric_series.hpp"
#include "tests/analysis/transform/quoted_value.hpp"

namespace korvan {
namespace {

using testing::matchesQuoted;

// Values of the series truncated after the first term of magnitude at most
// 1e-5. By hand at x = 0.25 for (-1/2, 1): 1 - 0.0625 - 0.0029297
// - 0.0003052 - 0.0000417 - 0.0000066 = 0.934217 (the exact value, 2/pi
// times the complete elliptic integral E(k^2 = 0.25), is 0.934215). Near
// x = 1 the truncated tail is about 1e-3, so at 0.9999 only the leading
// digits of the exact values 0.6368 = 2/pi E(0.9999) and
// 1.2730 = 4/(pi x) (E(x) - (1 - x) K(x)) are quoted.
struct SeriesCase {
  double alpha, c, x;
  const char* value;  // empty: exactly 1
  int terms;
};

void PrintTo(const SeriesCase& s, std::ostream* os) {
  *os << "(" << s.alpha << ", " << s.c << ", " << s.x << ")";
}

class HypergeometricHalf : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(HypergeometricHalf, ValueAndTermCount) {
  const SeriesCase s = GetParam();
  const SeriesSum sum = hypergeometricHalfSeries(s.alpha, s.c, s.x);
  EXPECT_EQ(hypergeometricHalf(s.alpha, s.c, s.x), sum.value);
  if (s.value[0] == '\0') {
    EXPECT_EQ(sum.value, 1.0);
  } else {
    EXPECT_TRUE(matchesQuoted(sum.value, s.value));
  }
  EXPECT_EQ(sum.terms, s.terms);
}

INSTANTIATE_TEST_SUITE_P(InsideAndOutsideForms, HypergeometricHalf,
                         ::testing::Values(SeriesCase{-0.5, 1.0, 0.0, "", 2},
                                           SeriesCase{0.5, 2.0, 0.0, "", 2},
                                           SeriesCase{-0.5, 1.0, 0.25, "0.934217", 5},
                                           SeriesCase{0.5, 2.0, 0.25, "1.034629", 5},
                                           SeriesCase{-0.5, 1.0, 0.9999, "0.64", 126},
                                           SeriesCase{0.5, 2.0, 0.9999, "1.27", 177}));

// Near x = 1 the sums approach their limits 2/pi and 4/pi, which make the
// surface deflection continuous across a load's rim; the truncated tail
// costs about 1e-3 there.
TEST(HypergeometricHalf, ApproachesTheRimLimits) {
  const double x = std::nextafter(1.0, 0.0);
  EXPECT_NEAR(hypergeometricHalf(-0.5, 1.0, x), 2.0 / std::numbers::pi, 2e-3);
  EXPECT_NEAR(hypergeometricHalf(0.5, 2.0, x), 4.0 / std::numbers::pi, 2e-3);
}

TEST(HypergeometricHalf, DivergentArgumentsStillEndTheSeries) {
  // Outside the domain, never reached from the surface response.
  EXPECT_FALSE(std::isfinite(hypergeometricHalf(0.5, 2.0, 1.5)));
  EXPECT_TRUE(std::isnan(hypergeometricHalf(0.5, 2.0, std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
}  // namespace korvan
