// What the tolerance promises and what the bounds guarantee: a tighter
// tolerance moves the results by less than the looser one, and at the
// check's 1e-4 by less than the estimate; where the fixed
// stepping is accurate both agree to 0.1 %; a problem that cannot reach its
// tolerance within the bound on the work still ends, with finite values
// and the miss reported; a tolerance outside [1e-12, 1e-2] is refused.

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/stepping/fixed_stepping.hpp"
#include "tests/analysis/adaptive/adaptive_test_support.hpp"

namespace korvan {
namespace {

// A dual wheel on a bonded structure with positions from the surface to
// deep in layer 5.
Problem dualWheel(std::array<double, 3> slip) {
  Problem problem =
      testing::layeredProblem({500000, 50000, 20000, 15000, 10000}, {.35, .40, .45, .45, .45});
  problem.slip = slip;
  testing::addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
  testing::addLoad(problem, 9000.0, 5.35, 13.5, 0.0);
  for (const double z : {0.0, 2.0, 4.0, 10.0, 26.0, 60.0}) {
    for (const double x : {0.0, 6.75, 20.0}) {
      testing::addPosition(problem, testing::layerAtDepth(z), x, 3.0, z);
    }
  }
  return problem;
}

struct SlipCase {
  const char* name;
  std::array<double, 3> slip;
};

class Convergence : public ::testing::TestWithParam<SlipCase> {};

TEST_P(Convergence, TighterToleranceMovesResultsByLessThanTheLooserOne) {
  const Problem problem = dualWheel(GetParam().slip);
  const AdaptiveResults loose = testing::analyseAccurate(problem, 1.0e-6);
  const AdaptiveResults tight = testing::analyseAccurate(problem, 1.0e-8);
  EXPECT_TRUE(loose.summary.toleranceReached);
  EXPECT_TRUE(tight.summary.toleranceReached);
  EXPECT_LE(tight.summary.largestEstimatedError, 1.0e-8);
  double worst = 0.0;
  for (int i = 0; i < problem.positionCount; ++i) {
    const double difference = testing::relativeDifference(testing::componentsOf(loose.rows[i]),
                                                          testing::componentsOf(tight.rows[i]));
    EXPECT_LT(difference, 1.0e-6) << "position " << i + 1;
    // The estimate of the looser run bounds its actual error.
    EXPECT_LE(difference, std::max(loose.estimatedError[i], 1.0e-9) * 10.0) << "position " << i + 1;
    worst = std::max(worst, difference);
  }
  testing::recordMeasured("worst_relative_difference", worst);
}

// The check's tolerance and the loosest one, where the first cut is
// coarser: the tolerance is reached with the actual error far inside it,
// and the estimate bounds the actual error (a looser tolerance than the
// check's, integrated as loosely as it allows, left estimates some 400
// times below the error on the full-slip row).
TEST_P(Convergence, LooseTolerancesKeepTheirPromise) {
  const Problem problem = dualWheel(GetParam().slip);
  const AdaptiveResults reference = testing::analyseAccurate(problem, 1.0e-10);
  for (const double tolerance : {1.0e-4, 1.0e-2}) {
    const AdaptiveResults loose = testing::analyseAccurate(problem, tolerance);
    EXPECT_TRUE(loose.summary.toleranceReached) << tolerance;
    EXPECT_LE(loose.summary.largestEstimatedError, tolerance);
    for (int i = 0; i < problem.positionCount; ++i) {
      const double difference = testing::relativeDifference(
          testing::componentsOf(loose.rows[i]), testing::componentsOf(reference.rows[i]));
      EXPECT_LT(difference, 0.1 * tolerance) << tolerance << ", position " << i + 1;
      // The estimate bounds the error at every tolerance, the loosest too.
      EXPECT_LE(difference, loose.estimatedError[i]) << tolerance << ", position " << i + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Slips, Convergence,
                         ::testing::Values(SlipCase{"bonded", {1, 1, 1}},
                                           SlipCase{"partial_slip", {3, 1, 1}},
                                           SlipCase{"full_slip", {0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Thick asphalt, a moderate radius, bonded layers, positions in layers 1 to
// 4: where the fixed stepping is accurate.
TEST(AgreementWithFixedStepping, WithinATenthOfAPercentWhereTheSteppingIsAccurate) {
  Problem problem =
      testing::layeredProblem({400000, 40000, 20000, 12000, 10000}, {.35, .40, .40, .45, .45});
  problem.thickness = {8.0, 10.0, 10.0, 20.0};
  testing::addLoad(problem, 9000.0, 6.0, 0.0, 0.0);
  for (const double z : {0.0, 4.0, 8.0, 12.0, 22.0, 40.0}) {
    const int layer = z <= 8.0 ? 1 : z <= 18.0 ? 2 : z <= 28.0 ? 3 : 4;
    for (const double x : {0.0, 4.0, 9.0}) testing::addPosition(problem, layer, x, 0.0, z);
  }
  const AdaptiveResults accurate = testing::analyseAccurate(problem);
  Problem fixed = problem;
  const SteppingResults fixedSolved = analyseProblem(fixed);
  ASSERT_FALSE(fixedSolved.refusal.has_value());
  double worst = 0.0;
  for (int i = 0; i < problem.positionCount; ++i) {
    const double difference = testing::relativeDifference(
        testing::componentsOf(fixedSolved.rows[i]), testing::componentsOf(accurate.rows[i]));
    EXPECT_LT(difference, 1.0e-3) << "position " << i + 1;
    worst = std::max(worst, difference);
  }
  testing::recordMeasured("worst_relative_difference", worst);
}

// Far positions at the smallest tolerance with room for only a few panels.
TEST(BoundOnTheWork, AProblemBeyondTheBoundEndsWithFiniteValuesAndSaysSo) {
  Problem problem = dualWheel({1, 1, 1});
  testing::addPosition(problem, 1, 3000.0, 0.0, 0.5);
  AdaptiveWorkspace workspace(64);
  AdaptiveSettings settings;
  settings.tolerance = 1.0e-12;
  settings.maxPanels = 40;
  AdaptiveResults results;
  ASSERT_FALSE(analyseAdaptively(problem, settings, workspace, results).has_value());
  EXPECT_FALSE(results.summary.toleranceReached);
  EXPECT_LE(results.summary.panels, 40);
  EXPECT_GT(results.summary.largestEstimatedError, settings.tolerance);
  for (int i = 0; i < problem.positionCount; ++i) {
    for (const double v : testing::componentsOf(results.rows[i])) EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(std::isfinite(results.estimatedError[i]));
  }
}

// Without a load every response, every error and every scale is 0: the
// estimates are 0, not 0 / 0.
TEST(BoundOnTheWork, AProblemWithoutLoadHasErrorsOfZero) {
  Problem problem = dualWheel({1, 1, 1});
  for (int j = 0; j < problem.loadedAreaCount; ++j) problem.load[j] = problem.pressure[j] = 0.0;
  const AdaptiveResults results = testing::analyseAccurate(problem);
  EXPECT_TRUE(results.summary.toleranceReached);
  for (int i = 0; i < problem.positionCount; ++i) {
    EXPECT_EQ(results.estimatedError[i], 0.0) << "position " << i + 1;
    EXPECT_EQ(results.rows[i].displacement[2], 0.0);
  }
}

TEST(Tolerance, OutsideItsRangeIsRefused) {
  const Problem problem = dualWheel({1, 1, 1});
  AdaptiveWorkspace workspace(16);
  AdaptiveResults results;
  for (const double tolerance : {0.0, 1.0e-13, 0.02, -1.0e-6, std::nan("")}) {
    AdaptiveSettings settings;
    settings.tolerance = tolerance;
    EXPECT_TRUE(analyseAdaptively(problem, settings, workspace, results).has_value()) << tolerance;
  }
  for (const double tolerance : {1.0e-12, 1.0e-2}) {
    AdaptiveSettings settings;
    settings.tolerance = tolerance;
    EXPECT_FALSE(analyseAdaptively(problem, settings, workspace, results).has_value()) << tolerance;
  }
}

}  // namespace
}  // namespace korvan
