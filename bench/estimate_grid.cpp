// The adaptive integration's error estimates against its actual errors on
// the generated problems (tests/analysis/adaptive/generated_problems.hpp):
// each problem at 1e-4, 1e-6 and 1e-8 set beside a run at 1e-12, the
// actual error measured as the integration states its own
// (largestRelativeDifference), position by position.
//   build/bench/estimate_grid [PROBLEMS [FIRST_SEED]]   (default 200 from seed 1)
// One line per tolerance: the positions, how many had an actual error above
// the estimate, the largest ratio of the two, the positions above the
// tolerance while it was reported reached, the problems that missed it, and
// the transform points.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "analysis/modes/stepping_check.hpp"
#include "tests/analysis/adaptive/generated_problems.hpp"

namespace korvan {
namespace {

struct Tally {
  long positions = 0, underestimated = 0, beyondReachedTolerance = 0;
  int missedProblems = 0, problems = 0;
  double worstRatio = 0.0, worstError = 0.0;
  long long transformPoints = 0;
  int worstProblem = 0, worstPosition = 0;
};

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) {
  using namespace korvan;
  const int count = argc > 1 ? std::atoi(argv[1]) : 200;
  const int firstSeed = argc > 2 ? std::atoi(argv[2]) : 1;
  const bool details = argc > 3;
  constexpr double tolerances[] = {1.0e-4, 1.0e-6, 1.0e-8};
  Tally tallies[3];
  AdaptiveWorkspace workspace;
  auto reference = std::make_unique<AdaptiveResults>();
  auto results = std::make_unique<AdaptiveResults>();
  int unusableReferences = 0;
  for (int seed = firstSeed; seed < firstSeed + count; ++seed) {
    testing::ProblemGenerator generator(static_cast<std::uint64_t>(seed));
    const Problem problem = generator.next();
    AdaptiveSettings tight;
    tight.tolerance = 1.0e-12;
    if (analyseAdaptively(problem, tight, workspace, *reference)) continue;
    for (int t = 0; t < 3; ++t) {
      AdaptiveSettings settings;
      settings.tolerance = tolerances[t];
      if (analyseAdaptively(problem, settings, workspace, *results)) continue;
      Tally& tally = tallies[t];
      ++tally.problems;
      if (!results->summary.toleranceReached) ++tally.missedProblems;
      tally.transformPoints += results->summary.transformPoints;
      for (int i = 0; i < problem.positionCount; ++i) {
        // A reference less sure of itself than a tenth of the estimate
        // cannot judge it.
        if (!(reference->estimatedError[i] <= 0.1 * std::max(results->estimatedError[i], 1e-13))) {
          if (t == 1) ++unusableReferences;
          continue;
        }
        const double actual = largestRelativeDifference(results->rows[i], reference->rows[i]);
        ++tally.positions;
        const double estimate = results->estimatedError[i];
        if (actual > estimate) {
          ++tally.underestimated;
          if (details) {
            std::printf(
                "seed %d position %d at %.0e: actual %.2e estimate %.2e (layer %d z %g x %g y "
                "%g; %d loads, slip %g %g %g, h1 %g)\n",
                seed, i + 1, tolerances[t], actual, estimate, problem.positionLayer[i],
                problem.positionZ[i], problem.positionX[i], problem.positionY[i],
                problem.loadedAreaCount, problem.slip[0], problem.slip[1], problem.slip[2],
                problem.thickness[0]);
          }
        }
        if (results->summary.toleranceReached && actual > tolerances[t]) {
          ++tally.beyondReachedTolerance;
        }
        const double ratio = estimate > 0.0 ? actual / estimate : (actual > 0.0 ? HUGE_VAL : 0.0);
        if (ratio > tally.worstRatio) {
          tally.worstRatio = ratio;
          tally.worstProblem = seed;
          tally.worstPosition = i + 1;
        }
        tally.worstError = std::max(tally.worstError, actual);
      }
    }
  }
  std::printf("%d generated problems from seed %d; positions without a usable reference: %d\n",
              count, firstSeed, unusableReferences);
  for (int t = 0; t < 3; ++t) {
    const Tally& tally = tallies[t];
    std::printf(
        "at %.0e: %ld positions, actual error above the estimate at %ld (worst %.2f times, seed "
        "%d position %d), above the tolerance where reached %ld, worst error %.2e, problems "
        "missing the tolerance %d of %d, transform points %lld\n",
        tolerances[t], tally.positions, tally.underestimated, tally.worstRatio, tally.worstProblem,
        tally.worstPosition, tally.beyondReachedTolerance, tally.worstError, tally.missedProblems,
        tally.problems, tally.transformPoints);
  }
  return 0;
}
