// J0 and J1: the truncated ascending series up to 16, the leading
// asymptotic term above, and the jump between them.

#include "analysis/transform/bessel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "analysis/transform/bessel_series.hpp"
#include "tests/analysis/transform/quoted_value.hpp"

namespace korvan {
namespace {

using testing::matchesQuoted;

const double justAbove16 = std::nextafter(16.0, 20.0);

// Values of the routines as they are defined: the series truncated after the
// first term of magnitude at most 1e-5, or cos/sin(x - pi/4) * sqrt(2/(pi x))
// above 16. Checked by hand: at x = 1 the series is 1 - 0.25 + 0.015625
// - 0.000434 + 0.0000068 = 0.765198; at x = 20 the leading term gives
// cos(19.214602) * 0.178412 = 0.166656.
struct RoutineCase {
  double x;
  const char* j0;
  const char* j1;
};

void PrintTo(const RoutineCase& c, std::ostream* os) {
  *os << "x = " << c.x;
}

class BesselRoutineValues : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(BesselRoutineValues, PairAndArrayGiveTheQuotedDigits) {
  const RoutineCase c = GetParam();
  const BesselPair pair = besselJ0J1(c.x, 1.0);
  EXPECT_TRUE(matchesQuoted(pair.j0, c.j0));
  EXPECT_TRUE(matchesQuoted(pair.j1, c.j1));
  // m * r is all that counts.
  const BesselPair swapped = besselJ0J1(c.x / 4.0, 4.0);
  EXPECT_EQ(swapped.j0, pair.j0);
  EXPECT_EQ(swapped.j1, pair.j1);

  std::array<double, maxLoadedAreas> radii{};
  std::array<double, maxLoadedAreas> out{};
  radii[0] = c.x;
  besselJ1Array(1, 1.0, radii, out);
  // The array forms the asymptotic amplitude and phase slightly differently.
  EXPECT_NEAR(out[0], pair.j1, 1e-15);
  EXPECT_TRUE(matchesQuoted(out[0], c.j1));
}

INSTANTIATE_TEST_SUITE_P(AcrossTheRange, BesselRoutineValues,
                         ::testing::Values(RoutineCase{1.0, "0.765198", "0.440051"},
                                           RoutineCase{16.0, "-0.174900", "0.090399"},
                                           RoutineCase{justAbove16, "-0.175683", "0.094467"},
                                           RoutineCase{20.0, "0.166656", "0.063692"}));

// The series against tabulated values (Abramowitz and Stegun, Table 9.1),
// to five decimals: the truncation at the 1e-5 term costs about 1e-6.
struct TableCase {
  double x;
  const char* j0;
  const char* j1;
};

void PrintTo(const TableCase& c, std::ostream* os) {
  *os << "x = " << c.x;
}

class BesselSeriesAgainstTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(BesselSeriesAgainstTables, AgreesToFiveDecimals) {
  const TableCase c = GetParam();
  const BesselPair pair = besselJ0J1(1.0, c.x);
  EXPECT_TRUE(matchesQuoted(pair.j0, c.j0));
  EXPECT_TRUE(matchesQuoted(pair.j1, c.j1));
}

INSTANTIATE_TEST_SUITE_P(SeriesRange, BesselSeriesAgainstTables,
                         ::testing::Values(TableCase{0.5, "0.93847", "0.24227"},
                                           TableCase{2.5, "-0.04838", "0.49709"},
                                           TableCase{5.0, "-0.17760", "-0.32758"},
                                           TableCase{10.0, "-0.24594", "0.04347"},
                                           TableCase{15.0, "-0.01422", "0.20510"}));

TEST(BesselSeries, TermCountsAtOneAndAtTheThreshold) {
  EXPECT_EQ(besselJ0Series(1.0).terms, 4);
  EXPECT_EQ(besselJ1Series(1.0).terms, 4);
  EXPECT_EQ(besselJ0Series(16.0).terms, 25);
  EXPECT_EQ(besselJ1Series(16.0).terms, 24);
}

TEST(BesselJ0J1, ThresholdSixteenTakesTheSeriesAndTheResultsJump) {
  const BesselPair at16 = besselJ0J1(16.0, 1.0);
  EXPECT_EQ(at16.j0, besselJ0Series(16.0).value);
  EXPECT_EQ(at16.j1, besselJ1Series(16.0).value);
  const BesselPair above = besselJ0J1(justAbove16, 1.0);
  EXPECT_GT(above.j1 - at16.j1, 0.004);
  EXPECT_LT(above.j1 - at16.j1, 0.0041);
}

TEST(BesselJ0J1, ZeroDistanceOrZeroParameterGivesOneAndZero) {
  for (double m : {0.0, 1.0, 17.0, 1.0e300}) {
    const BesselPair pair = besselJ0J1(m, 0.0);
    EXPECT_EQ(pair.j0, 1.0) << m;
    EXPECT_EQ(pair.j1, 0.0) << m;
  }
  const BesselPair atZeroM = besselJ0J1(0.0, 2.5);
  EXPECT_EQ(atZeroM.j0, 1.0);
  EXPECT_EQ(atZeroM.j1, 0.0);
}

TEST(BesselJ0J1, ArgumentsOutsideTheDomainEndTheSeries) {
  // Not reachable from the analysis, but no argument may keep a series
  // running: the first term that is not finite ends it.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // -inf takes the series (it is not above 16): the first term is -(h/1)^2
  // = -inf, and J1 = x * (1 + t1) / 2 with t1 = -inf turns positive.
  EXPECT_EQ(besselJ0Series(-inf).terms, 1);
  EXPECT_EQ(besselJ1Series(-inf).terms, 1);
  const BesselPair atMinusInf = besselJ0J1(-inf, 1.0);
  EXPECT_EQ(atMinusInf.j0, -inf);
  EXPECT_EQ(atMinusInf.j1, inf);
  EXPECT_EQ(besselJ0Series(nan).terms, 1);
  EXPECT_EQ(besselJ1Series(nan).terms, 1);
  const BesselPair atNan = besselJ0J1(nan, 1.0);
  EXPECT_TRUE(std::isnan(atNan.j0));
  EXPECT_TRUE(std::isnan(atNan.j1));
}

TEST(BesselJ1Array, WritesExactlyTheFirstCountEntries) {
  constexpr double untouched = -7.0;
  std::array<double, maxLoadedAreas> radii{};
  radii.fill(1.0);
  radii[0] = 0.5;
  radii[1] = 2.0;
  radii[2] = 30.0;
  std::array<double, maxLoadedAreas> out{};

  for (std::int32_t count : {0, -3}) {
    out.fill(untouched);
    besselJ1Array(count, 1.0, radii, out);
    for (double v : out) EXPECT_EQ(v, untouched) << count;
  }

  out.fill(untouched);
  besselJ1Array(3, 1.0, radii, out);
  EXPECT_EQ(out[0], besselJ0J1(1.0, 0.5).j1);
  EXPECT_EQ(out[1], besselJ0J1(1.0, 2.0).j1);
  EXPECT_NEAR(out[2], besselJ0J1(1.0, 30.0).j1, 1e-15);
  for (std::size_t j = 3; j < out.size(); ++j) EXPECT_EQ(out[j], untouched) << j;

  // A count beyond the table's capacity fills the table and no more.
  out.fill(untouched);
  besselJ1Array(maxLoadedAreas + 5, 1.0, radii, out);
  EXPECT_EQ(out[maxLoadedAreas - 1], besselJ0J1(1.0, 1.0).j1);
}

}  // namespace
}  // namespace korvan
