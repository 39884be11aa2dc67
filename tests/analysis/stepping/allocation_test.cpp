// analyseProblem must not allocate: this test binary counts every call of
// the global operator new.
#include <gtest/gtest.h>

#include "analysis/stepping/fixed_stepping.hpp"
#include "tests/allocations/counted_allocations.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"
#include "tests/analysis/stepping/analysis_configurations.hpp"

namespace korvan {
namespace {

// On every kernel path and thread count; the worker sets are made before
// the count starts.
TEST(AnalyseProblem, AllocatesNothing) {
  for (const testing::AnalysisConfiguration& configuration : testing::everyConfiguration()) {
    SCOPED_TRACE(configuration.name());
    const ExecutionOptions options = testing::optionsFor(configuration);
    for (const std::array<double, 3> slip :
         {std::array<double, 3>{1, 1, 1}, std::array<double, 3>{0, 0, 1}}) {
      // Layer 4 softer than layer 5: the scan case of the bonded scheme.
      Problem problem =
          testing::layeredProblem({500000, 50000, 20000, 8000, 10000}, {.35, .40, .45, .45, .45});
      problem.slip = slip;
      testing::addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
      testing::addLoad(problem, 9000.0, 5.35, 14.0, 0.0);
      testing::addPosition(problem, 1, 0.0, 0.0, 0.0);
      testing::addPosition(problem, 1, 7.0, 0.0, 2.0);
      testing::addPosition(problem, 1, 0.0, 0.0, 2.0);
      testing::addPosition(problem, 2, 7.0, 3.0, 10.0);
      testing::addPosition(problem, 3, 0.0, 3.0, 20.0);
      testing::addPosition(problem, 4, 30.0, 3.0, 30.0);
      testing::addPosition(problem, 5, 0.0, 0.0, 60.0);
      const std::size_t before = testing::allocationCount();
      const auto reason = analyseProblem(problem, options).refusal;
      const std::size_t after = testing::allocationCount();
      EXPECT_EQ(reason, std::nullopt);
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
}  // namespace korvan
