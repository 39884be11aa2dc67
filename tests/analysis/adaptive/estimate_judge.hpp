#pragma once
// Whether the adaptive integration's estimates bound its actual errors:
// runs at the tolerances under test against a run at 1e-12.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "analysis/modes/stepping_check.hpp"

namespace korvan::testing {

struct Judged {
  int positions = 0;  // with a reference sure enough to judge the estimate
  int underestimated = 0;
};

// Every position whose reference is at least ten times surer than the
// estimate under test: its actual error must not pass the estimate.
// analyse(settings, results) analyses the problem, giving a refusal or
// nullopt.
template <class Analyse>
Judged judgeEstimates(Analyse analyse, int positionCount, std::span<const double> tolerances,
                      const std::string& name) {
  auto reference = std::make_unique<AdaptiveResults>();
  auto results = std::make_unique<AdaptiveResults>();
  AdaptiveSettings tight;
  tight.tolerance = 1.0e-12;
  Judged judged;
  if (analyse(tight, *reference)) return judged;
  for (const double tolerance : tolerances) {
    AdaptiveSettings settings;
    settings.tolerance = tolerance;
    EXPECT_FALSE(analyse(settings, *results).has_value()) << name;
    EXPECT_TRUE(results->summary.toleranceReached) << name << " at " << tolerance;
    for (int i = 0; i < positionCount; ++i) {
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

}  // namespace korvan::testing
