/*
 * Problems are scaled by the thickness of their top layer, and the scaled result is compared with
 * values worked out by hand. The problems go through normaliseProblem, either directly or by way
 * of asNormalised, which sets the top thickness to 1 and so keeps the lengths as given. The
 * helpers that read a scaled problem (largest distance, smallest modulus, pair geometry, counts)
 * are then called on it. Comparisons are exact except in the pair geometry, which allows for
 * rounding in the last places.
 */
#include "analysis/problem/normalisation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan {
namespace {

using testing::addLoad;
using testing::addPosition;

// The loads and positions have lengths that divide by the top thickness of 3 without rounding:
// radius 6 becomes 2, x = 27 becomes 9 and 13.5 becomes 4.5. That is what lets the tests below use
// EXPECT_EQ; a new length should keep to this.
Problem threeByTwo() {
  Problem p = testing::layeredProblem({5e5, 5e4, 2e4, 1.5e4, 1e4}, {.35, .4, .45, .45, .45});
  p.thickness = {3.0, 7.0, 11.0, 13.0};
  addLoad(p, 9000.0, 6.0, 0.0, 0.0);
  addLoad(p, 9000.0, 6.0, 27.0, 0.0);
  addPosition(p, 1, 0.0, 0.0, 0.0);
  addPosition(p, 2, 13.5, 6.0, 3.0);
  addPosition(p, 3, -3.0, 0.0, 15.0);
  return p;
}

TEST(NormaliseProblem, DepthsAreRunningSumsOverTheTopThickness) {
  const NormalisedProblem n = normaliseProblem(threeByTwo());
  EXPECT_EQ(n.lengthUnit, 3.0);
  const InterfaceDepths& lambda = n.interfaceDepth;
  EXPECT_EQ(lambda[0], 1.0);
  EXPECT_EQ(lambda[1], 10.0 / 3.0);
  EXPECT_EQ(lambda[2], (10.0 + 11.0) / 3.0);
  EXPECT_EQ(lambda[3], (21.0 + 13.0) / 3.0);
}

// The match must be exact to the last bit. Dividing a thickness by itself gives exactly 1, while
// multiplying it by a rounded reciprocal need not, hence values such as 7.3 and 1/3.
TEST(NormaliseProblem, TopLayerDepthIsExactlyOneForAnyThickness) {
  for (const double t : {0.1, 1.0 / 3.0, 4.0, 7.3, 1e-7, 123456.789}) {
    Problem p = threeByTwo();
    p.thickness[0] = t;
    EXPECT_EQ(normaliseProblem(p).interfaceDepth[0], 1.0) << t;
  }
}

TEST(NormaliseProblem, ScalesOnlyTheGivenLoadsAndPositionsAndLeavesTheRest) {
  Problem p = threeByTwo();
  // Two loads are given, so index 2 is the first unused one; likewise index 3 for the three
  // positions. Both values must come back undivided.
  p.radius[2] = 5.0;  // beyond the count
  p.positionZ[3] = 9.0;
  const Problem given = p;
  const NormalisedProblem n = normaliseProblem(p);
  EXPECT_EQ(n.radius[0], 2.0);
  EXPECT_EQ(n.x[1], 9.0);
  EXPECT_EQ(n.positionX[1], 4.5);
  EXPECT_EQ(n.positionY[1], 2.0);
  EXPECT_EQ(n.positionZ[2], 5.0);
  EXPECT_EQ(n.radius[2], 5.0);
  EXPECT_EQ(n.positionZ[3], 9.0);
  EXPECT_EQ(n.pressure[0], given.pressure[0]);
  EXPECT_EQ(n.modulus, given.modulus);
  EXPECT_EQ(n.poissonRatio, given.poissonRatio);
  EXPECT_EQ(n.slip, given.slip);
  EXPECT_EQ(n.positionLayer, given.positionLayer);
  EXPECT_EQ(n.loadedAreaCount, 2);
  EXPECT_EQ(n.positionCount, 3);
}

TEST(MaxHorizontalDistance, IsTheWidestLoadPositionPair) {
  // Position 3 at x = -1 to the load at x = 9 (normalised).
  EXPECT_EQ(maxHorizontalDistance(normaliseProblem(threeByTwo())), 10.0);
}

// The distance is zero in three situations: no loads or positions, a load without positions, and
// positions straight below the load centre. The last two positions differ only in z, so depth must
// not count.
TEST(MaxHorizontalDistance, IsZeroOnTheAxisAndWithoutPairs) {
  Problem p = testing::layeredProblem({1, 1, 1, 1, 1}, {0, 0, 0, 0, 0});
  EXPECT_EQ(maxHorizontalDistance(normaliseProblem(p)), 0.0);
  addLoad(p, 100.0, 1.0, 2.0, 3.0);
  EXPECT_EQ(maxHorizontalDistance(normaliseProblem(p)), 0.0);
  addPosition(p, 1, 2.0, 3.0, 0.0);
  addPosition(p, 2, 2.0, 3.0, 5.0);
  EXPECT_EQ(maxHorizontalDistance(normaliseProblem(p)), 0.0);
}

// The smallest value stands last, in the middle and first in turn, so a search that misses either
// end fails.
TEST(MinModulus, TakesTheSmallestOfTheFiveLayers) {
  EXPECT_EQ(minModulus(normaliseProblem(testing::layeredProblem({5, 4, 3, 2, 1}, {}))), 1.0);
  EXPECT_EQ(minModulus(normaliseProblem(testing::layeredProblem({5, 4, 0.5, 2, 1}, {}))), 0.5);
  EXPECT_EQ(minModulus(normaliseProblem(testing::layeredProblem({0.1, 4, 3, 2, 1}, {}))), 0.1);
}

struct AngleCase {
  const char* name;
  double positionX, positionY;
  double distance, angle;
};
// GoogleTest finds this by the argument's type and prints the name; without it a failure would
// show the raw bytes of the case.
void PrintTo(const AngleCase& c, std::ostream* os) {
  *os << c.name;
}

class PairGeometryTest : public ::testing::TestWithParam<AngleCase> {};

// Load centre at (1, 2); the angle points from the centre to the position.
TEST_P(PairGeometryTest, DistanceAndDirectionFromTheLoadCentre) {
  const AngleCase c = GetParam();
  Problem p = testing::layeredProblem({1, 1, 1, 1, 1}, {});
  addLoad(p, 100.0, 1.0, 1.0, 2.0);
  addPosition(p, 1, c.positionX, c.positionY, 0.0);
  const PairGeometry g = pairGeometry(testing::asNormalised(p), 0, 0);
  EXPECT_DOUBLE_EQ(g.distance, c.distance);
  EXPECT_DOUBLE_EQ(g.angle, c.angle);
}

// The angles are in radians. MinusX expects +pi, not -pi, which is the same direction but would
// fail the comparison.
const double pi = std::acos(-1.0);
INSTANTIATE_TEST_SUITE_P(Axes, PairGeometryTest,
                         ::testing::Values(AngleCase{"OnTheAxis", 1.0, 2.0, 0.0, 0.0},
                                           AngleCase{"PlusX", 4.0, 2.0, 3.0, 0.0},
                                           AngleCase{"PlusY", 1.0, 5.0, 3.0, pi / 2},
                                           AngleCase{"MinusX", -2.0, 2.0, 3.0, pi},
                                           AngleCase{"MinusY", 1.0, -1.0, 3.0, -pi / 2},
                                           AngleCase{"ThreeFourFive", 4.0, 6.0, 5.0,
                                                     std::atan2(4.0, 3.0)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Counts, AreClampedToTheArrays) {
  Problem p;
  p.loadedAreaCount = 25;
  p.positionCount = -3;
  EXPECT_EQ(loadedAreasOf(p), maxLoadedAreas);
  EXPECT_EQ(positionsOf(p), 0);
  p.positionCount = 99;
  EXPECT_EQ(positionsOf(p), maxPositions);
  // The counts are still out of range when the problem is normalised, so scaling must cope with
  // them as well.
  const NormalisedProblem n = testing::asNormalised(p);
  EXPECT_EQ(loadedAreasOf(n), maxLoadedAreas);
  EXPECT_EQ(positionsOf(n), maxPositions);
}

}  // namespace
}  // namespace korvan
