// The half-space response inside layer 1 below the surface: closed forms on
// a load's axis, the Simpson integration over the circle elsewhere, checked
// against the worked example, the classical axial stress and an independent
// summation of point-load solutions.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "analysis/transform/half_space.hpp"
#include "tests/analysis/transform/half_space_fixture.hpp"
#include "tests/analysis/transform/half_space_kernels.hpp"
#include "tests/analysis/transform/point_load_reference.hpp"
#include "tests/analysis/transform/quoted_value.hpp"

namespace korvan {
namespace {

using testing::addLoad;
using testing::addPosition;
using testing::halfSpaceProblem;
using testing::matchesQuoted;

// The worked example: p = 100 on a = 1, nu = 0.35, E = 1000, depth 0.5.
constexpr double exampleP = 100.0, exampleA = 1.0, exampleNu = 0.35, exampleE = 1000.0;

// The additions of one load at the origin to a position at (x, y, z).
ResponseComponents singleLoadResponse(double x, double y, double z, double p = exampleP,
                                      double a = exampleA) {
  NormalisedProblem problem = halfSpaceProblem(exampleNu, exampleE);
  addLoad(problem, p, a, 0.0, 0.0);
  addPosition(problem, 1, x, y, z);
  ResponseTable table{};
  addBuriedHalfSpaceResponse(problem, table);
  return table.rows[0];
}

TEST(BuriedHalfSpace, WorkedExampleOnAndNearTheAxisAndAtTwoRadii) {
  EXPECT_TRUE(matchesQuoted(singleLoadResponse(0.0, 0.0, 0.5)[normalStressZ], "91.0557"));
  EXPECT_TRUE(matchesQuoted(singleLoadResponse(1e-6, 0.0, 0.5)[normalStressZ], "91.0554"));
  const ResponseComponents atTwo = singleLoadResponse(2.0, 0.0, 0.5);
  EXPECT_TRUE(matchesQuoted(atTwo[normalStressZ], "1.047"));
  EXPECT_TRUE(matchesQuoted(atTwo[shearStressXZ], "3.033"));
  EXPECT_TRUE(matchesQuoted(atTwo[verticalDisplacement], "-0.04614"));
  EXPECT_TRUE(matchesQuoted(atTwo[displacementX], "-0.00077"));
}

// On the axis sigma_z = p (1 - z^3 / (a^2 + z^2)^(3/2)): exactly the closed
// form at R = 0, and to the accuracy of the 500-panel rule just off it.
class BuriedAxialStress : public ::testing::TestWithParam<double> {};

TEST_P(BuriedAxialStress, MatchesTheClassicalFormula) {
  const double z = GetParam();
  const double a = exampleA;
  const double expected = exampleP * (1.0 - z * z * z / std::pow(a * a + z * z, 1.5));
  EXPECT_NEAR(singleLoadResponse(0.0, 0.0, z)[normalStressZ], expected, 1e-12 * exampleP);
  EXPECT_NEAR(singleLoadResponse(1e-6, 0.0, z)[normalStressZ], expected, 2e-5 * exampleP);
}

INSTANTIATE_TEST_SUITE_P(Depths, BuriedAxialStress, ::testing::Values(0.05, 0.5, 1.0, 2.5, 8.0));

// Off the axis against the point-load solution summed over the circle
// (point_load_reference.hpp). Tolerances: 3e-5 p for stresses, 2e-4 p a / E
// for displacements, well inside what a wrong kernel or sign would give.
struct ReferencePoint {
  double x, y, z;
};

void PrintTo(const ReferencePoint& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ")";
}

class BuriedAgainstPointLoads : public ::testing::TestWithParam<ReferencePoint> {};

TEST_P(BuriedAgainstPointLoads, AllNineComponents) {
  const ReferencePoint q = GetParam();
  const ResponseComponents row = singleLoadResponse(q.x, q.y, q.z);
  const ResponseComponents reference =
      testing::uniformCircleResponse(exampleP, exampleA, exampleNu, exampleE, q.x, q.y, q.z);
  for (int c = 0; c < responseComponentCount; ++c) {
    const bool displacement = c <= displacementY;
    const double tolerance = displacement ? 2e-4 * exampleP * exampleA / exampleE : 3e-5 * exampleP;
    EXPECT_NEAR(row[c], reference[c], tolerance) << "component " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, BuriedAgainstPointLoads,
    ::testing::Values(ReferencePoint{2.0, 0.0, 0.5}, ReferencePoint{0.3, 0.2, 0.5},
                      ReferencePoint{0.5, 0.0, 0.05}, ReferencePoint{0.6, 0.8, 1.0},
                      ReferencePoint{-1.2, 0.9, 1.5}, ReferencePoint{0.0, -4.0, 0.2},
                      ReferencePoint{30.0, 40.0, 2.0}));

// The off-axis integration joins the closed forms as R tends to 0.
class BuriedNearTheAxis : public ::testing::TestWithParam<double> {};

TEST_P(BuriedNearTheAxis, ApproachesTheAxialValues) {
  const double R = GetParam();
  const ResponseComponents axis = singleLoadResponse(0.0, 0.0, 0.5);
  const ResponseComponents near = singleLoadResponse(R * 0.6, R * 0.8, 0.5);
  for (int c = 0; c < responseComponentCount; ++c) {
    const bool displacement = c <= displacementY;
    const double tolerance = displacement ? 2e-4 * exampleP * exampleA / exampleE : 2e-5 * exampleP;
    EXPECT_NEAR(near[c], axis[c], tolerance) << "component " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, BuriedNearTheAxis, ::testing::Values(1e-5, 1e-7, 1e-9));

TEST(BuriedHalfSpace, OnTheAxisNothingHorizontalIsAdded) {
  const ResponseComponents row = singleLoadResponse(0.0, 0.0, 0.7);
  EXPECT_EQ(row[displacementX], 0.0);
  EXPECT_EQ(row[displacementY], 0.0);
  EXPECT_EQ(row[shearStressXZ], 0.0);
  EXPECT_EQ(row[shearStressYZ], 0.0);
  EXPECT_EQ(row[shearStressXY], 0.0);
  EXPECT_EQ(row[normalStressX], row[normalStressY]);
}

// Each load starts from nothing: two loads, one of them on the axis, add what
// each adds alone.
TEST(BuriedHalfSpace, LoadsSuperpose) {
  NormalisedProblem problem = halfSpaceProblem(exampleNu, exampleE);
  addLoad(problem, 70.0, 0.8, 1.5, -0.5);
  addLoad(problem, 100.0, 1.0, 0.0, 0.0);
  addPosition(problem, 1, 0.0, 0.0, 0.6);
  ResponseTable both{};
  addBuriedHalfSpaceResponse(problem, both);

  const ResponseComponents first = singleLoadResponse(-1.5, 0.5, 0.6, 70.0, 0.8);
  const ResponseComponents second = singleLoadResponse(0.0, 0.0, 0.6, 100.0, 1.0);
  for (int c = 0; c < responseComponentCount; ++c) {
    EXPECT_NEAR(both.rows[0][c], first[c] + second[c], 1e-12 * (1.0 + std::abs(first[c])))
        << "component " << c;
  }
}

TEST(BuriedHalfSpace, AppliesLayerOnesFactorToTheIntegratedCorrections) {
  NormalisedProblem problem = halfSpaceProblem(0.25, 4000.0);
  addPosition(problem, 1, 1.0, 2.0, 0.4);
  ResponseTable table{};
  table.rows[0] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0};
  addBuriedHalfSpaceResponse(problem, table);
  const double factor = 1.25 / 4000.0;  // (1 + nu) / E
  EXPECT_DOUBLE_EQ(table.rows[0][verticalDisplacement], factor * 1.0);
  EXPECT_DOUBLE_EQ(table.rows[0][displacementX], -factor * 2.0);
  EXPECT_DOUBLE_EQ(table.rows[0][displacementY], -factor * 3.0);
  for (int c = normalStressX; c < responseComponentCount; ++c) EXPECT_EQ(table.rows[0][c], c + 1.0);
}

TEST(BuriedHalfSpace, LeavesSurfaceAndDeeperLayerPositionsAlone) {
  NormalisedProblem problem = halfSpaceProblem(exampleNu, exampleE);
  addLoad(problem, exampleP, exampleA, 0.0, 0.0);
  addPosition(problem, 1, 0.5, 0.0, 0.0);
  addPosition(problem, 2, 0.5, 0.0, 1.5);
  addPosition(problem, 5, 0.0, 0.0, 9.0);
  const ResponseComponents sentinel{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0};
  ResponseTable table{};
  for (int i = 0; i < problem.positionCount; ++i) table.rows[i] = sentinel;
  addBuriedHalfSpaceResponse(problem, table);
  for (int i = 0; i < problem.positionCount; ++i) EXPECT_EQ(table.rows[i], sentinel) << i;
}

// A circle of radius 0 has a zero Simpson step; the integration must still
// end, and a load without area adds nothing.
TEST(BuriedHalfSpace, ZeroRadiusEndsAndAddsNothing) {
  const ResponseComponents row = singleLoadResponse(1.0, 0.0, 0.5, exampleP, 0.0);
  for (int c = 0; c < responseComponentCount; ++c) EXPECT_EQ(row[c], 0.0) << "component " << c;
}

// The kernels at one point by hand: z = 1, a = 1, R = 1, x = 0 gives
// q = 1, S1 = 2, S2 = 3; phi = pi/2 gives sin^2 = 1 and rho^2 = 2.
struct KernelCase {
  const char* name;
  double (*kernel)(double, double, double, double);
  double v;
  const char* value;
};

void PrintTo(const KernelCase& k, std::ostream* os) {
  *os << k.name;
}

class HalfSpaceKernels : public ::testing::TestWithParam<KernelCase> {};

TEST_P(HalfSpaceKernels, HandComputedValue) {
  const KernelCase k = GetParam();
  EXPECT_TRUE(matchesQuoted(k.kernel(k.v, 1.0, 1.0, 1.0), k.value));
}

INSTANTIATE_TEST_SUITE_P(
    AtOnePoint, HalfSpaceKernels,
    ::testing::Values(
        // 2 / (2 sqrt 3)
        KernelCase{"kernel1", testing::halfSpaceKernel1, 0.0, "0.577350"},
        // 2 / sqrt 27 - 2 (1/3 + 1) / (2 sqrt 3)
        KernelCase{"kernel2", testing::halfSpaceKernel2, 0.0, "-0.384900"},
        // (1 - 1/sqrt 3) / 2
        KernelCase{"kernel3", testing::halfSpaceKernel3, std::acos(0.0), "0.211325"},
        // 1 / sqrt 27
        KernelCase{"kernel4", testing::halfSpaceKernel4, std::acos(0.0), "0.192450"},
        // 1 / sqrt 243
        KernelCase{"kernel5", testing::halfSpaceKernel5, std::acos(0.0), "0.064150"},
        // ln((1 + sqrt 3) / (sqrt 3 - 1))
        KernelCase{"kernel6", testing::halfSpaceKernel6, 0.0, "1.316958"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan
