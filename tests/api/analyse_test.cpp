// analyse(): what it refuses and how it names the value, the layer it takes
// from a depth, loads given as pressures, and the results it gives.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "api_fixtures.hpp"

namespace korvan::testing {
namespace {

// Puts edited copies of the dualWheelProblem() fixture through analyse() and checks the Result
// that comes back. The refusal tests break the fixture and compare the error's kind, field and
// message with exact texts. The others change depths, interfaces or loads in a valid way and then
// either compare two analyses bit for bit or check signs, order and rough sizes. Since
// dualWheelProblem() returns a new object by value, an edit made in one test does not reach
// another. Most tests assert ok() before they read a side of the Result, because reading the wrong
// side throws BadResultAccess.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// One row of the refusal table: change edits a valid fixture in place, and the remaining members
// are what the error has to hold, compared exactly. An empty field belongs to a failure that is
// not tied to one value, as in the LoadTooFar row.
struct RefusalCase {
  const char* name;
  std::function<void(PavementProblem&)> change;
  ErrorKind kind;
  const char* field;
  const char* message;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// The fixture is valid before change runs, so the refusal comes from that edit alone. The ASSERT
// has to come first: error() on a successful Result throws instead of giving a readable failure.
TEST_P(Refusals, NameTheValueAndWhy) {
  PavementProblem problem = dualWheelProblem();
  GetParam().change(problem);
  const Result<Results> results = analyse(problem);
  ASSERT_FALSE(results.ok());
  EXPECT_EQ(results.error().kind, GetParam().kind);
  EXPECT_EQ(results.error().field, GetParam().field);
  EXPECT_EQ(results.error().message, GetParam().message);
}

const ErrorKind invalid = ErrorKind::invalidProblem;

// Fields count from 0 as a caller indexes the vectors, while messages count from 1: loadedAreas[1]
// is LOADED AREA 2 and interfaces[2] is INTERFACE 3. The lambda at the end turns name into the
// test's suffix, so a new row needs a unique name made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(
        RefusalCase{"TwentyOneLoadedAreas",
                    [](PavementProblem& p) { p.loadedAreas.resize(21, p.loadedAreas[0]); }, invalid,
                    "loadedAreas", "NUMBER OF LOADED AREAS 21 IS OUTSIDE 0 TO 20"},
        RefusalCase{"FiftyOnePositions",
                    [](PavementProblem& p) { p.positions.resize(51, p.positions[0]); }, invalid,
                    "positions", "NUMBER OF EVALUATION POSITIONS 51 IS OUTSIDE 0 TO 50"},
        RefusalCase{"RadiusZero", [](PavementProblem& p) { p.loadedAreas[1].radius = 0.0; },
                    invalid, "loadedAreas[1].radius", "RADIUS OF LOADED AREA 2 IS 0 OR LESS"},
        RefusalCase{"RadiusNaN", [](PavementProblem& p) { p.loadedAreas[0].radius = nan; }, invalid,
                    "loadedAreas[0].radius", "RADIUS OF LOADED AREA 1 IS NOT A FINITE NUMBER"},
        RefusalCase{"LoadCentreInfinite", [](PavementProblem& p) { p.loadedAreas[1].y = -inf; },
                    invalid, "loadedAreas[1].y", "Y OF LOADED AREA 2 IS NOT A FINITE NUMBER"},
        RefusalCase{"LoadAndPressure", [](PavementProblem& p) { p.loadedAreas[0].pressure = 80.0; },
                    invalid, "loadedAreas[0].load",
                    "LOADED AREA 1 GIVES BOTH A LOAD AND A PRESSURE"},
        RefusalCase{"PressureBeyondRange",
                    [](PavementProblem& p) {
                      // Both values are finite and would pass a check made on each alone. The
                      // pressure is 1e308 / (pi * 1e-6), about 3e313, which overflows a double,
                      // whose largest value is about 1.8e308.
                      p.loadedAreas[0].load = 1e308;
                      p.loadedAreas[0].radius = 1e-3;
                    },
                    invalid, "loadedAreas[0].load",
                    "PRESSURE OF LOADED AREA 1 IS BEYOND ANY RANGE"},
        RefusalCase{"LayerSix", [](PavementProblem& p) { p.positions[2].layer = 6; }, invalid,
                    "positions[2].layer", "LAYER OF EVALUATION POSITION 3 IS 6, OUTSIDE 1 TO 5"},
        RefusalCase{"DepthNaN", [](PavementProblem& p) { p.positions[4].z = nan; }, invalid,
                    "positions[4].z", "Z OF EVALUATION POSITION 5 IS NOT A FINITE NUMBER"},
        RefusalCase{"ThicknessZero", [](PavementProblem& p) { p.layers[1].thickness = 0.0; },
                    invalid, "layers[1].thickness", "THE THICKNESS OF LAYER 2 IS 0 OR LESS"},
        RefusalCase{"ThicknessInfinite", [](PavementProblem& p) { p.layers[3].thickness = inf; },
                    invalid, "layers[3].thickness",
                    "THE THICKNESS OF LAYER 4 IS NOT A FINITE NUMBER"},
        RefusalCase{"ModulusNegative", [](PavementProblem& p) { p.layers[4].modulus = -1.0; },
                    invalid, "layers[4].modulus", "THE MODULUS OF LAYER 5 IS 0 OR LESS"},
        RefusalCase{"PoissonRatioAboveHalf",
                    [](PavementProblem& p) { p.layers[2].poissonRatio = 0.51; }, invalid,
                    "layers[2].poissonRatio", "THE POISSON'S RATIO OF LAYER 3 IS ABOVE .5"},
        RefusalCase{"PoissonRatioMinusOne",
                    [](PavementProblem& p) { p.layers[3].poissonRatio = -1.0; }, invalid,
                    "layers[3].poissonRatio",
                    "THE POISSON'S RATIO OF LAYER 4 IS NOT BETWEEN -1 AND 1"},
        RefusalCase{"SlipValueNegative",
                    [](PavementProblem& p) { p.interfaces[2] = Interface::partialSlip(-2.0); },
                    invalid, "interfaces[2].slipValue",
                    "THE SLIP VALUE OF INTERFACE 3 IS NEGATIVE"},
        RefusalCase{"PoissonRatioNaN", [](PavementProblem& p) { p.layers[0].poissonRatio = nan; },
                    invalid, "layers[0].poissonRatio",
                    "THE POISSON'S RATIO OF LAYER 1 IS NOT BETWEEN -1 AND 1"},
        RefusalCase{"FullSlipAtInterface3",
                    [](PavementProblem& p) { p.interfaces[2] = Interface::fullSlip(); }, invalid,
                    "interfaces[2]", "FULL SLIP IS NOT ALLOWED AT INTERFACE 3"},
        RefusalCase{"PartialSlipZeroAtInterface1",
                    [](PavementProblem& p) { p.interfaces[0] = Interface::partialSlip(0.0); },
                    invalid, "interfaces[0].slipValue",
                    "A PARTIAL SLIP VALUE OF 0 AT INTERFACE 1 IS FULL SLIP: GIVE IT FULL SLIP"},
        RefusalCase{"SlipValueInfinite",
                    [](PavementProblem& p) { p.interfaces[1] = Interface::partialSlip(inf); },
                    invalid, "interfaces[1].slipValue",
                    "THE SLIP VALUE OF INTERFACE 2 IS NOT A FINITE NUMBER"},
        RefusalCase{"DepthOnInterfaceWithoutLayer",
                    [](PavementProblem& p) { p.positions[1].layer.reset(); }, invalid,
                    "positions[1].layer",
                    "DEPTH 4.000 IN. OF EVALUATION POSITION 2 LIES ON INTERFACE 1 (4.000 IN.): "
                    "NAME ITS LAYER, 1 OR 2"},
        RefusalCase{"DepthNearInterfaceWithoutLayer",
                    [](PavementProblem& p) {
                      // Interface 4 lies at 4 + 8 + 10 + 12 = 34 in. A depth 0.004 in. off it
                      // still counts as on it, whereas the LayerFromDepth table has 34.006
                      // accepted as layer 5. The two rows together hold the tolerance between
                      // 0.004 and 0.006 in.
                      p.positions[3].layer.reset();
                      p.positions[3].z = 34.004;
                    },
                    invalid, "positions[3].layer",
                    "DEPTH 34.004 IN. OF EVALUATION POSITION 4 LIES ON INTERFACE 4 (34.000 IN.): "
                    "NAME ITS LAYER, 4 OR 5"},
        RefusalCase{"DepthAboveTheSurface",
                    [](PavementProblem& p) {
                      // With no layer named, the layer has to come from the depth, and no layer
                      // reaches above z = 0.
                      p.positions[0].layer.reset();
                      p.positions[0].z = -1.0;
                    },
                    invalid, "positions[0].layer",
                    "DEPTH -1.000 IN. OF EVALUATION POSITION 1 LIES ABOVE THE SURFACE: NAME ITS "
                    "LAYER"},
        RefusalCase{"TitleWithLineBreak", [](PavementProblem& p) { p.title = "TWO\nLINES"; },
                    invalid, "title", "THE TITLE HOLDS A LINE BREAK"},
        RefusalCase{"LoadTooFar", [](PavementProblem& p) { p.loadedAreas[1].x = 120000.0; },
                    ErrorKind::analysisFailed, "",
                    "A LOADED AREA LIES MORE THAN 25000 TIMES THE THICKNESS OF LAYER 1 FROM A "
                    "POSITION"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three faults stand in the problem at once, set in the reverse of the order in which they are
// looked for, and the error names just the loaded area. Reordering the checks inside analyse()
// would change which fault a caller is told about first.
TEST(Refusals, TheFirstFaultInKorvansOrderStands) {
  // korvan meets the loaded areas before the positions and both before the
  // layers.
  PavementProblem problem = dualWheelProblem();
  problem.layers[0].modulus = 0.0;
  problem.positions[0].layer = 9;
  problem.loadedAreas[1].radius = -1.0;
  EXPECT_EQ(analyse(problem).error().field, "loadedAreas[1].radius");
}

// A depth given without a layer, and the layer, counted from 1, that the result has to report for
// it.
struct DepthCase {
  double z;
  int layer;
};

class LayerFromDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(LayerFromDepth, IsTheLayerThatHoldsIt) {
  // Interfaces at 4, 12, 22 and 34 in.
  PavementProblem problem = dualWheelProblem();
  // The nullopt leaves the choice of layer to analyse(). The fixture's positions are replaced, so
  // that index 0 below is the depth under test.
  problem.positions = {{0.0, 0.0, GetParam().z, std::nullopt}};
  const Result<Results> taken = analyse(problem);
  // GoogleTest evaluates the streamed text only when the assertion fails, so error() is not called
  // here on a success, where it would throw.
  ASSERT_TRUE(taken.ok()) << taken.error().message;
  EXPECT_EQ(taken->positions[0].layer, GetParam().layer);

  // The same as naming that layer, bit for bit.
  problem.positions[0].layer = GetParam().layer;
  const Result<Results> named = analyse(problem);
  ASSERT_TRUE(named.ok());
  // Exact equality is meant: the layer taken from the depth has to enter the calculation just as a
  // named one does, so there is no rounding difference to allow for.
  EXPECT_EQ(taken->positions[0].normalStress, named->positions[0].normalStress);
  EXPECT_EQ(taken->positions[0].normalStrain, named->positions[0].normalStrain);
}

// The rows 3.99 and 4.01 sit 0.01 in. on either side of interface 1, far enough to be clear of its
// tolerance. A depth of 20 falls between 12 and 22 and so gives layer 3. A depth of 200 lies below
// the last interface, and layer 5 takes it because it has no lower boundary.
INSTANTIATE_TEST_SUITE_P(Table, LayerFromDepth,
                         ::testing::Values(DepthCase{0.0, 1}, DepthCase{2.0, 1}, DepthCase{3.99, 1},
                                           DepthCase{4.01, 2}, DepthCase{11.0, 2},
                                           DepthCase{20.0, 3}, DepthCase{30.0, 4},
                                           DepthCase{34.006, 5}, DepthCase{200.0, 5}));

TEST(Interfaces, BothSidesOfAnInterfaceAreTheCallersToName) {
  // At the bottom of the asphalt the horizontal stresses jump across the
  // interface; the vertical stress does not.
  PavementProblem problem = dualWheelProblem();
  // The same point twice, differing only in the layer named. Without the layers this depth would
  // be refused as lying on interface 1.
  problem.positions = {{0.0, 0.0, 4.0, 1}, {0.0, 0.0, 4.0, 2}};
  const Result<Results> results = analyse(problem);
  ASSERT_TRUE(results.ok());
  const PositionResult& above = results->positions[0];
  const PositionResult& below = results->positions[1];
  // Compression is positive in these results, so tension shows as a negative stress.
  EXPECT_LT(above.normalStress[0], -50.0);  // tension at the bottom of the asphalt
  EXPECT_GT(below.normalStress[0], above.normalStress[0] + 50.0);
  // The tolerance is relative, one part in ten thousand of the stress, since the two sides are
  // computed from different layers and need not agree to the last bit.
  EXPECT_NEAR(above.normalStress[2], below.normalStress[2], 1e-4 * std::abs(above.normalStress[2]));
}

TEST(Interfaces, FullSlipAtInterface1IsTheFullSlipConfiguration) {
  // Full slip at interface 1 makes interface 2 full slip too, whatever it
  // names, and the rule is Simpson's.
  PavementProblem bondedProblem = dualWheelProblem();
  // Under the edge of the first wheel, at the bottom of the asphalt.
  bondedProblem.positions = {{0.0, 0.0, 0.0, 1}, {0.0, 0.0, 4.0, 1}, {4.0, 0.0, 4.0, 1}};
  // The two problems differ at interface 2 (bonded against full slip) and also at interface 3
  // (partial slip against bonded). Equal strains below therefore mean that neither setting counts
  // once interface 1 slips fully.
  PavementProblem onlyFirst = bondedProblem;
  onlyFirst.interfaces = {Interface::fullSlip(), Interface::bonded(), Interface::partialSlip(5)};
  PavementProblem both = bondedProblem;
  both.interfaces = {Interface::fullSlip(), Interface::fullSlip(), Interface::bonded()};
  const Result<Results> a = analyse(onlyFirst);
  const Result<Results> b = analyse(both);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_EQ(a->integration.rule, IntegrationRule::simpson);
  EXPECT_EQ(a->positions[1].normalStrain, b->positions[1].normalStrain);
  const Result<Results> bonded = analyse(bondedProblem);
  ASSERT_TRUE(bonded.ok());
  // No shear passes a fully slipping interface: under the wheel's edge at
  // the bottom of the asphalt tau_xz all but vanishes.
  EXPECT_LT(std::abs(a->positions[2].shearStress[1]),
            0.01 * std::abs(bonded->positions[2].shearStress[1]));
  // The bonded run is the contrast: it uses the other integration rule and gives other strains.
  // Without it, the equality above would also hold if the interface conditions were ignored
  // altogether.
  EXPECT_EQ(bonded->integration.rule, IntegrationRule::weddle);
  EXPECT_NE(bonded->positions[1].normalStrain, a->positions[1].normalStrain);
}

TEST(LoadedAreas, APressureStandsForItsLoad) {
  // The pressure that the reader derives from a load, given as the
  // pressure, gives the same responses to the last bit.
  const double pi = 3.141592f;
  PavementProblem byLoad = dualWheelProblem();
  PavementProblem byPressure = byLoad;
  for (LoadedArea& area : byPressure.loadedAreas) {
    // The order of the operations and the single-precision pi both matter, because another order
    // or a fuller pi can change the last bits and break the exact comparison below. For the
    // fixture this is 4500 / (4.23 * 4.23 * pi), about 80.05 psi.
    area = LoadedArea::withPressure(area.load / (area.radius * area.radius * pi), area.radius,
                                    area.x, area.y);
  }
  const Result<Results> a = analyse(byLoad);
  const Result<Results> b = analyse(byPressure);
  ASSERT_TRUE(a.ok() && b.ok());
  for (std::size_t i = 0; i < a->positions.size(); ++i) {
    EXPECT_EQ(a->positions[i].normalStress, b->positions[i].normalStress);
    EXPECT_EQ(a->positions[i].displacementMils, b->positions[i].displacementMils);
  }
}

TEST(Results, HoldEveryPositionWithItsWarningsAndIntegration) {
  PavementProblem problem = dualWheelProblem();
  // Naming a layer that does not hold the depth is allowed and draws a warning, unlike a depth on
  // an interface without a layer, which is refused. This becomes index 5, and so number 6 in the
  // warning.
  problem.positions.push_back({0.0, 0.0, 40.0, 2});  // far below layer 2
  // The fixed stepping alone: the check would add its findings at the
  // position far outside its layer.
  const Result<Results> results = analyse(problem, {.mode = AnalysisMode::fixedStepping});
  ASSERT_TRUE(results.ok());
  ASSERT_EQ(results->positions.size(), 6u);
  EXPECT_EQ(results->positions[5].layer, 2);
  EXPECT_EQ(results->positions[5].z, 40.0);
  // Exactly one warning is asserted before index 0 is read, so an empty list stops the test here
  // instead of being read out of bounds.
  ASSERT_EQ(results->warnings.size(), 1u);
  EXPECT_EQ(results->warnings[0].subject, WarningSubject::position);
  EXPECT_EQ(results->warnings[0].number, 6);
  EXPECT_EQ(results->warnings[0].text,
            "DEPTH 40.000 IN. LIES OUTSIDE LAYER 2 (4.000 TO 12.000 IN.)");
  EXPECT_GT(results->integration.transformPoints, 100);
  EXPECT_GT(results->integration.initialStep, 0.0);

  // The surface under a wheel: compression, a downward deflection; the
  // principal values ordered.
  const PositionResult& surface = results->positions[0];
  // The signs differ between the two quantities: a compressive stress is positive, while a
  // downward displacement is negative.
  EXPECT_GT(surface.normalStress[2], 0.0);
  EXPECT_LT(surface.displacementMils[2], 0.0);
  EXPECT_GE(surface.principalStress[0], surface.principalStress[1]);
  EXPECT_GE(surface.principalStress[1], surface.principalStress[2]);
  EXPECT_GE(surface.principalStrain[0], surface.principalStrain[2]);
}

// The allowed range is 0 to 50 positions, so an empty list is a valid problem and gives an empty
// result, not an error.
TEST(Results, AProblemWithoutPositionsIsAnalysed) {
  PavementProblem problem = dualWheelProblem();
  problem.positions.clear();
  const Result<Results> results = analyse(problem);
  ASSERT_TRUE(results.ok());
  EXPECT_TRUE(results->positions.empty());
}

TEST(ResultType, ReadingTheWrongSideIsAnErrorOfTheCaller) {
  PavementProblem problem = dualWheelProblem();
  // A modulus of 0 is just a quick way to get a Result that holds an error. The fixture left as it
  // is gives the opposite case below.
  problem.layers[0].modulus = 0.0;
  const Result<Results> refused = analyse(problem);
  EXPECT_FALSE(refused);
  EXPECT_THROW((void)refused.value(), BadResultAccess);
  const Result<Results> analysed = analyse(dualWheelProblem());
  EXPECT_TRUE(analysed);
  EXPECT_THROW((void)analysed.error(), BadResultAccess);
  // The version reported at run time has to match the string this test was compiled with, so a
  // header and a library of different versions fail here.
  EXPECT_EQ(version(), KORVAN_VERSION_STRING);
}

}  // namespace
}  // namespace korvan::testing
