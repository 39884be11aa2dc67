// The accurate analysis must not allocate once its workspace exists: this
// test binary counts every call of the global operator new.
#include <gtest/gtest.h>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "analysis/modes/stepping_check.hpp"
#include "analysis/stepping/fixed_stepping.hpp"
#include "tests/allocations/counted_allocations.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan {
namespace {

TEST(AccurateAnalysis, AllocatesNothingWhileAProblemIsSolved) {
  AdaptiveWorkspace workspace(256);
  auto results = std::make_unique<AdaptiveResults>();
  auto findings = std::make_unique<CheckFindings>();
  for (const std::array<double, 3> slip :
       {std::array<double, 3>{1, 1, 1}, std::array<double, 3>{0, 0, 1}}) {
    Problem problem =
        testing::layeredProblem({500000, 50000, 20000, 8000, 10000}, {.35, .40, .45, .45, .45});
    problem.slip = slip;
    testing::addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
    testing::addLoad(problem, 9000.0, 5.35, 14.0, 0.0);
    testing::addPosition(problem, 1, 0.0, 0.0, 0.0);
    testing::addPosition(problem, 1, 7.0, 0.0, 2.0);
    testing::addPosition(problem, 3, 3.0, 4.0, 20.0);
    testing::addPosition(problem, 5, 0.0, 0.0, 60.0);
    const std::size_t before = testing::allocationCount();
    AdaptiveSettings settings;
    // The checked mode: the fixed stepping, the adaptive integration and
    // their comparison.
    const SteppingResults fixed = analyseProblem(problem);
    ASSERT_FALSE(fixed.refusal.has_value());
    ASSERT_FALSE(analyseAdaptively(problem, settings, workspace, *results).has_value());
    *findings = compareWithAdaptive(fixed.rows, results->rows, problem.positionCount);
    EXPECT_EQ(testing::allocationCount(), before);
  }
}

}  // namespace
}  // namespace korvan
