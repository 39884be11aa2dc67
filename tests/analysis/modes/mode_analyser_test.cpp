// The per-problem analysis allocates nothing once its analyser exists, in
// every mode: the adaptive integration's workspace is made with the
// analyser, not while a problem is solved. This test binary counts every
// call of the global operator new.

#include "analysis/modes/mode_analyser.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/allocations/counted_allocations.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan {
namespace {

TEST(ProblemAnalysis, AllocatesNothingWhileAProblemIsSolvedInAnyMode) {
  for (const IntegrationMode mode : {IntegrationMode::checkedFixedStepping,
                                     IntegrationMode::fixedStepping, IntegrationMode::accurate}) {
    SCOPED_TRACE(std::string(analysisModeName(mode)));
    ModeAnalyser analyser({mode, 1e-6});
    // Thick asphalt, bonded: the fixed stepping passes its check, so no
    // warning (whose text would be allocated) is made.
    Problem problem =
        testing::layeredProblem({400000, 40000, 20000, 12000, 10000}, {.35, .40, .40, .45, .45});
    problem.thickness = {8.0, 10.0, 10.0, 20.0};
    testing::addLoad(problem, 9000.0, 6.0, 0.0, 0.0);
    testing::addLoad(problem, 9000.0, 6.0, 14.0, 0.0);
    testing::addPosition(problem, 1, 0.0, 0.0, 0.0);
    testing::addPosition(problem, 1, 7.0, 0.0, 8.0);
    testing::addPosition(problem, 3, 3.0, 4.0, 25.0);
    AnalysisWarnings warnings;
    SteppingSummary fixed;
    ModeOutcome outcome;
    ProblemRows rows;
    const std::size_t before = testing::allocationCount();
    ASSERT_FALSE(analyser.analyse(problem, rows, fixed, outcome, warnings).has_value());
    EXPECT_EQ(testing::allocationCount(), before);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(outcome.adaptiveRan, mode != IntegrationMode::fixedStepping);
  }
}

}  // namespace
}  // namespace korvan
