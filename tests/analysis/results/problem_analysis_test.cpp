// The per-problem analysis allocates nothing once its analyser exists, in
// every mode: the adaptive integration's workspace is made with the
// analyser, not while a problem is solved. This test binary counts every
// call of the global operator new.

#include "analysis/results/problem_analysis.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "tests/analysis/driver/problem_fixtures.hpp"

namespace {
std::size_t allocationCount = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocationCount;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace korvan {
namespace {

TEST(ProblemAnalysis, AllocatesNothingWhileAProblemIsSolvedInAnyMode) {
  for (const IntegrationMode mode : {IntegrationMode::checkedFixedStepping,
                                     IntegrationMode::fixedStepping, IntegrationMode::accurate}) {
    SCOPED_TRACE(std::string(modeName(mode)));
    ProblemAnalyser analyser({mode, 1e-6});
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
    IntegrationSummary fixed;
    IntegrationOutcome outcome;
    const std::size_t before = allocationCount;
    ASSERT_FALSE(analyser.analyse(problem, fixed, outcome, warnings).has_value());
    EXPECT_EQ(allocationCount, before);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(outcome.adaptiveRan, mode != IntegrationMode::fixedStepping);
  }
}

}  // namespace
}  // namespace korvan
