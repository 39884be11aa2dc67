#include "analysis/stepping/fixed_stepping.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "tests/analysis/problem/problem_fixtures.hpp"
#include "tests/analysis/stepping/analysis_configurations.hpp"

namespace korvan {
namespace {

using testing::addLoad;
using testing::addPosition;

// The stresses print to 0.1 psi and the displacements to 0.001 mil.
constexpr double halfPrintedStress = 0.05;
constexpr double printedMil = 1.0e-6;  // in

Problem fourLayerPavement(std::array<double, 3> slip) {
  Problem p =
      testing::layeredProblem({500000, 50000, 20000, 15000, 10000}, {.35, .40, .45, .45, .45});
  p.slip = slip;
  return p;
}

double verticalDeflection(const ResponseRow& row) {
  return -row.displacement[2];
}

// A homogeneous half-space (all five layers alike) under one circular load
// against the classical closed forms on the load's axis, at depth z:
//   sigma_z = p (1 - z^3 / s^3),
//   sigma_r = p/2 ((1 + 2 nu) - 2 (1 + nu) z / s + z^3 / s^3),
//   w = p (1 + nu) a / E (a / s + (1 - 2 nu) (s - z) / a), s = sqrt(a^2 + z^2);
// at the surface w = 2 p a (1 - nu^2) / E.
// The step in m follows the top layer's thickness and the load radius, not
// the depth; many top-layer thicknesses down the deflection integrand varies
// faster than that step resolves, so the deep rows take a thick top layer.
struct HalfSpaceCase {
  const char* name;
  int layer;
  double z;
  std::array<double, 4> thickness{4.0, 12.0, 10.0, 20.0};
};
void PrintTo(const HalfSpaceCase& c, std::ostream* os) {
  *os << c.name;
}

class HomogeneousHalfSpaceTest : public ::testing::TestWithParam<HalfSpaceCase> {};

TEST_P(HomogeneousHalfSpaceTest, OnTheLoadAxisMatchesTheClassicalSolution) {
  const HalfSpaceCase c = GetParam();
  const double E = 30000.0, nu = 0.35, a = 6.0;
  Problem problem = testing::layeredProblem({E, E, E, E, E}, {nu, nu, nu, nu, nu});
  problem.thickness = c.thickness;
  addLoad(problem, 12000.0, a, 5.0, -2.0);
  addPosition(problem, c.layer, 5.0, -2.0, c.z);
  const SteppingResults problemSolved = analyseProblem(problem);
  ASSERT_EQ(problemSolved.refusal, std::nullopt);

  const double p = problem.pressure[0];
  const double z = c.z;
  const double s = std::sqrt(a * a + z * z);
  const double ratio = z * z * z / (s * s * s);
  const ResponseRow& row = problemSolved.rows[0];
  EXPECT_NEAR(row.normalStress[2], p * (1.0 - ratio), halfPrintedStress);
  const double radial = p / 2.0 * ((1.0 + 2.0 * nu) - 2.0 * (1.0 + nu) * z / s + ratio);
  EXPECT_NEAR(row.normalStress[0], radial, halfPrintedStress);
  EXPECT_NEAR(row.normalStress[1], radial, halfPrintedStress);
  const double w = p * (1.0 + nu) * a / E * (a / s + (1.0 - 2.0 * nu) * (s - z) / a);
  EXPECT_NEAR(verticalDeflection(row), w, 2.0 * printedMil);
  if (z == 0.0) {
    EXPECT_NEAR(verticalDeflection(row), 2.0 * p * a * (1.0 - nu * nu) / E, 1e-12);
  }
  for (const double t : row.shearStress) EXPECT_NEAR(t, 0.0, 1e-9);
  EXPECT_NEAR(row.displacement[0], 0.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, HomogeneousHalfSpaceTest,
    ::testing::Values(HalfSpaceCase{"Surface", 1, 0.0}, HalfSpaceCase{"Layer1", 1, 2.0},
                      HalfSpaceCase{"Layer2Top", 2, 4.0}, HalfSpaceCase{"Layer2", 2, 8.0},
                      HalfSpaceCase{"Layer3", 3, 20.0}, HalfSpaceCase{"Layer4", 4, 30.0},
                      HalfSpaceCase{"Layer5Top", 5, 16.0, {4.0, 4.0, 4.0, 4.0}},
                      HalfSpaceCase{"Layer5", 5, 24.0, {4.0, 4.0, 4.0, 4.0}},
                      HalfSpaceCase{"Layer5UnderAThickTop", 5, 60.0, {30.0, 6.0, 5.0, 5.0}},
                      HalfSpaceCase{"Layer5Deep", 5, 150.0, {30.0, 6.0, 5.0, 5.0}}),
    [](const auto& info) { return std::string(info.param.name); });

// At an interface the normal stress, the shear stresses and the vertical
// displacement are continuous whatever the slip (full slip: the shear is 0
// on both faces). Each interface is computed once as the bottom of the
// layer above and once as the top of the layer below, on and off the load
// axes of a two-wheel load.
struct InterfaceCase {
  const char* name;
  std::array<double, 3> slip;
  double shearTolerance;          // psi; see the large-slip row
  double deflectionAtInterface1;  // in; see the full-slip row
};
void PrintTo(const InterfaceCase& c, std::ostream* os) {
  *os << c.name;
}

class InterfaceContinuityTest : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(InterfaceContinuityTest, StressesAndDeflectionAgreeOnBothFaces) {
  const InterfaceCase c = GetParam();
  Problem problem = fourLayerPavement(c.slip);
  addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
  addLoad(problem, 9000.0, 5.35, 14.0, 0.0);
  const std::array<double, 3> depth{4.0, 16.0, 26.0};
  for (int k = 0; k < 3; ++k) {
    for (const double x : {0.0, 7.0, 20.0}) {
      addPosition(problem, k + 1, x, 3.0, depth[k]);
      addPosition(problem, k + 2, x, 3.0, depth[k]);
    }
  }
  const SteppingResults problemSolved = analyseProblem(problem);
  ASSERT_EQ(problemSolved.refusal, std::nullopt);
  const bool fullSlip = c.slip[0] == 0.0;
  for (int i = 0; i < problem.positionCount; i += 2) {
    const ResponseRow& above = problemSolved.rows[i];
    const ResponseRow& below = problemSolved.rows[i + 1];
    const int interface = problem.positionLayer[i];
    SCOPED_TRACE("interface " + std::to_string(interface) + " at x " +
                 std::to_string(problem.positionX[i]));
    EXPECT_NEAR(above.normalStress[2], below.normalStress[2], 0.01);
    for (int t = 0; t < 2; ++t) {
      EXPECT_NEAR(above.shearStress[t], below.shearStress[t], c.shearTolerance);
      if (fullSlip && interface < 3) {
        EXPECT_NEAR(below.shearStress[t], 0.0, 0.005);
      }
    }
    const double tolerance = interface == 1 ? c.deflectionAtInterface1 : printedMil;
    EXPECT_NEAR(verticalDeflection(above), verticalDeflection(below), tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Slip, InterfaceContinuityTest,
    ::testing::Values(InterfaceCase{"Bonded", {1, 1, 1}, 0.01, printedMil},
                      InterfaceCase{"PartialSlip", {5, 1, 20}, 0.01, printedMil},
                      // Slip values this large make the layered system
                      // ill-conditioned: the shear agrees to printed
                      // precision only.
                      InterfaceCase{"LargeSlip", {1000, 1000, 1000}, halfPrintedStress, printedMil},
                      // The Simpson scheme weights its m = 0 end point with
                      // 3h/10 rather than h/3, and that point differs
                      // between the layer-1 correction and the layer-2
                      // integrand: the two faces of interface 1 then agree
                      // to about 0.01 mil only.
                      InterfaceCase{"FullSlip", {0, 0, 1}, 0.01, 10.0 * printedMil}),
    [](const auto& info) { return std::string(info.param.name); });

// Interface 4 lies over the semi-infinite layer and is always bonded: the
// vertical stress, both vertical shears and all three displacements are
// continuous, and so are the horizontal strains. The vertical strain jumps:
// with sigma_z and eps_x + eps_y shared, Hooke's law gives in each layer
//   eps_z = sigma_z (1 + nu)(1 - 2 nu) / ((1 - nu) E) - nu / (1 - nu) (eps_x + eps_y),
// which for nu = 0 on both sides is eps_z5 = eps_z4 E4 / E5.
struct SubgradeCase {
  const char* name;
  std::array<double, 5> modulus;
  std::array<double, 5> poissonRatio;
  std::array<double, 3> slip;
};
void PrintTo(const SubgradeCase& c, std::ostream* os) {
  *os << c.name;
}

class SubgradeInterfaceTest : public ::testing::TestWithParam<SubgradeCase> {};

double constrainedCompliance(double E, double nu) {
  return (1.0 + nu) * (1.0 - 2.0 * nu) / ((1.0 - nu) * E);
}

TEST_P(SubgradeInterfaceTest, BothFacesOfInterfaceFourAgree) {
  const SubgradeCase c = GetParam();
  Problem problem = testing::layeredProblem(c.modulus, c.poissonRatio);
  problem.slip = c.slip;
  addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
  addLoad(problem, 9000.0, 5.35, 14.0, 0.0);
  const double interface4 = 46.0;
  for (const double x : {0.0, 7.0, 20.0}) {
    addPosition(problem, 4, x, 3.0, interface4);
    addPosition(problem, 5, x, 3.0, interface4);
  }
  const SteppingResults problemSolved = analyseProblem(problem);
  ASSERT_EQ(problemSolved.refusal, std::nullopt);
  const double E4 = c.modulus[3], E5 = c.modulus[4];
  const double nu4 = c.poissonRatio[3], nu5 = c.poissonRatio[4];
  for (int i = 0; i < problem.positionCount; i += 2) {
    const ResponseRow& above = problemSolved.rows[i];
    const ResponseRow& below = problemSolved.rows[i + 1];
    SCOPED_TRACE("x " + std::to_string(problem.positionX[i]));
    EXPECT_GT(below.normalStress[2], 0.5);
    EXPECT_NEAR(above.normalStress[2], below.normalStress[2], 0.01);
    EXPECT_NEAR(above.shearStress[0], below.shearStress[0], 0.01);
    EXPECT_NEAR(above.shearStress[1], below.shearStress[1], 0.01);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(above.displacement[k], below.displacement[k], printedMil) << "component " << k;
    }

    // Four printed digits of the strains.
    const double strainScale = std::abs(above.normalStrain[2]) + std::abs(below.normalStrain[2]);
    const double strainTolerance = 5e-5 * strainScale;
    EXPECT_NEAR(above.normalStrain[0], below.normalStrain[0], strainTolerance);
    EXPECT_NEAR(above.normalStrain[1], below.normalStrain[1], strainTolerance);
    const double sigmaZ = above.normalStress[2];
    const double horizontal = above.normalStrain[0] + above.normalStrain[1];
    EXPECT_NEAR(above.normalStrain[2],
                sigmaZ * constrainedCompliance(E4, nu4) - nu4 / (1.0 - nu4) * horizontal,
                1e-12 * strainScale);
    EXPECT_NEAR(below.normalStrain[2],
                sigmaZ * constrainedCompliance(E5, nu5) - nu5 / (1.0 - nu5) * horizontal,
                strainTolerance);
    if (nu4 == 0.0 && nu5 == 0.0) {
      EXPECT_NEAR(below.normalStrain[2], above.normalStrain[2] * E4 / E5, strainTolerance);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Structures, SubgradeInterfaceTest,
    ::testing::Values(SubgradeCase{"SoftestSubgrade",
                                   {500000, 50000, 20000, 15000, 10000},
                                   {.35, .40, .45, .45, .45},
                                   {1, 1, 1}},
                      // Layer 4 softer than the subgrade: the scan chooses the step.
                      SubgradeCase{"StifferSubgrade",
                                   {500000, 50000, 20000, 8000, 30000},
                                   {.35, .40, .45, .30, .45},
                                   {1, 1, 1}},
                      SubgradeCase{"RigidBase",
                                   {300000, 100000, 40000, 20000, 2000000},
                                   {.35, .35, .4, .4, .2},
                                   {5, 1, 20}},
                      // The Simpson scheme with the full-slip solver.
                      SubgradeCase{"FullSlip",
                                   {500000, 50000, 20000, 15000, 10000},
                                   {.35, .40, .45, .35, .45},
                                   {0, 0, 1}},
                      SubgradeCase{"PoissonRatioZero",
                                   {500000, 50000, 20000, 25000, 5000},
                                   {.35, .40, .45, 0, 0},
                                   {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalyseProblem, FullSlipUsesSimpsonsStepInEveryRow) {
  Problem problem = fourLayerPavement({0.0, 5.0, 1.0});
  addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
  addPosition(problem, 1, 0.0, 0.0, 0.0);
  addPosition(problem, 3, 10.0, 0.0, 20.0);
  const SteppingResults problemSolved = analyseProblem(problem);
  ASSERT_EQ(problemSolved.refusal, std::nullopt);
  EXPECT_EQ(problemSolved.rows[0].integrationStep, static_cast<double>(0.1f));
  EXPECT_EQ(problemSolved.rows[1].integrationStep, static_cast<double>(0.1f));
}

TEST(AnalyseProblem, WeddleStepIsBoundedByTheWidestPairAndStopsByMTwenty) {
  // Wheels 40 in apart over a 4 in top layer: R = 10, so the step limit is
  // 0.5/10.
  for (const std::array<double, 3> slip :
       {std::array<double, 3>{1, 1, 1}, std::array<double, 3>{5, 1, 20}}) {
    Problem problem = fourLayerPavement(slip);
    addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
    addLoad(problem, 9000.0, 5.35, 40.0, 0.0);
    addPosition(problem, 1, 0.0, 0.0, 0.0);
    addPosition(problem, 2, 3.0, 0.0, 8.0);
    SteppingSummary summary;
    const SteppingResults problemSolved = analyseProblem(problem);
    summary = problemSolved.summary;
    ASSERT_EQ(problemSolved.refusal, std::nullopt);
    EXPECT_EQ(summary.lastStep, 0.05);
    EXPECT_LE(summary.lastTransformParameter, 20.0 + 6 * 0.05);
    EXPECT_LT(problemSolved.rows[0].integrationStep, 0.05);
  }
}

TEST(AnalyseProblem, SimpsonEndsAfterFiveDoublingsWhateverTheGeometry) {
  for (const double spacing : {0.0, 14.0, 40.0}) {
    Problem problem = fourLayerPavement({0, 0, 1});
    addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
    addLoad(problem, 9000.0, 5.35, spacing, 0.0);
    addPosition(problem, 1, 0.0, 0.0, 0.0);
    SteppingSummary summary;
    const SteppingResults problemSolved = analyseProblem(problem);
    summary = problemSolved.summary;
    ASSERT_EQ(problemSolved.refusal, std::nullopt);
    EXPECT_EQ(summary.lastStep, static_cast<double>(3.2f));
  }
}

TEST(AnalyseProblem, SurfaceStressIsThePressureAndTheGeometryIsRestored) {
  Problem problem = fourLayerPavement({1, 1, 1});
  problem.thickness[0] = 3.0;
  addLoad(problem, 9000.0, 5.35, 0.1, 0.7);
  addPosition(problem, 1, 0.1, 0.7, 0.0);
  addPosition(problem, 2, 1.3, 0.2, 5.1);
  const SteppingResults problemSolved = analyseProblem(problem);
  ASSERT_EQ(problemSolved.refusal, std::nullopt);
  EXPECT_NEAR(problemSolved.rows[0].normalStress[2], problem.pressure[0], 1e-9);
  EXPECT_EQ(problem.radius[0], (5.35 / 3.0) * 3.0);
  EXPECT_EQ(problem.x[0], (0.1 / 3.0) * 3.0);
  EXPECT_EQ(problem.positionZ[1], (5.1 / 3.0) * 3.0);
  EXPECT_EQ(problem.positionX[1], (1.3 / 3.0) * 3.0);
}

TEST(AnalyseProblem, DepthZeroTakesTheSurfaceIntegrandInAnyLayer) {
  Problem problem = fourLayerPavement({1, 1, 1});
  addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
  addPosition(problem, 1, 3.0, 1.0, 0.0);
  addPosition(problem, 2, 3.0, 1.0, 0.0);
  addPosition(problem, 5, 3.0, 1.0, 0.0);
  const SteppingResults problemSolved = analyseProblem(problem);
  ASSERT_EQ(problemSolved.refusal, std::nullopt);
  for (const int i : {1, 2}) {
    EXPECT_EQ(problemSolved.rows[i].normalStress, problemSolved.rows[0].normalStress);
    EXPECT_EQ(problemSolved.rows[i].shearStress, problemSolved.rows[0].shearStress);
    // Its strains use its own layer's constants.
    EXPECT_NE(problemSolved.rows[i].normalStrain, problemSolved.rows[0].normalStrain);
  }
}

// B5 and D5 are formed only for problems with layer-5 positions; the other
// positions must not notice: their rows are the same to the last bit with
// and without them, in both schemes (the added positions lie within the
// plan distances that set the step).
TEST(AnalyseProblem, LayerFivePositionsLeaveEveryOtherRowAsItWas) {
  for (const std::array<double, 3> slip :
       {std::array<double, 3>{1, 1, 1}, std::array<double, 3>{0, 0, 1}}) {
    Problem without = fourLayerPavement(slip);
    addLoad(without, 9000.0, 5.35, 0.0, 0.0);
    addLoad(without, 9000.0, 5.35, 14.0, 0.0);
    addPosition(without, 1, 0.0, 0.0, 0.0);
    addPosition(without, 1, 7.0, 3.0, 2.0);
    addPosition(without, 2, 7.0, 3.0, 10.0);
    addPosition(without, 3, 0.0, 3.0, 20.0);
    addPosition(without, 4, 20.0, 3.0, 46.0);
    Problem with = without;
    addPosition(with, 5, 20.0, 3.0, 46.0);
    addPosition(with, 5, 7.0, 0.0, 80.0);
    const SteppingResults withoutSolved = analyseProblem(without);
    ASSERT_EQ(withoutSolved.refusal, std::nullopt);
    const SteppingResults withSolved = analyseProblem(with);
    ASSERT_EQ(withSolved.refusal, std::nullopt);
    for (int i = 0; i < without.positionCount; ++i) {
      SCOPED_TRACE("position " + std::to_string(i + 1));
      EXPECT_EQ(withSolved.rows[i].normalStress, withoutSolved.rows[i].normalStress);
      EXPECT_EQ(withSolved.rows[i].shearStress, withoutSolved.rows[i].shearStress);
      EXPECT_EQ(withSolved.rows[i].displacement, withoutSolved.rows[i].displacement);
      EXPECT_EQ(withSolved.rows[i].normalStrain, withoutSolved.rows[i].normalStrain);
      EXPECT_EQ(withSolved.rows[i].integrationStep, withoutSolved.rows[i].integrationStep);
    }
    for (int i = without.positionCount; i < with.positionCount; ++i) {
      EXPECT_GT(withSolved.rows[i].normalStress[2], 0.0);
      EXPECT_GT(verticalDeflection(withSolved.rows[i]), 0.0);
    }
  }
}

TEST(AnalyseProblem, WithoutPositionsRowOneHoldsThisProblemsStep) {
  Problem problem = fourLayerPavement({0, 0, 1});
  addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
  const SteppingResults problemSolved = analyseProblem(problem);
  ASSERT_EQ(problemSolved.refusal, std::nullopt);
  EXPECT_EQ(problemSolved.rows[0].integrationStep, static_cast<double>(0.1f));
}

TEST(AnalyseProblem, WithoutLoadsEveryResponseIsZero) {
  Problem problem = fourLayerPavement({1, 1, 1});
  addPosition(problem, 1, 0.0, 0.0, 0.0);
  addPosition(problem, 2, 0.0, 0.0, 8.0);
  const SteppingResults problemSolved = analyseProblem(problem);
  ASSERT_EQ(problemSolved.refusal, std::nullopt);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(problemSolved.rows[i].normalStress, (std::array<double, 3>{}));
    EXPECT_EQ(problemSolved.rows[i].displacement[2], 0.0);
  }
}

// Data that cannot be analysed give a reason.
struct RefusalCase {
  const char* name;
  std::function<void(Problem&)> spoil;
  std::string_view reason;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// On every kernel path and thread count (analysis_configurations.hpp).
TEST_P(RefusalTest, GivesAReason) {
  Problem given = fourLayerPavement({1, 1, 1});
  addLoad(given, 9000.0, 5.35, 1.0, 2.0);
  addPosition(given, 2, 3.0, 4.0, 5.0);
  addPosition(given, 1, 1.0, 2.0, 2.0);
  GetParam().spoil(given);
  for (const testing::AnalysisConfiguration& configuration : testing::everyConfiguration()) {
    SCOPED_TRACE(configuration.name());
    const auto reason = analyseProblem(given, testing::optionsFor(configuration)).refusal;
    ASSERT_TRUE(reason.has_value());
    EXPECT_EQ(*reason, GetParam().reason);
  }
}

const std::string_view notFinite = "A LAYER, LOAD OR POSITION VALUE IS NOT A FINITE NUMBER";
const std::string_view radiusTooLarge =
    "THE INITIAL INTEGRATION STEP IS NOT POSITIVE: A LOADED-AREA RADIUS IS 100 OR MORE TIMES "
    "THE THICKNESS OF LAYER 1";
const std::string_view noConvergence = "THE INTEGRATION OVER M DOES NOT CONVERGE";

INSTANTIATE_TEST_SUITE_P(
    Data, RefusalTest,
    ::testing::Values(
        RefusalCase{"ZeroThickness", [](Problem& p) { p.thickness[2] = 0.0; },
                    "THE THICKNESS OF LAYER 3 IS 0 OR LESS"},
        RefusalCase{"NegativeTopThickness", [](Problem& p) { p.thickness[0] = -4.0; },
                    "THE THICKNESS OF LAYER 1 IS 0 OR LESS"},
        RefusalCase{"ZeroModulus", [](Problem& p) { p.modulus[4] = 0.0; },
                    "THE MODULUS OF LAYER 5 IS 0 OR LESS"},
        RefusalCase{"NegativeModulus", [](Problem& p) { p.modulus[1] = -50000.0; },
                    "THE MODULUS OF LAYER 2 IS 0 OR LESS"},
        RefusalCase{"NaNModulus", [](Problem& p) { p.modulus[2] = std::nan(""); },
                    "THE MODULUS OF LAYER 3 IS 0 OR LESS"},
        RefusalCase{"PoissonRatioOne", [](Problem& p) { p.poissonRatio[0] = 1.0; },
                    "THE POISSON'S RATIO OF LAYER 1 IS ABOVE .5"},
        // A negative bulk modulus, however little above the incompressible .5.
        RefusalCase{"PoissonRatioJustAboveOneHalf",
                    [](Problem& p) { p.poissonRatio[2] = std::nextafter(0.5, 1.0); },
                    "THE POISSON'S RATIO OF LAYER 3 IS ABOVE .5"},
        RefusalCase{"PoissonRatioMinusOne", [](Problem& p) { p.poissonRatio[3] = -1.0; },
                    "THE POISSON'S RATIO OF LAYER 4 IS NOT BETWEEN -1 AND 1"},
        RefusalCase{"InfiniteModulus", [](Problem& p) { p.modulus[0] = INFINITY; }, notFinite},
        RefusalCase{"InfinitePressure", [](Problem& p) { p.pressure[0] = INFINITY; }, notFinite},
        RefusalCase{"InfiniteSlip", [](Problem& p) { p.slip[1] = INFINITY; }, notFinite},
        RefusalCase{"NaNDepth", [](Problem& p) { p.positionZ[0] = std::nan(""); }, notFinite},
        // Normalised lengths that overflow.
        RefusalCase{"TinyTopLayer", [](Problem& p) { p.thickness[0] = 1e-310; }, notFinite},
        // A radius of 100 top-layer thicknesses: log10(1/100)/2 + 1 = 0.
        RefusalCase{"RadiusOfAHundredThicknesses", [](Problem& p) { p.radius[0] = 400.0; },
                    radiusTooLarge},
        RefusalCase{"HugeRadiusWithScan",
                    [](Problem& p) {
                      p.radius[0] = 1000.0;
                      p.modulus[3] = 5000.0;  // softer than layer 5
                    },
                    radiusTooLarge},
        // sqrt(E5/E1) vanishes.
        RefusalCase{"ExtremeModulusRatio",
                    [](Problem& p) {
                      p.modulus = {1e300, 1, 1, 1, 1e-300};
                    },
                    "THE INITIAL INTEGRATION STEP IS NOT POSITIVE"},
        // The Weddle step limit 0.5 / R would need about 40 R passes.
        RefusalCase{"LoadFarFromThePositions", [](Problem& p) { p.x[0] = 2147483647.0; },
                    "A LOADED AREA LIES MORE THAN 25000 TIMES THE THICKNESS OF LAYER 1 FROM A "
                    "POSITION"},
        // The solver's check value is NaN at the first point.
        RefusalCase{"HugeSlip", [](Problem& p) { p.slip[0] = 1e300; }, noConvergence},
        RefusalCase{"ExtremeModuliInTheScan",
                    [](Problem& p) {
                      p.modulus = {1e-300, 1e300, 1, 1, 1};
                    },
                    noConvergence},
        // The full-slip solver overflows; nothing non-finite is reported.
        RefusalCase{"FullSlipOverflow",
                    [](Problem& p) {
                      p.slip = {0, 0, 1};
                      p.modulus = {1e300, 1, 1, 1, 1e-300};
                    },
                    "THE COMPUTED RESPONSES ARE NOT FINITE NUMBERS"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan
