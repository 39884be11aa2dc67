/*
 * Checks how a layered structure with any number of layers is converted, validated and scaled. A
 * five-layer problem is turned into the general form and back, and the way back yields nothing
 * when the interfaces or the layer count do not fit the data file's form. Further tests spoil one
 * valid problem in many ways to see it refused, and compare the normalised lengths and springs
 * with values worked out by hand.
 */
#include "analysis/problem/general_problem.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan {
namespace {

using testing::addLoad;
using testing::addPosition;
using testing::layeredProblem;

constexpr InterfaceModel bonded{ContactKind::bonded, 1.0};
constexpr InterfaceModel fullSlip{ContactKind::fullSlip, 0.0};
InterfaceModel slip(double value) {
  return {ContactKind::partialSlip, value};
}
InterfaceModel spring(double stiffness) {
  return {ContactKind::spring, stiffness};
}

// The loads and the position come from a five-layer problem, but the interfaces are replaced as
// given, with no check of their number. A caller that passes other than four must resize the
// layers to match, as the three-layer tests do.
GeneralProblem fiveLayers(std::vector<InterfaceModel> interfaces) {
  Problem five = layeredProblem({500000, 50000, 20000, 10000, 5000}, {.35, .4, .4, .45, .45});
  addLoad(five, 9000, 5.35, 0, 0);
  addPosition(five, 2, 0, 0, 4);
  GeneralProblem general = generalFormOf(five);
  general.interfaces = std::move(interfaces);
  return general;
}

TEST(GeneralProblem, DataFileSlipValuesKeepTheirFiveLayerForm) {
  struct Case {
    std::array<double, 3> slip;
    // A first slip value of 0 means full slip at interfaces 1 and 2 with interface 3 bonded,
    // whatever the other two say: {0, 7, 3} comes back as {0, 0, 1}. {4, 0, 0} has full slip at 2
    // and 3 and comes back the same way in this table, while {1, 2, 0} is kept.
    std::array<double, 3> analysed;  // what the fixed stepping's form holds
  };
  for (const Case& c :
       {Case{{1, 1, 1}, {1, 1, 1}}, Case{{5, 1, 1000}, {5, 1, 1000}}, Case{{1, 2, 0}, {1, 2, 0}},
        Case{{0, 7, 3}, {0, 0, 1}}, Case{{4, 0, 0}, {0, 0, 1}}}) {
    Problem five = layeredProblem({500000, 50000, 20000, 10000, 5000}, {.35, .4, .4, .45, .45});
    five.slip = c.slip;
    addLoad(five, 9000, 5.35, 1, 2);
    addPosition(five, 3, 0, 0, 16);
    const std::optional<Problem> back = fixedSteppingFormOf(generalFormOf(five));
    ASSERT_TRUE(back) << c.slip[0] << ' ' << c.slip[1] << ' ' << c.slip[2];
    // Exact equality is meant: the way there and back must not round or rescale anything.
    EXPECT_EQ(back->slip, c.analysed);
    EXPECT_EQ(back->modulus, five.modulus);
    EXPECT_EQ(back->thickness, five.thickness);
    EXPECT_EQ(back->pressure, five.pressure);
    EXPECT_EQ(back->positionZ, five.positionZ);
  }
}

TEST(GeneralProblem, OtherStructuresHaveNoFiveLayerForm) {
  const std::vector<std::vector<InterfaceModel>> others{
      {fullSlip, bonded, bonded, bonded},      // frictionless under layer 1 alone
      {bonded, fullSlip, bonded, bonded},      //
      {fullSlip, fullSlip, slip(3), bonded},   // the data file's full slip bonds interface 3
      {bonded, bonded, fullSlip, bonded},      //
      {bonded, bonded, bonded, slip(2)},       // interface 4 is always bonded in a data file
      {slip(0), bonded, bonded, bonded},       // 0 at interface 1 would read as full slip
      {spring(100), bonded, bonded, bonded}};  //
  for (const auto& interfaces : others) {
    EXPECT_FALSE(fixedSteppingFormOf(fiveLayers(interfaces)));
  }
  // A partial slip of 1 at interface 4 counts as bonded, so this one has the five-layer form.
  EXPECT_TRUE(fixedSteppingFormOf(fiveLayers({fullSlip, fullSlip, bonded, slip(1)})));
  // Two interfaces join three layers, so the structure is consistent and its layer count alone
  // rules the form out.
  GeneralProblem three = fiveLayers({bonded, bonded});
  three.layers.resize(3);
  EXPECT_FALSE(fixedSteppingFormOf(three));
}

TEST(GeneralProblem, RefusesWhatNoEngineCanAnalyse) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*spoil)(GeneralProblem&);
  };
  const Case cases[] = {
      {"no layer",
       [](GeneralProblem& p) {
         p.layers.clear();
         p.interfaces.clear();
       }},
      {"1001 layers",
       [](GeneralProblem& p) {
         p.layers.assign(1001, {1000, .3, 1});
         // One interface fewer than layers, so that the refusal is due to the number of layers and
         // not to a mismatch.
         p.interfaces.assign(1000, bonded);
       }},
      {"an interface under the last layer",
       [](GeneralProblem& p) { p.interfaces.push_back(bonded); }},
      {"thickness 0", [](GeneralProblem& p) { p.layers[3].thickness = 0; }},
      {"modulus NaN", [](GeneralProblem& p) { p.layers[4].modulus = std::nan(""); }},
      {"Poisson's ratio .6", [](GeneralProblem& p) { p.layers[0].poissonRatio = .6; }},
      {"spring negative", [](GeneralProblem& p) { p.interfaces[2] = spring(-1); }},
      {"spring infinite", [](GeneralProblem& p) { p.interfaces[2] = spring(HUGE_VAL); }},
      {"position in layer 6", [](GeneralProblem& p) { p.loading.positionLayer[0] = 6; }},
      {"load not finite", [](GeneralProblem& p) { p.loading.pressure[0] = HUGE_VAL; }},
  };
  for (const Case& c : cases) {
    // Built afresh for each case so that no damage carries over. A spring of stiffness 0 and a
    // full slip are valid here, and the assertion below shows that the refusal comes from the
    // spoiling alone.
    GeneralProblem problem = fiveLayers({bonded, spring(0), fullSlip, bonded});
    ASSERT_FALSE(findInvalidGeneralData(problem));
    c.spoil(problem);
    EXPECT_TRUE(findInvalidGeneralData(problem)) << c.what;
  }
  // The last layer's thickness is not read.
  GeneralProblem problem = fiveLayers({bonded, bonded, bonded, bonded});
  problem.layers[4].thickness = -1;
  EXPECT_FALSE(findInvalidGeneralData(problem));
}

