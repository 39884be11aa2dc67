// A structure that the fixed stepping cannot analyse gets the adaptive
// integration's values in every mode, and says so; one that it can (the
// data file's five layers and slip values, whatever form they come in)
// keeps the mode's own values, bit for bit.

#include <gtest/gtest.h>

#include <string>

#include "analysis/modes/solved_problem.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan {
namespace {

constexpr IntegrationMode modes[] = {IntegrationMode::checkedFixedStepping,
                                     IntegrationMode::fixedStepping, IntegrationMode::accurate};

Problem fiveLayers() {
  Problem problem =
      testing::layeredProblem({400000, 40000, 20000, 12000, 10000}, {.35, .40, .40, .45, .45});
  problem.slip = {0.0, 0.0, 1.0};  // full slip at interfaces 1 and 2
  testing::addLoad(problem, 9000.0, 6.0, 0.0, 0.0);
  testing::addPosition(problem, 1, 0.0, 0.0, 0.0);
  testing::addPosition(problem, 2, 7.0, 0.0, 4.0);
  testing::addPosition(problem, 5, 3.0, 4.0, 60.0);
  return problem;
}

TEST(GeneralStructureModes, AStructureTheSteppingCannotTakeIsAnalysedAccurately) {
  GeneralProblem general = generalFormOf(fiveLayers());
  // Frictionless under the asphalt alone.
  general.interfaces[1] = {ContactKind::bonded, 1.0};
  AdaptiveWorkspace workspace;
  AdaptiveResults accurate;
  ASSERT_FALSE(analyseGeneralAdaptively(general, AdaptiveSettings{}, workspace, accurate));
  for (const IntegrationMode mode : modes) {
    SCOPED_TRACE(std::string(analysisModeName(mode)));
    ModeAnalyser analyser({mode, defaultAccurateTolerance});
    const SolvedProblem solved = solveGeneralProblem(general, "", analyser);
    ASSERT_TRUE(solved.analysed()) << solved.refusal;
    EXPECT_TRUE(solved.generalStructure);
    EXPECT_EQ(solved.outcome.choice.mode, IntegrationMode::accurate);
    EXPECT_TRUE(solved.outcome.adaptiveRan);
    for (int i = 0; i < general.loading.positionCount; ++i) {
      EXPECT_EQ(solved.rows[i].displacement, accurate.rows[i].displacement);
      EXPECT_EQ(solved.rows[i].shearStress, accurate.rows[i].shearStress);
      EXPECT_EQ(solved.outcome.estimatedError[i], accurate.estimatedError[i]);
    }
  }
}

TEST(GeneralStructureModes, TheDataFileStructuresKeepTheirModesValues) {
  const Problem five = fiveLayers();
  for (const IntegrationMode mode : modes) {
    SCOPED_TRACE(std::string(analysisModeName(mode)));
    ModeAnalyser analyser({mode, defaultAccurateTolerance});
    const SolvedProblem direct = solveProblem(five, "", analyser);
    const SolvedProblem general = solveGeneralProblem(generalFormOf(five), "", analyser);
    ASSERT_TRUE(general.analysed()) << general.refusal;
    EXPECT_FALSE(general.generalStructure);
    EXPECT_EQ(general.outcome.choice.mode, mode);
    for (int i = 0; i < five.positionCount; ++i) {
      EXPECT_EQ(general.rows[i].normalStress, direct.rows[i].normalStress);
      EXPECT_EQ(general.rows[i].displacement, direct.rows[i].displacement);
    }
  }
}

}  // namespace
}  // namespace korvan
