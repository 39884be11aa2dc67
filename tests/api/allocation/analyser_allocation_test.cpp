// A reusable Analyser makes the adaptive integration's workspace once: in
// checkedFixedStepping and accurate mode, analysing a problem allocates
// just what the fixed stepping does (its Results), no workspace. This test
// binary counts every call of the global operator new and its size.

#include <gtest/gtest.h>

#include "../../allocations/counted_allocations.hpp"
#include "../api_fixtures.hpp"

namespace korvan::testing {
namespace {

TEST(AnalyserAllocations, AreTheFixedSteppingsAloneInEveryMode) {
  // Thick asphalt, bonded: the fixed stepping passes its check, so no
  // warning (whose text would be allocated) is made.
  PavementProblem problem = dualWheelProblem(8.0);
  Result<Analyser> fixed = Analyser::create({.mode = AnalysisMode::fixedStepping});
  ASSERT_TRUE(fixed.ok());
  const Allocations fixedStepping = allocationsOf([&] { (void)fixed->analyse(problem); });
  EXPECT_LT(fixedStepping.largest, 64u * 1024u);

  for (const AnalysisMode mode : {AnalysisMode::checkedFixedStepping, AnalysisMode::accurate}) {
    SCOPED_TRACE(mode == AnalysisMode::accurate ? "accurate" : "checked");
    Result<Analyser> analyser = Analyser::create({.mode = mode});
    ASSERT_TRUE(analyser.ok());
    for (int round = 0; round < 2; ++round) {
      std::size_t warnings = 1;
      const Allocations reused = allocationsOf([&] {
        const Result<Results> results = analyser->analyse(problem);
        warnings = results.ok() ? results->warnings.size() : 1;
      });
      ASSERT_EQ(warnings, 0u);
      EXPECT_EQ(reused.count, fixedStepping.count);
      EXPECT_EQ(reused.largest, fixedStepping.largest);
    }
    // The convenience form makes the workspace, megabytes of it, per call.
    const Allocations perCall = allocationsOf([&] { (void)analyse(problem, {.mode = mode}); });
    EXPECT_GT(perCall.largest, 1024u * 1024u);
  }
}

}  // namespace
}  // namespace korvan::testing
