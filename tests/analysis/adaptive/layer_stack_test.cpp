// The layers of a general structure solved as a stack: on the data file's
// five layers it gives the five-layer solution's values; a layer split into
// identical bonded layers changes nothing; any number of layers of one
// material is the homogeneous half-space; one layer is the half-space
// itself, in closed form on the load's axis.

#include "analysis/adaptive/layer_stack.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/adaptive/depth_brackets.hpp"
#include "analysis/adaptive/layered_system.hpp"
#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/normalisation.hpp"
#include "tests/analysis/adaptive/general_structure_support.hpp"

namespace korvan {
namespace {

using testing::addLoad;
using testing::analyseStack;
using testing::largestDifference;

// The structure of the physics tests: asphalt, base, subbase, subgrade and
// a stiffer layer 5; thicknesses 4, 12, 10, 20 in.
Problem fiveLayerCase(std::array<double, 3> slip,
                      std::array<double, 5> nu = {.35, .40, .40, .45, .40}) {
  Problem problem = testing::layeredProblem({400000, 40000, 15000, 8000, 20000},
                                            {nu[0], nu[1], nu[2], nu[3], nu[4]});
  problem.slip = slip;
  addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
  addLoad(problem, 9000.0, 5.35, 13.5, 0.0);
  const double depths[][2] = {{1, 0.0},  {1, 2.0},  {1, 4.0},  {2, 4.0},  {2, 10.0}, {3, 16.0},
                              {3, 20.0}, {4, 26.0}, {4, 40.0}, {5, 46.0}, {5, 80.0}};
  for (const auto& d : depths) {
    for (const double x : {0.0, 6.75, 20.0}) {
      testing::addPosition(problem, static_cast<int>(d[0]), x, 3.0, d[1]);
    }
  }
  return problem;
}

struct SlipCase {
  const char* name;
  std::array<double, 3> slip;
  std::array<double, 5> nu = {.35, .40, .40, .45, .40};
};

class StackOfFiveLayers : public ::testing::TestWithParam<SlipCase> {};

// The five-layer solution eliminates one fixed system in the surface's
// coordinates; the stack runs a front layer by layer in local coordinates.
// Both integrated to 1e-10: their values must agree to 1e-9.
TEST_P(StackOfFiveLayers, GivesTheFiveLayerSolution) {
  const Problem five = fiveLayerCase(GetParam().slip, GetParam().nu);
  const AdaptiveResults reference = testing::analyseAccurate(five, 1.0e-10);
  const AdaptiveResults stacked = analyseStack(generalFormOf(five), 1.0e-10);
  EXPECT_TRUE(stacked.summary.toleranceReached);
  const double difference = largestDifference(stacked, reference, five.positionCount);
  EXPECT_LT(difference, 1.0e-9);
  testing::recordMeasured("largest_relative_difference", difference);
}

// The same at one m at a time: the five layers' solve (from the bottom up,
// by reflections) and the stack's (a front from the top down, in local
// coordinates) give the same brackets at every depth of the case, from m
// where the structure is nearly rigid to m where all but layer 1 have
// faded, relative to the largest bracket at each depth (at most 1e-10 was
// the bound set; the measured figure is recorded).
TEST_P(StackOfFiveLayers, SolvesAsTheFiveLayerSystemAtEveryDepthAndM) {
  const Problem five = fiveLayerCase(GetParam().slip, GetParam().nu);
  const NormalisedProblem normalised = normaliseProblem(five);
  const adaptive::LayeredStructure structure =
      adaptive::layeredStructureOf(normalised, normalised.interfaceDepth);
  const NormalisedGeneralProblem general = normaliseGeneralProblem(generalFormOf(five));
  adaptive::LayerStack stack;
  stack.prepare(general);
  ASSERT_EQ(stack.layerCount(), 5);
  ASSERT_DOUBLE_EQ(stack.top(1), normalised.interfaceDepth[0]);
  double worst = 0.0, worstM = 0.0;
  for (double m = 1.0e-4; m < 300.0; m *= 1.05) {
    const adaptive::LayeredCoefficients layered = adaptive::solveLayeredSystem(m, structure);
    stack.solve(m, stack.layerCount());
    for (int i = 0; i < positionsOf(normalised); ++i) {
      const int layer = normalised.positionLayer[i];
      const double z = normalised.positionZ[i];
      const adaptive::DepthForm fiveForm = adaptive::depthFormOf(layer, z, structure);
      const adaptive::DepthForm stackForm = adaptive::depthFormOf(layer, z, stack);
      const auto a = adaptive::depthBrackets(m, fiveForm, layered.layer[fiveForm.layer - 1]);
      const auto b = adaptive::depthBrackets(m, stackForm, stack.coefficients(stackForm.layer - 1));
      const double first[] = {a.Gw, a.Gs, a.Gz, a.Gd, a.Gt};
      const double second[] = {b.Gw, b.Gs, b.Gz, b.Gd, b.Gt};
      double scale = 0.0, difference = 0.0;
      for (int q = 0; q < 5; ++q) {
        scale = std::max(scale, std::fabs(first[q]));
        difference = std::max(difference, std::fabs(first[q] - second[q]));
      }
      // Far below a layer whose factors have faded the brackets underflow
      // into subnormals, where neither solve has digits to compare.
      const double relative = difference / std::max(scale, 1.0e-250);
      if (relative > worst) worst = relative, worstM = m;
    }
  }
  EXPECT_LT(worst, 1.0e-10) << "at m = " << worstM;
  testing::recordMeasured("largest_bracket_difference", worst);
}

INSTANTIATE_TEST_SUITE_P(
    Slips, StackOfFiveLayers,
    ::testing::Values(SlipCase{"bonded", {1, 1, 1}}, SlipCase{"partial_slip", {5, 1, 0.5}},
                      SlipCase{"full_slip_at_1_and_2", {0, 0, 1}},
                      // Below 0 the w row, not the shear row,
                      // has the larger multiplier of C above.
                      SlipCase{"full_slip_negative_poisson", {0, 0, 1}, {-.3, -.6, .40, .45, -.2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The five layers of fiveLayerCase with the interfaces given.
GeneralProblem fiveLayerStack(std::vector<InterfaceModel> interfaces) {
  GeneralProblem problem = generalFormOf(fiveLayerCase({1, 1, 1}));
  problem.interfaces = std::move(interfaces);
  return problem;
}

// Layer k (0-based) cut at `fraction` of its thickness into two layers of
// its material, bonded; the last layer gets a layer of 10 in on top of it.
GeneralProblem splitLayer(GeneralProblem problem, int k, double fraction) {
  LayerModel upper = problem.layers[k];
  LayerModel& lower = problem.layers[k];
  const bool last = k + 1 == static_cast<int>(problem.layers.size());
  upper.thickness = last ? 10.0 : fraction * lower.thickness;
  if (!last) lower.thickness -= upper.thickness;
  problem.layers.insert(problem.layers.begin() + k, upper);
  problem.interfaces.insert(problem.interfaces.begin() + k, testing::bondedInterface);
  // Each position keeps its layer, its face of an interface included; in
  // the layer cut it goes to the part that holds it.
  double cut = upper.thickness;
  for (int layer = 0; layer < k; ++layer) cut += problem.layers[layer].thickness;
  for (int i = 0; i < problem.loading.positionCount; ++i) {
    std::int32_t& layer = problem.loading.positionLayer[i];
    if (layer > k + 1 || (layer == k + 1 && problem.loading.positionZ[i] > cut)) ++layer;
  }
  return problem;
}

// The positions of fiveLayerCase lie on both faces of every interface and
// inside every layer: a position's layer in the split structure is another
// one's number, its brackets of another form (the top layer's correction
// becomes an interior layer's whole response) and its panels others.
TEST(SplittingALayer, IntoTwoIdenticalBondedLayersChangesNoResponse) {
  const struct Case {
    const char* name;
    std::vector<InterfaceModel> interfaces;
    int layer;  // 0-based
    double fraction;
  } cases[] = {
      {"layer 1 in half", {4, testing::bondedInterface}, 0, 0.5},
      {"layer 1 near its top", {4, testing::bondedInterface}, 0, 0.05},
      {"layer 2 under a spring",
       {testing::springInterface(2.0e4), testing::bondedInterface, testing::frictionless,
        testing::bondedInterface},
       1,
       0.3},
      {"layer 3 between frictionless interfaces",
       {testing::bondedInterface, testing::frictionless, testing::frictionless,
        testing::slipInterface(3.0)},
       2,
       0.6},
      {"layer 4 over a slip",
       {testing::bondedInterface, testing::bondedInterface, testing::bondedInterface,
        testing::slipInterface(0.5)},
       3,
       0.5},
      {"the semi-infinite layer",
       {testing::frictionless, testing::bondedInterface, testing::springInterface(500.0),
        testing::bondedInterface},
       4,
       0.0},
  };
  double worst = 0.0;
  for (const Case& c : cases) {
    const GeneralProblem whole = fiveLayerStack(c.interfaces);
    const GeneralProblem split = splitLayer(whole, c.layer, c.fraction);
    const AdaptiveResults reference = analyseStack(whole, 1.0e-10);
    const AdaptiveResults results = analyseStack(split, 1.0e-10);
    EXPECT_TRUE(results.summary.toleranceReached) << c.name;
    const double difference = largestDifference(results, reference, whole.loading.positionCount);
    EXPECT_LT(difference, 1.0e-9) << c.name;
    worst = std::max(worst, difference);
  }
  testing::recordMeasured("largest_relative_difference", worst);
}

constexpr double E = 30000.0;
constexpr double nu = 0.35;
constexpr double radius = 6.0;

// One load at the origin; positions on its axis from the surface to 50
// radii and off it inside, on and beyond the rim.
void addHalfSpaceLoadAndPositions(GeneralProblem& problem) {
  addLoad(problem.loading, 9000.0, radius, 0.0, 0.0);
  for (const double d : {0.0, 0.02, 0.3, 1.0, 2.667, 7.6, 15.0, 50.0}) {
    testing::addPositionAt(problem, 0.0, 0.0, d * radius);
  }
  for (const double z : {2.0, 9.0, 36.0}) {
    for (const auto& xy : {std::array<double, 2>{3.0, 0.0}, {6.0, 0.0}, {-20.0, 9.0}}) {
      testing::addPositionAt(problem, xy[0], xy[1], z);
    }
  }
}

// The closed form on the axis, the point-load solution summed over the
// circle off it.
double largestDifferenceFromTheHalfSpace(const GeneralProblem& problem,
                                         const AdaptiveResults& results) {
  double worst = 0.0;
  const Problem& p = problem.loading;
  for (int i = 0; i < p.positionCount; ++i) {
    const ResponseComponents reference =
        p.positionX[i] == 0.0 && p.positionY[i] == 0.0
            ? testing::onAxisClosedForm(p.pressure[0], radius, nu, E, p.positionZ[i])
            : testing::circleLoadReference(p.pressure[0], radius, nu, E, p.positionX[i],
                                           p.positionY[i], p.positionZ[i]);
    const double difference =
        testing::relativeDifference(testing::componentsOf(results.rows[i]), reference);
    EXPECT_LT(difference, 2.0e-6) << "position " << i + 1;
    worst = std::max(worst, difference);
  }
  return worst;
}

TEST(HalfSpace, OfOneLayerIsItsClosedForms) {
  GeneralProblem problem = testing::stackOf({{E, nu, 0.0}});
  addHalfSpaceLoadAndPositions(problem);
  const AdaptiveResults results = analyseStack(problem);
  EXPECT_TRUE(results.summary.toleranceReached);
  EXPECT_EQ(results.summary.transformPoints, 0);  // nothing to integrate over m
  testing::recordMeasured("largest_relative_difference",
                          largestDifferenceFromTheHalfSpace(problem, results));
}

// Many thin layers of one material, their interfaces bonded, are that
// material's half-space: the stack's solve at every m must keep the
// reflections of the interfaces at zero, however many there are.
TEST(HalfSpace, OfManyThinLayersOfOneMaterial) {
  for (const int layers : {2, 20, 200, 1000}) {
    std::vector<LayerModel> stack(layers, LayerModel{E, nu, 60.0 / (layers - 1)});
    GeneralProblem problem = testing::stackOf(stack);
    addHalfSpaceLoadAndPositions(problem);
    const AdaptiveResults results = analyseStack(problem);
    EXPECT_TRUE(results.summary.toleranceReached) << layers << " layers";
    testing::recordMeasured("largest_relative_difference_" + std::to_string(layers),
                            largestDifferenceFromTheHalfSpace(problem, results));
  }
}

// What the frame refuses of a general structure is refused before any
// integration: no transform point, no value.
TEST(GeneralStructure, OutsideTheModelIsRefusedWithNothingComputed) {
  const auto three = [] {
    GeneralProblem p = testing::stackOf({{400000, .35, 4.0}, {40000, .40, 10.0}, {8000, .45}});
    addLoad(p.loading, 9000.0, 5.35, 0.0, 0.0);
    testing::addPosition(p.loading, 1, 0.0, 0.0, 0.0);
    return p;
  };
  const double nan = std::nan("");
  const struct Case {
    const char* name;
    GeneralProblem problem;
  } cases[] = {
      {"no layers",
       [&] {
         GeneralProblem p = three();
         p.layers.clear();
         p.interfaces.clear();
         return p;
       }()},
      {"1001 layers",
       [&] {
         GeneralProblem p = three();
         p.layers.assign(1001, LayerModel{40000, .4, 1.0});
         p.interfaces.assign(1000, testing::bondedInterface);
         return p;
       }()},
      {"a thickness of 0",
       [&] {
         GeneralProblem p = three();
         p.layers[1].thickness = 0.0;
         return p;
       }()},
      {"a negative thickness",
       [&] {
         GeneralProblem p = three();
         p.layers[0].thickness = -4.0;
         return p;
       }()},
      {"a thickness not a number",
       [&] {
         GeneralProblem p = three();
         p.layers[1].thickness = nan;
         return p;
       }()},
      {"a negative spring",
       [&] {
         GeneralProblem p = three();
         p.interfaces[0] = testing::springInterface(-1.0);
         return p;
       }()},
      {"an infinite spring",
       [&] {
         GeneralProblem p = three();
         p.interfaces[1] = testing::springInterface(HUGE_VAL);
         return p;
       }()},
      {"a spring not a number",
       [&] {
         GeneralProblem p = three();
         p.interfaces[0] = testing::springInterface(nan);
         return p;
       }()},
      {"an interface under the last layer",
       [&] {
         GeneralProblem p = three();
         p.interfaces.push_back(testing::bondedInterface);
         return p;
       }()},
  };
  AdaptiveWorkspace workspace(16);
  for (const Case& c : cases) {
    AdaptiveResults results;
    results.summary.transformPoints = -1;
    const auto refused =
        analyseGeneralAdaptively(c.problem, AdaptiveSettings{}, workspace, results);
    ASSERT_TRUE(refused.has_value()) << c.name;
    EXPECT_FALSE(refused->empty()) << c.name;
    EXPECT_EQ(results.summary.transformPoints, 0) << c.name;
    EXPECT_EQ(results.rows[0].displacement[2], 0.0) << c.name;
  }
}

}  // namespace
}  // namespace korvan