TEST(GeneralProblem, NormalisesByTheTopLayerOrTheWidestLoad) {
  GeneralProblem three = fiveLayers({bonded, spring(250)});
  // The unit is layer 1's thickness, 2 in. The interfaces at 2 and 2 + 6 = 8 in become 1 and 4,
  // and the position at 4 in becomes 2. Moduli keep their units.
  three.layers = {{3000, .35, 2.0}, {300, .4, 6.0}, {100, .45, 0.0}};
  const NormalisedGeneralProblem n = normaliseGeneralProblem(three);
  EXPECT_EQ(n.loading.lengthUnit, 2.0);
  EXPECT_EQ(n.interfaceDepth, (std::vector<double>{1.0, 4.0}));
  EXPECT_EQ(n.loading.radius[0], 5.35 / 2.0);
  EXPECT_EQ(n.loading.positionZ[0], 2.0);
  EXPECT_EQ(n.interfaces[1].value, 500.0);  // psi/in times L: psi per L
  EXPECT_EQ(n.modulus, (std::vector<double>{3000, 300, 100}));

  GeneralProblem halfSpace = three;
  // The one layer left is also the last, so its thickness of 2 in does not set the unit; the wider
  // of the radii 5.35 and 8 does.
  halfSpace.layers.resize(1);
  halfSpace.interfaces.clear();
  addLoad(halfSpace.loading, 100, 8.0, 0, 0);
  const NormalisedGeneralProblem h = normaliseGeneralProblem(halfSpace);
  EXPECT_EQ(h.loading.lengthUnit, 8.0);
  EXPECT_TRUE(h.interfaceDepth.empty());
}

}  // namespace
}  // namespace korvan
