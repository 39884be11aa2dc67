// The closed-form surface response of the half-space of layer 1: the
// surface tractions, the classical deflections, and the rim as the mean of
// its two sides.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "analysis/transform/half_space.hpp"
#include "tests/analysis/transform/half_space_fixture.hpp"

namespace korvan {
namespace {

using testing::addLoad;
using testing::addPosition;
using testing::halfSpaceProblem;

ResponseComponents sentinelRow() {
  return {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0};
}

// Two overlapping loads: 80 psi on radius 1 at the origin and 60 psi on
// radius 0.5 at (1.25, 0), with positions inside, on the rims and outside.
// Binary-exact coordinates put the rim positions exactly at R = a.
struct CoverCase {
  const char* where;
  double x, y;
  double sigmaZ;  // the pressures covering the point, half on a rim
};

void PrintTo(const CoverCase& c, std::ostream* os) {
  *os << c.where;
}

class SurfaceTractions : public ::testing::TestWithParam<CoverCase> {};

TEST_P(SurfaceTractions, NormalStressIsTheCoveringPressureAndShearIsZero) {
  const CoverCase c = GetParam();
  NormalisedProblem problem = halfSpaceProblem(0.35, 1000.0);
  addLoad(problem, 80.0, 1.0, 0.0, 0.0);
  addLoad(problem, 60.0, 0.5, 1.25, 0.0);
  addPosition(problem, 1, c.x, c.y, 0.0);
  ResponseTable table{};
  table.rows[0] = sentinelRow();  // integrated values that the tractions replace
  addSurfaceHalfSpaceResponse(problem, table);
  EXPECT_EQ(table.rows[0][normalStressZ], c.sigmaZ);
  EXPECT_EQ(table.rows[0][shearStressXZ], 0.0);
  EXPECT_EQ(table.rows[0][shearStressYZ], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Positions, SurfaceTractions,
                         ::testing::Values(CoverCase{"centre of the first", 0.0, 0.0, 80.0},
                                           CoverCase{"rim of the first, inside the second", 1.0,
                                                     0.0, 40.0 + 60.0},
                                           CoverCase{"rim of the first only", 0.0, -1.0, 40.0},
                                           CoverCase{"inside both", 0.875, 0.0, 80.0 + 60.0},
                                           CoverCase{"rim of the second only", 1.75, 0.0, 30.0},
                                           CoverCase{"outside both", 4.0, 3.0, 0.0}));

TEST(SurfaceHalfSpace, FinishesTheIntegratedCorrectionsWithLayerOnesFactor) {
  NormalisedProblem problem = halfSpaceProblem(0.3, 1000.0);
  addPosition(problem, 1, 0.4, 0.2, 0.0);
  ResponseTable table{};
  table.rows[0] = sentinelRow();
  addSurfaceHalfSpaceResponse(problem, table);
  const double factor = 4.0 * (1.0 - 0.3 * 0.3) / 1000.0;  // 4 (1 - nu^2) / E = 0.00364
  const ResponseComponents& row = table.rows[0];
  EXPECT_DOUBLE_EQ(row[verticalDisplacement], factor * 1.0);
  EXPECT_DOUBLE_EQ(row[displacementX], -factor * 2.0);
  EXPECT_DOUBLE_EQ(row[displacementY], -factor * 3.0);
  EXPECT_EQ(row[normalStressX], 4.0);
  EXPECT_EQ(row[normalStressY], 5.0);
  EXPECT_EQ(row[shearStressXY], 9.0);
  EXPECT_EQ(row[normalStressZ], 0.0);
  EXPECT_EQ(row[shearStressYZ], 0.0);
  EXPECT_EQ(row[shearStressXZ], 0.0);
}

TEST(SurfaceHalfSpace, LeavesPositionsBelowTheSurfaceAlone) {
  NormalisedProblem problem = halfSpaceProblem(0.3, 1000.0);
  addLoad(problem, 80.0, 1.0, 0.0, 0.0);
  addPosition(problem, 1, 0.0, 0.0, 0.25);
  addPosition(problem, 2, 0.0, 0.0, -0.25);
  ResponseTable table{};
  table.rows[0] = sentinelRow();
  table.rows[1] = sentinelRow();
  addSurfaceHalfSpaceResponse(problem, table);
  EXPECT_EQ(table.rows[0], sentinelRow());
  EXPECT_EQ(table.rows[1], sentinelRow());
}

// Classical surface deflections of a uniform pressure p on a circle of
// radius a: 2 p a (1 - nu^2) / E at the centre, 4 p a (1 - nu^2) / (pi E) on
// the rim, about p a^2 (1 - nu^2) / (E R) far away. The entry is the
// negative of the downward displacement.
TEST(SurfaceHalfSpace, ClassicalDeflections) {
  const double p = 80.0, a = 2.0, nu = 0.25, E = 5000.0;
  const double f = 1.0 - nu * nu;
  NormalisedProblem problem = halfSpaceProblem(nu, E);
  addLoad(problem, p, a, 0.0, 0.0);
  addPosition(problem, 1, 0.0, 0.0, 0.0);
  addPosition(problem, 1, 0.0, 2.0, 0.0);
  addPosition(problem, 1, 300.0, 400.0, 0.0);
  ResponseTable table{};
  addSurfaceHalfSpaceResponse(problem, table);

  const ResponseComponents& centre = table.rows[0];
  EXPECT_DOUBLE_EQ(centre[verticalDisplacement], -2.0 * p * a * f / E);
  EXPECT_EQ(centre[displacementX], 0.0);
  EXPECT_EQ(centre[displacementY], 0.0);
  EXPECT_DOUBLE_EQ(centre[normalStressX], (1.0 + 2.0 * nu) * p / 2.0);
  EXPECT_DOUBLE_EQ(centre[normalStressY], (1.0 + 2.0 * nu) * p / 2.0);
  EXPECT_EQ(centre[shearStressXY], 0.0);

  EXPECT_NEAR(table.rows[1][verticalDisplacement], -4.0 * p * a * f / (std::numbers::pi * E),
              1e-6 * p * a / E);
  EXPECT_NEAR(table.rows[2][verticalDisplacement], -p * a * a * f / (E * 500.0),
              1e-5 * p * a * a / (E * 500.0));
}

// The horizontal components follow the direction from the load centre: with
// p = 80, a = 2, nu = 0.25, E = 5000, a point at (0.6, 0.8) inside and one at
// (3, 4) outside, by hand. Inside the radial entry is
// p (1 - 2 nu)(1 + nu) R / (2 E) = 0.005; outside it is
// p a^2 (1 - 2 nu)(1 + nu) / (2 E R) = 0.004, and H = -p a^2 (1 - 2 nu) / (2 R^2)
// = -3.2 with cos 2theta = -0.28, sin 2theta = 0.96.
TEST(SurfaceHalfSpace, HorizontalComponentsFollowTheDirectionFromTheCentre) {
  NormalisedProblem problem = halfSpaceProblem(0.25, 5000.0);
  addLoad(problem, 80.0, 2.0, 0.0, 0.0);
  addPosition(problem, 1, 0.6, 0.8, 0.0);
  addPosition(problem, 1, 3.0, 4.0, 0.0);
  ResponseTable table{};
  addSurfaceHalfSpaceResponse(problem, table);
  const ResponseComponents& inside = table.rows[0];
  EXPECT_NEAR(inside[displacementX], 0.003, 1e-15);
  EXPECT_NEAR(inside[displacementY], 0.004, 1e-15);
  EXPECT_DOUBLE_EQ(inside[normalStressX], 60.0);
  EXPECT_DOUBLE_EQ(inside[normalStressY], 60.0);
  EXPECT_EQ(inside[shearStressXY], 0.0);
  const ResponseComponents& outside = table.rows[1];
  EXPECT_NEAR(outside[displacementX], 0.0024, 1e-15);
  EXPECT_NEAR(outside[displacementY], 0.0032, 1e-15);
  EXPECT_NEAR(outside[normalStressX], 0.896, 1e-12);
  EXPECT_NEAR(outside[normalStressY], -0.896, 1e-12);
  EXPECT_NEAR(outside[shearStressXY], -3.072, 1e-12);
  EXPECT_EQ(outside[normalStressZ], 0.0);
}

// On the rim (R = a exactly) every component is the mean of its values just
// inside and just outside the load; the deflection and the radial
// displacement are continuous across it.
class SurfaceRim : public ::testing::TestWithParam<double> {};

TEST_P(SurfaceRim, IsTheMeanOfBothSides) {
  const double angle = GetParam();
  const double p = 100.0, a = 5.0, nu = 0.3, E = 2000.0;
  NormalisedProblem problem = halfSpaceProblem(nu, E);
  addLoad(problem, p, a, 0.0, 0.0);
  // 3-4-5 triangles keep R exactly 5 on the rim.
  const double x = std::round(a * std::cos(angle));
  const double y = std::round(a * std::sin(angle));
  ASSERT_EQ(std::sqrt(x * x + y * y), a);
  for (double scale : {1.0, 1.0 - 1e-9, 1.0 + 1e-9})
    addPosition(problem, 1, scale * x, scale * y, 0.0);
  ResponseTable table{};
  addSurfaceHalfSpaceResponse(problem, table);
  const ResponseComponents& rim = table.rows[0];
  const ResponseComponents& inside = table.rows[1];
  const ResponseComponents& outside = table.rows[2];

  for (int c : {normalStressX, normalStressY, normalStressZ, shearStressXY}) {
    EXPECT_NEAR(rim[c], (inside[c] + outside[c]) / 2.0, 1e-6 * p) << "component " << c;
  }
  const double displacementScale = p * a / E;
  for (int c : {displacementX, displacementY}) {
    EXPECT_NEAR(rim[c], inside[c], 1e-8 * displacementScale) << "component " << c;
    EXPECT_NEAR(rim[c], outside[c], 1e-8 * displacementScale) << "component " << c;
  }
  // The truncated series leave about 2e-3 of the deflection near x = 1.
  const double deflection = std::abs(rim[verticalDisplacement]);
  EXPECT_NEAR(rim[verticalDisplacement], inside[verticalDisplacement], 3e-3 * deflection);
  EXPECT_NEAR(rim[verticalDisplacement], outside[verticalDisplacement], 3e-3 * deflection);
}

// Angles of the points (5, 0), (3, 4), (-4, 3), (-3, -4), (0, -5).
INSTANTIATE_TEST_SUITE_P(AroundTheRim, SurfaceRim,
                         ::testing::Values(0.0, std::atan2(4.0, 3.0), std::atan2(3.0, -4.0),
                                           std::atan2(-4.0, -3.0), -std::numbers::pi / 2.0));

}  // namespace
}  // namespace korvan
