// The corners where the accurate mode used to take seconds: a thin top
// layer under a gear of loads, a position deep below the layer it names,
// and a load thousands of inches from positions just below the surface.
// Each is set beside a reference of far more work at a tighter tolerance:
// its estimates must bound its actual errors, and where it stops short it
// must say so, naming the far load. (Their times are measured in
// bench/corner_times, not here.)

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/adaptive/work_bound.hpp"
#include "analysis/modes/mode_analyser.hpp"
#include "analysis/modes/solved_problem.hpp"
#include "tests/analysis/adaptive/general_structure_support.hpp"

namespace korvan::testing {
namespace {

GeneralProblem fiveLayerStructure(double topThickness) {
  return stackOf({{1000000, .35, topThickness},
                  {50000, .35, 12},
                  {20000, .40, 10},
                  {10000, .45, 20},
                  {6000, .45, 0}});
}

// Nine wheels of a gear on 0.5 in of asphalt, positions at the surface and
// just below it.
GeneralProblem thinTopGear() {
  GeneralProblem g = fiveLayerStructure(0.5);
  for (int j = 0; j < 9; ++j) addLoad(g.loading, 9000, 5.35, 14.0 * (j % 3), 20.0 * (j / 3));
  for (const double z : {0.0, 0.05, 0.5}) {
    addPositionAt(g, 7.0, 10.0, z);
    addPositionAt(g, 0.0, 0.0, z);
  }
  return g;
}

// A position 100 in deep that names layer 2 beside two in their own layers.
GeneralProblem deepPositionNamingLayer2() {
  GeneralProblem g = fiveLayerStructure(4.0);
  addLoad(g.loading, 9000, 5.35, 0, 0);
  addPositionAt(g, 0, 0, 2.0);
  addPositionAt(g, 10, 0, 30.0);
  addPosition(g.loading, 2, 0, 0, 100.0);
  return g;
}

// A wheel and a second 20000 in away, positions just below the surface.
GeneralProblem farLoad() {
  GeneralProblem g = fiveLayerStructure(4.0);
  addLoad(g.loading, 9000, 5.35, 0, 0);
  addLoad(g.loading, 9000, 5.35, 20000, 0);
  for (const double x : {0.0, 10.0}) addPositionAt(g, x, 0, 0.3);
  return g;
}

AdaptiveResults analysedWith(const GeneralProblem& g, const AdaptiveSettings& settings) {
  static AdaptiveWorkspace workspace(8192);
  AdaptiveResults results;
  const auto refused = analyseGeneralAdaptively(g, settings, workspace, results);
  EXPECT_FALSE(refused.has_value()) << *refused;
  return results;
}

struct CornerCase {
  const char* name;
  GeneralProblem (*problem)();
  int positionsWithReference;  // the first ones; the rest have no limit to converge to
};

const CornerCase cornerCases[] = {
    {"thin top under a gear", thinTopGear, 6},
    {"deep position naming layer 2", deepPositionNamingLayer2, 2},
    {"far load", farLoad, 2},
};

TEST(CornerCases, EstimatesBoundTheActualErrors) {
  for (const CornerCase& c : cornerCases) {
    SCOPED_TRACE(c.name);
    const GeneralProblem g = c.problem();
    AdaptiveSettings settings;
    settings.tolerance = 1.0e-6;
    const AdaptiveResults value = analysedWith(g, settings);
    AdaptiveSettings tight;
    tight.tolerance = 1.0e-10;
    tight.maxPanels = 8192;
    tight.maxWork = std::int64_t{1} << 40;
    const AdaptiveResults reference = analysedWith(g, tight);
    for (int i = 0; i < c.positionsWithReference; ++i) {
      SCOPED_TRACE(i + 1);
      const double actual =
          relativeDifference(componentsOf(value.rows[i]), componentsOf(reference.rows[i]));
      EXPECT_LE(actual, value.estimatedError[i] + 1e-9);
      if (value.summary.toleranceReached) {
        EXPECT_LE(actual, 2.0e-6);
      }
    }
  }
}

// The position outside its layer has an integrand that grows with m: it
// must not take the panels of the others, which reach the tolerance with
// the work they take without it.
TEST(CornerCases, APositionOutsideItsLayerDoesNotTakeThePanels) {
  const GeneralProblem g = deepPositionNamingLayer2();
  GeneralProblem without = g;
  without.loading.positionCount = 2;
  const AdaptiveResults with = analysedWith(g, AdaptiveSettings{});
  const AdaptiveResults alone = analysedWith(without, AdaptiveSettings{});
  EXPECT_FALSE(with.summary.toleranceReached);
  EXPECT_NE(with.summary.transformStop, adaptive::QuadratureStop::workBound);
  EXPECT_LE(with.summary.panels, 3 * alone.summary.panels);
  for (int i = 0; i < 2; ++i) {
    EXPECT_LE(with.estimatedError[i], 1.0e-6);
    EXPECT_LE(relativeDifference(componentsOf(with.rows[i]), componentsOf(alone.rows[i])), 2e-6);
  }
}

// The far load's pair cannot be followed within the bound: the work stops
// at the bound (half the bound, about half the points), and the warning
// names the load, the position and the distance.
TEST(CornerCases, AFarLoadStopsAtTheBoundOnTheWorkAndIsNamed) {
  const GeneralProblem g = farLoad();
  AdaptiveSettings half;
  half.maxWork = adaptive::transformWorkBoundAt(1.0e-6) / 2;
  const AdaptiveResults full = analysedWith(g, AdaptiveSettings{});
  const AdaptiveResults halved = analysedWith(g, half);
  EXPECT_EQ(full.summary.transformStop, adaptive::QuadratureStop::workBound);
  EXPECT_LE(halved.summary.transformPoints, 0.55 * full.summary.transformPoints);
  EXPECT_EQ(full.summary.farLoad, 2);
  EXPECT_EQ(full.summary.farDistance, 20000.0);

  for (const Units units : {Units::us, Units::si}) {
    GeneralProblem stated = g;
    stated.statedIn = units;
    ModeAnalyser analyser({IntegrationMode::accurate, 1.0e-6});
    const SolvedProblem solved = solveGeneralProblem(stated, "", analyser);
    ASSERT_TRUE(solved.analysed()) << solved.refusal;
    std::string texts;
    for (const AnalysisWarning& w : solved.warnings) texts += w.text + "\n";
    const std::string named = units == Units::us ? "LOADED AREA 2 IS 20000.000 IN. FROM POSITION "
                                                 : "LOADED AREA 2 IS 508000.000 MM. FROM POSITION ";
    EXPECT_NE(texts.find("THE ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF 1E-06 WITHIN "
                         "ITS BOUNDS: " +
                         named),
              std::string::npos)
        << texts;
  }
}

}  // namespace
}  // namespace korvan::testing
