// The accurate analysis must not allocate once its workspace exists: this
// test binary counts every call of the global operator new.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

// A general structure's normalised copy and its layers' storage are made
// before it is solved: their allocations do not depend on the work, which
// grows from the loosest tolerance to the tightest here.
TEST(AccurateAnalysis, OfAGeneralStructureAllocatesNothingWhileItIsSolved) {
  GeneralProblem problem;
  problem.layers.push_back({450000.0, 0.35, 5.0});
  for (int k = 0; k < 198; ++k) problem.layers.push_back({8000.0 + 100.0 * k, 0.45, 0.5});
  problem.layers.push_back({60000.0, 0.40, 0.0});
  problem.interfaces.assign(199, InterfaceModel{});
  problem.interfaces[0] = {ContactKind::spring, 2000.0};
  problem.interfaces[1] = {ContactKind::fullSlip, 0.0};
  testing::addLoad(problem.loading, 9000.0, 5.35, 0.0, 0.0);
  testing::addLoad(problem.loading, 9000.0, 5.35, 14.0, 0.0);
  testing::addPosition(problem.loading, 1, 0.0, 0.0, 0.0);
  testing::addPosition(problem.loading, 2, 7.0, 0.0, 5.0);
  testing::addPosition(problem.loading, 50, 3.0, 4.0, 30.0);
  testing::addPosition(problem.loading, 200, 0.0, 0.0, 110.0);
  AdaptiveWorkspace workspace(512);
  auto results = std::make_unique<AdaptiveResults>();
  std::vector<std::size_t> allocations;
  std::vector<std::int64_t> points;
  for (const double tolerance : {1.0e-2, 1.0e-2, 1.0e-6, 1.0e-12}) {
    AdaptiveSettings settings;
    settings.tolerance = tolerance;
    const std::size_t before = testing::allocationCount();
    ASSERT_FALSE(analyseGeneralAdaptively(problem, settings, workspace, *results).has_value());
    allocations.push_back(testing::allocationCount() - before);
    points.push_back(results->summary.transformPoints);
  }
  // The first run sized the workspace for the 200 layers.
  EXPECT_GE(allocations[0], allocations[1]);
  EXPECT_EQ(allocations[2], allocations[1]);
  EXPECT_EQ(allocations[3], allocations[1]);
  EXPECT_GT(points[3], points[1] + 100);
}

}  // namespace
}  // namespace korvan
