// LayeredProblem: the five-layer structures keep their numbers, SI and US
// customary units give the same responses, and what the structure cannot
// be is refused naming the value.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "api_fixtures.hpp"
#include "korvan_files.hpp"

namespace korvan {
namespace {

using testing::dualWheelProblem;
using testing::valuesInCsvOrder;

// Only the accurate entry sets a tolerance. The test of general structures relies on this: it
// expects that tolerance back for the accurate choice and the default for the other two.
const AnalysisChoice everyMode[] = {{.mode = AnalysisMode::fixedStepping},
                                    {.mode = AnalysisMode::checkedFixedStepping},
                                    {.mode = AnalysisMode::accurate, .tolerance = 1e-8}};

// The values are compared with == and no tolerance, so a difference in the last bit fails. 0.0 and
// -0.0 still count as equal, and a NaN fails even against a NaN.
void expectSameBits(const Results& a, const Results& b) {
  // Guards the indexing below. A failed ASSERT leaves only this helper, so the calling test goes
  // on to its next checks.
  ASSERT_EQ(a.positions.size(), b.positions.size());
  for (std::size_t i = 0; i < a.positions.size(); ++i) {
    EXPECT_EQ(valuesInCsvOrder(a.positions[i]), valuesInCsvOrder(b.positions[i]))
        << "position " << i + 1;
    // valuesInCsvOrder does not hold the estimate, so it is compared apart.
    EXPECT_EQ(a.positions[i].estimatedRelativeError, b.positions[i].estimatedRelativeError);
  }
  ASSERT_EQ(a.warnings.size(), b.warnings.size());
  for (std::size_t i = 0; i < a.warnings.size(); ++i) {
    EXPECT_EQ(a.warnings[i].text, b.warnings[i].text);
  }
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.integration.transformPoints, b.integration.transformPoints);
}

// Each five-layer problem is analysed twice, once as it stands and once through layeredProblemOf,
// and the two results must agree exactly in all three modes.
TEST(LayeredProblem, TheDataFilesStructuresKeepEveryModesNumbers) {
  PavementProblem fullSlip = dualWheelProblem();
  fullSlip.interfaces[1] = Interface::fullSlip();  // the data file's full slip: 1 and 2 together
  PavementProblem partial = dualWheelProblem();
  partial.interfaces = {Interface::partialSlip(5), Interface::bonded(), Interface::partialSlip(0)};
  for (const PavementProblem& five : {dualWheelProblem(), fullSlip, partial}) {
    const LayeredProblem layered = layeredProblemOf(five);
    // The five-layer form is given three interfaces above, the layered form has one between each
    // pair of layers: 5 - 1 = 4.
    ASSERT_EQ(layered.interfaces.size(), 4u);
    for (const AnalysisChoice& choice : everyMode) {
      SCOPED_TRACE(::testing::PrintToString(choice));
      const Result<Results> expected = analyse(five, choice);
      const Result<Results> got = analyse(layered, choice);
      ASSERT_TRUE(expected && got) << (got ? "" : got.error().message);
      expectSameBits(*expected, *got);
      // A note would mean that another analysis took the place of the chosen one, as happens to
      // general structures further down. These structures must run in the mode asked for.
      EXPECT_TRUE(got->notes.empty());
      EXPECT_EQ(got->units, Units::us);
    }
  }
}

// Full slip at one of the first two interfaces sets the whole configuration: layeredProblemOf must
// spread it to both and drop the partial slip given for the third. Only the conditions are
// compared.
TEST(LayeredProblem, FullSlipConfigurationReadsAsFullSlipAtInterfacesOneAndTwo) {
  PavementProblem five = dualWheelProblem();
  five.interfaces[0] = Interface::fullSlip();
  five.interfaces[2] = Interface::partialSlip(3);  // bonded in the full-slip configuration
  const LayeredProblem layered = layeredProblemOf(five);
  const std::vector<InterfaceCondition> conditions{
      InterfaceCondition::fullSlip, InterfaceCondition::fullSlip, InterfaceCondition::bonded,
      InterfaceCondition::bonded};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(layered.interfaces[k].condition, conditions[k]);
}

// The relative difference of two values, against the larger magnitude of
// the position's group (a zero value has no relative size of its own).
void expectClose(const std::array<double, 3>& a, const std::array<double, 3>& b, double scale,
                 double relative) {
  // The allowance is absolute: with scale 0.7 and relative 1e-12 the components may differ by
  // 7e-13. With scale 0 they must be equal.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], relative * scale) << "component " << c;
}

// The largest magnitude, not the largest value: {-3, 1, 2} gives 3.
double largest(const std::array<double, 3>& values) {
  return std::max({std::abs(values[0]), std::abs(values[1]), std::abs(values[2])});
}

TEST(LayeredProblem, SiAndUsCustomaryUnitsGiveTheSameResponses) {
  // A structure stated in SI, as a designer would: kN, mm, MPa.
  LayeredProblem si;
  si.units = Units::si;
  si.title = "FIVE LAYERS IN SI";
  si.layers = {{3000, .35, 100}, {300, .4, 200}, {150, .4, 250}, {100, .45, 300}, {50, .45}};
  si.interfaces = {Interface::bonded(), Interface::partialSlip(4), Interface::bonded(),
                   Interface::bonded()};
  // One area states its load and the other its pressure, so both forms go through the unit
  // conversion.
  si.loadedAreas = {LoadedArea::withLoad(20, 150, 0, 0), LoadedArea::withPressure(.7, 150, 340, 0)};
  // The interfaces lie at 100, 300, 550 and 850 mm. Depth 100 is on the first, so those positions
  // must name their layer, and they take one side each. Depth 900 can only be in layer 5 and names
  // none.
  si.positions = {{0, 0, 0, 1}, {0, 0, 100, 1}, {170, 0, 100, 2}, {0, 0, 900}};
  const LayeredProblem us = inUnits(si, Units::us);
  // Exact comparison holds the conversion to the same rounding as this division: multiplying by a
  // rounded reciprocal of 25.4 could end a bit away.
  EXPECT_EQ(us.layers[1].thickness, 200 / 25.4);
  EXPECT_EQ(us.loadedAreas[0].load, 20 / siPerUsUnit(Quantity::force));
  EXPECT_EQ(inUnits(us, Units::si).units, Units::si);

  for (const AnalysisChoice& choice : everyMode) {
    SCOPED_TRACE(::testing::PrintToString(choice));
    const Result<Results> inSi = analyse(si, choice);
    const Result<Results> inUs = analyse(us, choice);
    ASSERT_TRUE(inSi && inUs) << (inSi ? "" : inSi.error().message);
    EXPECT_EQ(inSi->units, Units::si);
    // A copy to be converted by hand, with the factors written out instead of taken from
    // siPerUsUnit, so that a wrong factor in the library shows up here. Strains have no unit and
    // stay as they are.
    Results converted = *inUs;
    for (PositionResult& p : converted.positions) {
      // From psi to MPa: 100 psi becomes about 0.689 MPa.
      for (double& value : p.normalStress) value *= 6.894757293168361e-3;
      for (double& value : p.shearStress) value *= 6.894757293168361e-3;
      for (double& value : p.principalStress) value *= 6.894757293168361e-3;
      // A mil is a thousandth of an inch, so 1 mil becomes 25.4 um. In SI results the member
      // displacementMils therefore holds micrometres.
      for (double& value : p.displacementMils) value *= 25.4;
      // Inches to millimetres. x and y are left in inches, as nothing below compares them.
      p.z *= 25.4;
    }
    ASSERT_EQ(inSi->positions.size(), converted.positions.size());
    for (std::size_t i = 0; i < converted.positions.size(); ++i) {
      const PositionResult& a = inSi->positions[i];
      const PositionResult& b = converted.positions[i];
      EXPECT_EQ(a.layer, b.layer);
      EXPECT_NEAR(a.z, b.z, 1e-12 * b.z);
      // Normal, shear and principal stresses share one scale. A shear stress that should vanish
      // holds only rounding noise, and measured against its own size it would fail.
      const double stress = std::max(largest(b.normalStress), largest(b.shearStress));
      expectClose(a.normalStress, b.normalStress, stress, 1e-12);
      expectClose(a.shearStress, b.shearStress, stress, 1e-12);
      expectClose(a.principalStress, b.principalStress, stress, 1e-12);
      expectClose(a.normalStrain, b.normalStrain, largest(b.normalStrain), 1e-12);
      expectClose(a.displacementMils, b.displacementMils, largest(b.displacementMils), 1e-12);
    }
    // A deflection of 0.3 mm must read 300 here; given in mm it would fall far short of the limit.
    EXPECT_GT(std::abs(inSi->positions[0].displacementMils[2]), 100.0);  // um, not mm
  }
}

// A valid structure with interfaces at 100 and 350 mm, for the tests to alter. Both positions lie
// on an interface and so name their layer.
LayeredProblem threeLayers() {
  LayeredProblem problem;
  problem.units = Units::si;
  problem.layers = {{3000, .35, 100}, {300, .4, 250}, {80, .45}};
  problem.interfaces = {Interface::fullSlip(), Interface::bonded()};
  problem.loadedAreas = {LoadedArea::withLoad(40, 150, 0, 0)};
  problem.positions = {{0, 0, 100, 1}, {0, 0, 350, 3}};
  return problem;
}

TEST(LayeredProblem, RefusesNamingTheItemAndItsValue) {
  // One way to spoil a valid problem and the refusal it must give. Field paths count from 0 and
  // messages from 1: layers[1].thickness is the thickness of layer 2.
  struct Case {
    const char* field;
    const char* message;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(LayeredProblem&);
  };
  const Case cases[] = {
      {"layers", "THE NUMBER OF LAYERS 0 IS OUTSIDE 1 TO 1000",
       [](LayeredProblem& p) {
         // The interfaces go as well, so that the number of layers is what is wrong and not
         // interfaces left without layers.
         p.layers.clear();
         p.interfaces.clear();
       }},
      {"layers", "THE NUMBER OF LAYERS 1001 IS OUTSIDE 1 TO 1000",
       [](LayeredProblem& p) {
         // 1001 is the first count past the upper limit.
         p.layers.assign(1001, {100, .3, 10});
         p.interfaces.clear();
       }},
      {"interfaces[2]",
       "INTERFACE 3 WOULD LIE UNDER THE LAST LAYER, 3, WHICH GOES DOWN WITHOUT END",
       [](LayeredProblem& p) { p.interfaces.push_back(Interface::bonded()); }},
      {"interfaces", "THE NUMBER OF INTERFACES 1 IS NOT 2, ONE LESS THAN THE NUMBER OF LAYERS",
       [](LayeredProblem& p) { p.interfaces.pop_back(); }},
      {"layers[1].thickness", "THE THICKNESS OF LAYER 2 IS 0 OR LESS",
       [](LayeredProblem& p) { p.layers[1].thickness = 0; }},
      {"layers[0].thickness", "THE THICKNESS OF LAYER 1 IS 0 OR LESS",
       [](LayeredProblem& p) { p.layers[0].thickness = -5; }},
      {"interfaces[1].springStiffness", "THE SPRING STIFFNESS OF INTERFACE 2 IS NEGATIVE",
       [](LayeredProblem& p) { p.interfaces[1] = Interface::spring(-1); }},
      {"interfaces[0].springStiffness",
       "THE SPRING STIFFNESS OF INTERFACE 1 IS NOT A FINITE NUMBER",
       [](LayeredProblem& p) { p.interfaces[0] = Interface::spring(INFINITY); }},
      {"interfaces[0].slipValue", "THE SLIP VALUE OF INTERFACE 1 IS NEGATIVE",
       [](LayeredProblem& p) { p.interfaces[0] = Interface::partialSlip(-2); }},
      {"units", "THE UNITS 7 ARE NEITHER US NOR SI",
       [](LayeredProblem& p) { p.units = static_cast<Units>(7); }},
      {"positions[1].layer", "LAYER OF EVALUATION POSITION 2 IS 4, OUTSIDE 1 TO 3",
       [](LayeredProblem& p) { p.positions[1].layer = 4; }},
      {"positions[0].layer",
       "DEPTH 100.000 MM. OF EVALUATION POSITION 1 LIES ON INTERFACE 1 (100.000 MM.): NAME ITS "
       "LAYER, 1 OR 2",
       [](LayeredProblem& p) { p.positions[0].layer.reset(); }},
  };
  for (const Case& c : cases) {
    // A fresh problem for each case, so no earlier spoiling carries over.
    LayeredProblem problem = threeLayers();
    c.spoil(problem);
    const Result<Results> results = analyse(problem);
    ASSERT_FALSE(results) << c.field;
    EXPECT_EQ(results.error().kind, ErrorKind::invalidProblem);
    EXPECT_EQ(results.error().field, c.field);
    EXPECT_EQ(results.error().message, c.message);
  }
}

TEST(LayeredProblem, ADepthGivesItsLayerInAnyStructure) {
  LayeredProblem problem = threeLayers();
  problem.interfaces = {Interface::bonded(), Interface::bonded()};
  problem.positions = {{0, 0, 50}, {0, 0, 300}, {0, 0, 5000}};
  // Five layers: the structure as the fixed stepping takes it.
  problem.layers = {{3000, .35, 100}, {300, .4, 250}, {200, .4, 250}, {150, .4, 250}, {80, .45}};
  problem.interfaces.assign(4, Interface::bonded());
  const Result<Results> results = analyse(problem);
  ASSERT_TRUE(results) << results.error().message;
  EXPECT_EQ(results->positions[0].layer, 1);
  EXPECT_EQ(results->positions[1].layer, 2);
  EXPECT_EQ(results->positions[2].layer, 5);
}

TEST(LayeredProblem, AGeneralStructureIsAnalysedAccuratelyWithItsNoteAndDepthWarnings) {
  LayeredProblem problem = threeLayers();
  // Depth 110 is below layer 1 and depth 0 above layer 2: a named layer that does not hold its
  // depth gives a warning, not a refusal. Depth 350 is the top of layer 3.
  problem.positions = {{0, 0, 110, 1}, {0, 0, 0, 2}, {0, 0, 350, 3}};
  for (const AnalysisChoice& choice : everyMode) {
    SCOPED_TRACE(::testing::PrintToString(choice));
    const Result<Results> results = analyse(problem, choice);
    ASSERT_TRUE(results) << results.error().message;
    // The mode reported is the one that ran, not the one asked for: both fixed-stepping choices
    // end up accurate, with the default tolerance.
    EXPECT_EQ(results->mode, AnalysisMode::accurate);
    EXPECT_EQ(results->tolerance, choice.mode == AnalysisMode::accurate
                                      ? choice.tolerance
                                      : AnalysisChoice::defaultTolerance);
    ASSERT_EQ(results->notes.size(), 1u);
    // rfind from position 0 can match only at the very start, so this tests the prefix and leaves
    // the rest of the note free.
    EXPECT_EQ(results->notes[0].rfind("NOTE: THE FIXED STEPPING CANNOT ANALYSE", 0), 0u);
    EXPECT_TRUE(results->adaptive);
    ASSERT_EQ(results->warnings.size(), 3u);
    EXPECT_EQ(results->warnings[0].number, 1);
    // In the problem's units (mm).
    EXPECT_EQ(results->warnings[0].text,
              "DEPTH 110.000 MM. LIES OUTSIDE LAYER 1 (0.000 TO 100.000 MM.)");
    EXPECT_EQ(results->warnings[1].text,
              "DEPTH 0.000 MM. LIES OUTSIDE LAYER 2 (100.000 TO 350.000 MM.)");
    EXPECT_EQ(results->warnings[2].number, 2);
  }
}

TEST(LayeredProblem, DataFileHoldsOnlyItsOwnStructures) {
  struct Case {
    const char* field;  // empty: written
    std::vector<Interface> interfaces;
  };
  // The accepted cases come first: no interfaces listed, full slip at 1 and 2 together, partial
  // slip at 1 and 3. In the refused ones the field names the interface that does not fit: with
  // full slip at 1 alone that is interfaces[1], which does not slip with it.
  const Case cases[] = {
      {"", {}},
      {"",
       {Interface::fullSlip(), Interface::fullSlip(), Interface::bonded(), Interface::bonded()}},
      {"",
       {Interface::partialSlip(3), Interface::bonded(), Interface::partialSlip(0),
        Interface::bonded()}},
      {"interfaces[1]",
       {Interface::fullSlip(), Interface::bonded(), Interface::bonded(), Interface::bonded()}},
      {"interfaces[2]",
       {Interface::bonded(), Interface::bonded(), Interface::fullSlip(), Interface::bonded()}},
      {"interfaces[3]",
       {Interface::bonded(), Interface::bonded(), Interface::bonded(), Interface::partialSlip(2)}},
      {"interfaces[0]",
       {Interface::spring(10), Interface::bonded(), Interface::bonded(), Interface::bonded()}},
      {"interfaces[1].slipValue",
       {Interface::bonded(), Interface::partialSlip(0), Interface::bonded(), Interface::bonded()}},
  };
  for (const Case& c : cases) {
    LayeredProblem problem = layeredProblemOf(dualWheelProblem());
    problem.interfaces = c.interfaces;
    const Result<PavementProblem> five = pavementProblemOf(problem);
    if (*c.field == '\0') {
      ASSERT_TRUE(five) << five.error().message;
      EXPECT_EQ(five->layers[1].thickness, 8.0);
    } else {
      ASSERT_FALSE(five) << c.field;
      // A kind of its own, apart from the invalidProblem that analyse gives: the data file cannot
      // express the structure, which need not make it wrong.
      EXPECT_EQ(five.error().kind, ErrorKind::valueNotWritable);
      EXPECT_EQ(five.error().field, c.field) << five.error().message;
    }
  }
  LayeredProblem three = threeLayers();
  const Result<PavementProblem> refused = pavementProblemOf(three);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "A DATA FILE HOLDS FIVE LAYERS, NOT 3");
  // An SI problem is written in the data file's units.
  three.layers = {{3000, .35, 101.6}, {300, .4, 254}, {80, .45, 254}, {80, .45, 254}, {80, .45}};
  // An empty list is accepted for five layers, as in the first case of the table.
  three.interfaces.clear();
  const Result<PavementProblem> five = pavementProblemOf(three);
  ASSERT_TRUE(five);
  // 101.6 mm / 25.4 is 4 in. The quotient may round a bit off, hence a comparison within a few
  // units in the last place.
  EXPECT_DOUBLE_EQ(five->layers[0].thickness, 4.0);
  // 3000 MPa is about 435113 psi.
  EXPECT_DOUBLE_EQ(five->layers[0].modulus, 3000 / 6.894757293168361e-3);
}

}  // namespace
}  // namespace korvan
