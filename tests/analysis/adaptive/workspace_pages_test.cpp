// A small problem touches only the pages of the workspace that it uses: the
// workspace reserves megabytes for the largest problem, and once touched
// them whole in every process, so that a run of one small problem in the
// accurate mode or the checked default took three times as long as one
// without the check.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "tests/analysis/adaptive/adaptive_test_support.hpp"

namespace korvan::testing {
namespace {

// 2 MB of 4 KB pages, code included; the whole workspace is over 10 MB
// (more than 2,500 pages). Under AddressSanitizer its shadow memory and its
// allocator's own pages come on top of what the analysis touches.
#if defined(__SANITIZE_ADDRESS__)
constexpr long mostPageFaults = 1024;
#else
constexpr long mostPageFaults = 512;
#endif

long minorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

TEST(AdaptiveWorkspace, ASmallProblemTouchesOnlyWhatItUses) {
  Problem problem =
      layeredProblem({400000.0, 100000.0, 30000.0, 15000.0, 7500.0}, {0.35, 0.35, 0.4, 0.4, 0.45});
  addLoad(problem, 9000.0, 6.0, 0.0, 0.0);
  addPosition(problem, 1, 0.0, 0.0, 0.0);
  addPosition(problem, 2, 8.0, 0.0, 4.0);
  addPosition(problem, 5, 0.0, 0.0, 46.0);
  AdaptiveSettings settings;
  AdaptiveResults results;
  const long before = minorPageFaults();
  AdaptiveWorkspace workspace;
  const auto refused = analyseAdaptively(problem, settings, workspace, results);
  const long faults = minorPageFaults() - before;
  ASSERT_FALSE(refused.has_value()) << *refused;
  EXPECT_GT(results.summary.transformPoints, 0);
  EXPECT_LT(faults, mostPageFaults) << "minor page faults";
  recordMeasured("minor_page_faults", static_cast<double>(faults));
}

}  // namespace
}  // namespace korvan::testing
