// The time of every problem of the corner generator
// (tests/analysis/adaptive/corner_problems.hpp) in accurate mode at 1e-6
// and, where the structure has the data file's five-layer form, by the
// fixed stepping: the distribution of each (median, 90 %, 99 %, largest)
// and the slowest problems in accurate mode with what they are and why
// they took the time (transform points, panels, how the integration
// stopped, its warning).
//   taskset -c N build/bench/corner_times [PROBLEMS [FIRST_SEED [ROUNDS]]]
// (default 500 problems from seed 1, the best of 3 rounds each).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "analysis/modes/check_warnings.hpp"
#include "analysis/stepping/fixed_stepping.hpp"
#include "tests/analysis/adaptive/corner_problems.hpp"

namespace korvan {
namespace {

// Holds one problem that was not refused. The summary and the warning describe the accurate run
// only; the fixed stepping leaves nothing but its time.
struct Timed {
  int seed = 0;
  double accurate = 0.0;  // ms, the best of the rounds
  double fixed = -1.0;    // ms; below 0 where the fixed stepping cannot analyse it
  AdaptiveSummary summary;
  // Empty when the accurate run gave no warning; main counts every non-empty text as a tolerance
  // missed.
  std::string warning;
  std::string what;
};

// The smallest time is kept because other work on the machine can only lengthen a round. With no
// rounds the result would be HUGE_VAL, which main rules out by taking at least 1.
template <class Run>
double bestOf(int rounds, Run run) {
  double best = HUGE_VAL;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

// One letter per interface, so that describe can string them together from the top down; kinds
// without a case of their own share the "s".
const char* kindLetter(ContactKind kind) {
  switch (kind) {
    case ContactKind::bonded:
      return "b";
    case ContactKind::partialSlip:
      return "p";
    case ContactKind::fullSlip:
      return "f";
    default:
      return "s";
  }
}

// "5 layers (h1 0.5, bppb), 13 loads, 40 positions, farthest load 20000 in,
// deepest 300 in, 2 naming another layer"
std::string describe(const GeneralProblem& g) {
  const Problem& p = g.loading;
  std::string interfaces;
  for (const InterfaceModel& i : g.interfaces) interfaces += kindLetter(i.kind);
  double farthest = 0.0, deepest = 0.0;
  int otherLayer = 0;
  for (int i = 0; i < p.positionCount; ++i) {
    deepest = std::max(deepest, p.positionZ[i]);
    for (int j = 0; j < p.loadedAreaCount; ++j) {
      // The distance is measured in plan only, from x and y; the depth of the position does not
      // enter.
      farthest = std::max(farthest, std::hypot(p.x[j] - p.positionX[i], p.y[j] - p.positionY[i]));
    }
    // The layers of positions count from 1 and g.layers from 0. For a position in layer 3 the loop
    // adds layers[0] and layers[1], which gives the depth of that layer's top.
    double top = 0.0;
    for (int k = 0; k + 1 < p.positionLayer[i]; ++k) top += g.layers[k].thickness;
    // The last layer has no bottom here, so no depth is too large for it and its thickness is not
    // read.
    const bool last = p.positionLayer[i] == static_cast<int>(g.layers.size());
    const double bottom = last ? HUGE_VAL : top + g.layers[p.positionLayer[i] - 1].thickness;
    // Both comparisons are strict, so a depth exactly on an interface fits the layer above as well
    // as the one below. With h1 0.5 and layer 1, z 0.5 is not counted but z 0.6 is.
    if (p.positionZ[i] < top || p.positionZ[i] > bottom) ++otherLayer;
  }
  char text[256];
  std::snprintf(text, sizeof text,
                "%zu layers (h1 %g, %s), %d loads, %d positions, farthest load %.0f in, deepest "
                "%g in, %d naming another layer",
                g.layers.size(), g.layers[0].thickness, interfaces.c_str(), p.loadedAreaCount,
                p.positionCount, farthest, deepest, otherLayer);
  return text;
}

const char* stopName(adaptive::QuadratureStop stop) {
  switch (stop) {
    case adaptive::QuadratureStop::toleranceReached:
      return "reached";
    case adaptive::QuadratureStop::workBound:
      return "bound";
    default:
      return "narrow";
  }
}

// Nearest rank, without interpolation: 15 values at q 0.9 give ceil(13.5) - 1 = index 13, and the
// median of 4 values is the lower of the middle two. The vector is taken by value, so sorting it
// leaves the caller's order alone.
double quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto k = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size()))) - 1;
  return values[std::min(k, values.size() - 1)];
}

