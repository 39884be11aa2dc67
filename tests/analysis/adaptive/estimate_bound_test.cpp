// The adaptive integration's estimate bounds its actual error on problems
// it was not tuned to: generated ones (many loads, far and deep positions,
// bonded, partially slipping and full-slip interfaces), at 1e-4, 1e-6 and
// 1e-8 against a run at 1e-12. bench/estimate_grid runs the larger set.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "analysis/modes/stepping_check.hpp"
#include "tests/analysis/adaptive/adaptive_test_support.hpp"
#include "tests/analysis/adaptive/generated_problems.hpp"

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
  static AdaptiveWorkspace workspace;
  auto reference = std::make_unique<AdaptiveResults>();
  auto results = std::make_unique<AdaptiveResults>();
  AdaptiveSettings tight;
  tight.tolerance = 1.0e-12;
  Judged judged;
  if (analyseAdaptively(problem, tight, workspace, *reference)) return judged;
  for (const double tolerance : tolerances) {
    AdaptiveSettings settings;
    settings.tolerance = tolerance;
    EXPECT_FALSE(analyseAdaptively(problem, settings, workspace, *results).has_value()) << name;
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

// The generated problems where the estimate fell shortest before (of the
// first 300): its worst at 1e-4 (full slip, 11 loads, a position 107 in deep,
// 2100 times), at 1e-6 (full slip, 10 loads, 15 times) and the worst with
// partial slip (1.5 at interface 1, 12 loads, a position in layer 5 35 to
// 75 in from them, 10 times at 1e-6).
TEST(EstimateBound, HoldsWhereItFellShortBefore) {
  for (const std::uint64_t seed : {5u, 231u, 292u}) {
    testing::ProblemGenerator generator(seed);
    EXPECT_GT(judge(generator.next(), "seed " + std::to_string(seed)).positions, 0);
  }
}

}  // namespace
}  // namespace korvan
