// The adaptive integration's estimate bounds its actual error on problems
// it was not tuned to: generated ones (many loads, far and deep positions,
// bonded, partially slipping and full-slip interfaces) and two of the kind
// where it did not (a deflection far from the load deep in layer 4, a
// partial-slip problem of 12 loads with positions far from them), at 1e-4,
// 1e-6 and 1e-8 against a run at 1e-12. bench/estimate_grid runs the
// larger set.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "analysis/accurate/stepping_check.hpp"
#include "tests/analysis/accurate/accurate_test_support.hpp"
#include "tests/analysis/accurate/generated_problems.hpp"

namespace korvan {
namespace {

constexpr double tolerances[] = {1.0e-4, 1.0e-6, 1.0e-8};

struct Judged {
  int positions = 0;  // with a reference sure enough to judge the estimate
  int underestimated = 0;
};

// Every position whose reference is at least ten times surer than the
// estimate under test: its actual error must not pass the estimate.
Judged judge(const Problem& problem, const std::string& name) {
  static AccurateWorkspace workspace;
  auto reference = std::make_unique<AccurateResults>();
  auto results = std::make_unique<AccurateResults>();
  AccurateSettings tight;
  tight.tolerance = 1.0e-12;
  Judged judged;
  if (analyseAccurately(problem, tight, workspace, *reference)) return judged;
  for (const double tolerance : tolerances) {
    AccurateSettings settings;
    settings.tolerance = tolerance;
    EXPECT_FALSE(analyseAccurately(problem, settings, workspace, *results).has_value()) << name;
    EXPECT_TRUE(results->summary.toleranceReached) << name << " at " << tolerance;
    for (int i = 0; i < problem.positionCount; ++i) {
      const double estimate = results->estimatedError[i];
      if (!(reference->estimatedError[i] <= 0.1 * std::max(estimate, 1.0e-13))) continue;
      ++judged.positions;
      const double actual = largestRelativeDifference(results->rows[i], reference->rows[i]);
      if (actual > estimate) ++judged.underestimated;
      EXPECT_LE(actual, estimate) << name << " at " << tolerance << ", position " << i + 1;
    }
  }
  return judged;
}

TEST(EstimateBound, HoldsOnGeneratedProblems) {
  Judged all;
  for (int seed = 1; seed <= 30; ++seed) {
    testing::ProblemGenerator generator(static_cast<std::uint64_t>(seed));
    const Judged judged = judge(generator.next(), "seed " + std::to_string(seed));
    all.positions += judged.positions;
    all.underestimated += judged.underestimated;
  }
  // Most positions have a reference that can judge them.
  EXPECT_GT(all.positions, 500);
  testing::recordMeasured("judged_positions", all.positions);
}

// The example's structure, one load, positions 291 in away, deep in layer
// 4 and on the surface.
TEST(EstimateBound, HoldsFarFromTheLoadDeepInLayer4) {
  Problem problem =
      testing::layeredProblem({500000, 50000, 20000, 15000, 10000}, {.35, .40, .45, .45, .45});
  testing::addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
  for (const double z : {26.0, 36.0, 46.0}) testing::addPosition(problem, 4, 291.0, 0.0, z);
  testing::addPosition(problem, 1, 291.0, 0.0, 0.0);
  testing::addPosition(problem, 1, 0.0, 0.0, 0.0);
  EXPECT_GT(judge(problem, "far in layer 4").positions, 0);
}

// Partial slip at interfaces 1 and 3, twelve wheels of a gear, positions
// 100 to 290 in away from them.
TEST(EstimateBound, HoldsForAPartialSlipGearOfTwelveLoads) {
  Problem problem =
      testing::layeredProblem({400000, 60000, 25000, 12000, 8000}, {.35, .35, .40, .45, .45});
  problem.slip = {3.0, 1.0, 5.0};
  for (int j = 0; j < 12; ++j) {
    testing::addLoad(problem, 25000.0, 8.0, 20.0 * (j % 4), 30.0 * (j / 4));
  }
  for (const double x : {160.0, 250.0, 350.0}) {
    for (const double z : {0.0, 4.0, 16.0, 46.0, 90.0}) {
      testing::addPosition(problem, testing::layerAtDepth(z), x, 30.0, z);
    }
  }
  EXPECT_GT(judge(problem, "gear of twelve").positions, 0);
}

}  // namespace
}  // namespace korvan
