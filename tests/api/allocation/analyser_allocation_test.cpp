// A reusable Analyser makes the adaptive integration's workspace once: in
// checkedFixedStepping and accurate mode, analysing a problem allocates
// just what the fixed stepping does (its Results), no workspace. This test
// binary counts every call of the global operator new and its size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "../api_fixtures.hpp"

namespace {

struct Allocations {
  std::size_t count = 0;
  std::size_t largest = 0;  // bytes
};
Allocations allocations;

void* counted(std::size_t size) {
  ++allocations.count;
  allocations.largest = std::max(allocations.largest, size);
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

// Out of line, the news and the deletes: inlined into a caller, GCC takes
// the free of what the replaced operator new returned for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return counted(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace korvan::testing {
namespace {

// The allocations of one call.
template <class Call>
Allocations allocationsOf(Call&& call) {
  allocations = {};
  call();
  return allocations;
}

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