void printDistribution(const char* name, const std::vector<double>& ms) {
  std::printf("%-16s %4zu problems: median %8.3f ms, 90 %% %8.3f, 99 %% %8.3f, largest %8.3f\n",
              name, ms.size(), quantile(ms, 0.5), quantile(ms, 0.9), quantile(ms, 0.99),
              quantile(ms, 1.0));
}

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) {
  using namespace korvan;
  const int count = argc > 1 ? std::atoi(argv[1]) : 500;
  const int firstSeed = argc > 2 ? std::atoi(argv[2]) : 1;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  // The workspace and the results are reused for every seed and round, so the results hold only
  // the latest run.
  AdaptiveWorkspace workspace;
  auto results = std::make_unique<AdaptiveResults>();
  AdaptiveSettings settings;
  settings.tolerance = 1.0e-6;
  std::vector<Timed> timed;
  int refused = 0;
  for (int seed = firstSeed; seed < firstSeed + count; ++seed) {
    // Each seed gets a new generator and only its first problem is used. A seed from the report
    // can therefore be repeated alone, with PROBLEMS 1 and that seed as FIRST_SEED.
    testing::CornerGenerator generator(static_cast<std::uint64_t>(seed));
    const GeneralProblem g = generator.next();
    // Empty where the structure lacks the five-layer form; that decides both which accurate
    // analysis runs and whether the fixed stepping is timed.
    const std::optional<Problem> fiveLayers = fixedSteppingFormOf(g);
    Timed t;
    t.seed = seed;
    t.what = describe(g);
    // Declared outside the timed lambda so that it outlasts it; each round assigns it again, and a
    // value means that the problem was refused.
    std::optional<std::string_view> refusal;
    t.accurate = bestOf(rounds, [&] {
      refusal = fiveLayers ? analyseAdaptively(*fiveLayers, settings, workspace, *results)
                           : analyseGeneralAdaptively(g, settings, workspace, *results);
    });
    // A refused problem is named at once and left out of the distributions, since the time of a
    // refusal says nothing about an analysis.
    if (refusal) {
      ++refused;
      std::printf("seed %d refused: %.*s (%s)\n", seed, static_cast<int>(refusal->size()),
                  refusal->data(), t.what.c_str());
      continue;
    }
    // Copied now, because the next seed overwrites the shared results.
    t.summary = results->summary;
    AnalysisWarnings warnings;
    appendToleranceWarning(*results, g.loading.positionCount, settings.tolerance,
                           AdaptivePurpose::values, warnings);
    if (!warnings.empty()) t.warning = warnings.front().text;
    if (fiveLayers) t.fixed = bestOf(rounds, [&] { (void)analyseProblem(*fiveLayers); });
    timed.push_back(std::move(t));
  }

  // accurateOfFixed holds the accurate times of just those problems that the fixed stepping could
  // also analyse, so that the last two distributions compare the same set.
  std::vector<double> accurate, fixed, accurateOfFixed;
  for (const Timed& t : timed) {
    accurate.push_back(t.accurate);
    if (t.fixed >= 0.0) {
      fixed.push_back(t.fixed);
      accurateOfFixed.push_back(t.accurate);
    }
  }
  std::printf("%d generated problems from seed %d, the best of %d rounds; %d refused\n", count,
              firstSeed, rounds, refused);
  printDistribution("accurate 1e-6", accurate);
  printDistribution("  five layers", accurateOfFixed);
  printDistribution("fixed stepping", fixed);
  const long over =
      std::count_if(accurate.begin(), accurate.end(), [](double ms) { return ms > 50.0; });
  const long missed =
      std::count_if(timed.begin(), timed.end(), [](const Timed& t) { return !t.warning.empty(); });
  std::printf("above 50 ms: %ld; tolerance not reached (warned): %ld\n", over, missed);
  // Slowest first. The distributions above have their own copies of the times, so this reordering
  // does not touch them.
  std::sort(timed.begin(), timed.end(),
            [](const Timed& a, const Timed& b) { return a.accurate > b.accurate; });
  std::printf("the slowest in accurate mode:\n");
  // Lists 12 problems at most, or all of them when a fourth argument is given, whatever its value.
  for (std::size_t k = 0; k < std::min<std::size_t>(timed.size(), argc > 4 ? timed.size() : 12);
       ++k) {
    const Timed& t = timed[k];
    // The string from std::to_string lives until the end of the whole call, so its c_str() is
    // still valid while printf reads it.
    std::printf("  seed %d: %.2f ms (fixed %s), %lld points, %d panels, stops %s/%s, %s: %s\n",
                t.seed, t.accurate, t.fixed >= 0.0 ? std::to_string(t.fixed).c_str() : "-",
                static_cast<long long>(t.summary.transformPoints), t.summary.panels,
                stopName(t.summary.transformStop), stopName(t.summary.halfSpaceStop),
                t.warning.empty() ? "reached" : t.warning.c_str(), t.what.c_str());
  }
  return 0;
}
