// A grid of problems across the three regions where the fixed stepping is
// known to drift (full slip under wide loads, thin top layers under wide
// loads, deep positions), each run through the default mode's check: how
// many problems and how many printed values it flags, and which quantities.
//   build/bench/check_grid            one line per region
//   build/bench/check_grid --details  and one line per problem
//   build/bench/check_grid --accuracy the check's integration (at 1e-4) set
//                                     beside one at 1e-10 on every problem of
//                                     the grid and on the benchmark problems:
//                                     the worst actual error of each region
//                                     and the transform points it took

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "analysis/modes/stepping_check.hpp"
#include "analysis/stepping/fixed_stepping.hpp"
#include "bench/benchmark_problems.hpp"

namespace korvan {
namespace {

using bench::addLoad;

// A position on the x axis.
void addPosition(Problem& p, int layer, double x, double z) {
  bench::addPosition(p, layer, x, 0.0, z);
}

Problem structure(double E1, double E2, double h1, std::array<double, 3> slip) {
  Problem p;
  p.modulus = {E1, E2, 20000, 8000, 8000};
  p.poissonRatio = {.35, .35, .40, .45, .45};
  p.thickness = {h1, 8.0, 10.0, 30.0};
  p.slip = slip;
  return p;
}

// The largest difference of the check's integration from a reference one,
// measured as the integration states its error (largestRelativeDifference).
struct Accuracy {
  double worst = 0.0;
  long long transformPoints = 0;
  std::unique_ptr<AdaptiveResults> reference = std::make_unique<AdaptiveResults>();
};

void measureAccuracy(const Problem& problem, const AdaptiveResults& checked, AdaptiveWorkspace& ws,
                     Accuracy& accuracy) {
  AdaptiveSettings settings;
  settings.tolerance = 1.0e-10;
  if (analyseAdaptively(problem, settings, ws, *accuracy.reference)) return;
  for (int i = 0; i < problem.positionCount; ++i) {
    accuracy.worst = std::max(
        accuracy.worst, largestRelativeDifference(checked.rows[i], accuracy.reference->rows[i]));
  }
  accuracy.transformPoints += checked.summary.transformPoints;
}

struct Tally {
  int problems = 0, flaggedProblems = 0, values = 0, flaggedValues = 0, notReached = 0;
  std::array<int, reportedQuantityCount> byQuantity{};
  Accuracy* accuracy = nullptr;  // measured only when given
};

void run(const char* region, Problem problem, Tally& tally, bool details, AdaptiveWorkspace& ws,
         AdaptiveResults& accurate) {
  const SteppingResults fixed = analyseProblem(problem);
  if (fixed.refusal) return;
  if (analyseAdaptively(problem, steppingCheckSettings, ws, accurate)) return;
  if (tally.accuracy) measureAccuracy(problem, accurate, ws, *tally.accuracy);
  const CheckFindings findings =
      compareWithAdaptive(fixed.rows, accurate.rows, problem.positionCount);
  ++tally.problems;
  tally.values += problem.positionCount * reportedQuantityCount;
  tally.flaggedValues += findings.count;
  if (findings.count > 0) ++tally.flaggedProblems;
  if (!accurate.summary.toleranceReached) ++tally.notReached;
  for (int k = 0; k < findings.count; ++k) {
    ++tally.byQuantity[static_cast<int>(findings.items[k].quantity)];
  }
  if (details) {
    std::printf("%s E1=%.0f E2=%.0f h1=%.1f a=%.1f slip=%g: %d findings", region,
                problem.modulus[0], problem.modulus[1], problem.thickness[0], problem.radius[0],
                problem.slip[0], findings.count);
    for (int k = 0; k < findings.count && k < 3; ++k) {
      const CheckFinding& f = findings.items[k];
      std::printf("; pos %d %s %.4g vs %.4g", f.position,
                  std::string(reportedQuantityName(f.quantity)).c_str(), f.printed, f.accurate);
    }
    std::printf("\n");
  }
}

void print(const char* region, const Tally& t) {
  std::printf("%-34s problems %3d flagged %3d (%5.1f %%)  values flagged %4d of %5d (%5.1f %%)",
              region, t.problems, t.flaggedProblems, 100.0 * t.flaggedProblems / t.problems,
              t.flaggedValues, t.values, 100.0 * t.flaggedValues / t.values);
  if (t.notReached) std::printf("  tolerance missed %d", t.notReached);
  if (t.accuracy) {
    std::printf("\n   worst actual error at 1e-4 %.2e, transform points %lld", t.accuracy->worst,
                t.accuracy->transformPoints);
  }
  std::printf("\n   most flagged:");
  for (int q = 0; q < reportedQuantityCount; ++q) {
    if (t.byQuantity[q]) {
      std::printf(" %s %d,",
                  std::string(reportedQuantityName(static_cast<ReportedQuantity>(q))).c_str(),
                  t.byQuantity[q]);
    }
  }
  std::printf("\n");
}

}  // namespace
}  // namespace korvan

int main(int argc, char** argv) {
  using namespace korvan;
  const bool details = argc > 1 && std::strcmp(argv[1], "--details") == 0;
  const bool accuracy = argc > 1 && std::strcmp(argv[1], "--accuracy") == 0;
  Accuracy fullSlipAccuracy, thinAccuracy, deepAccuracy, benchmarkAccuracy;
  AdaptiveWorkspace workspace;
  auto accurate = std::make_unique<AdaptiveResults>();

  // Full slip, radius 1.5 to 6 top-layer thicknesses; the surface, the
  // bottom of layer 1, the top of layer 2 and of the subgrade.
  Tally fullSlip;
  if (accuracy) fullSlip.accuracy = &fullSlipAccuracy;
  for (const double E1 : {200000.0, 1000000.0}) {
    for (const double E2 : {10000.0, 50000.0}) {
      for (const double h1 : {2.0, 4.0, 6.0}) {
        for (const double ratio : {1.5, 3.0, 6.0}) {
          Problem p = structure(E1, E2, h1, {0.0, 0.0, 1.0});
          const double a = ratio * h1;
          addLoad(p, 9000.0 * (a / 6.0) * (a / 6.0), a, 0.0, 0.0);
          for (const double x : {0.0, a, 2.0 * a}) {
            addPosition(p, 1, x, 0.0);
            addPosition(p, 1, x, h1);
            addPosition(p, 2, x, h1);
            addPosition(p, 4, x, h1 + 18.0);
          }
          run("full slip", p, fullSlip, details, workspace, *accurate);
        }
      }
    }
  }
  print("full slip, wide loads", fullSlip);

  // Bonded and partial slip, radius 6 and 12 top-layer thicknesses.
  Tally thin;
  if (accuracy) thin.accuracy = &thinAccuracy;
  for (const double slip : {1.0, 5.0}) {
    for (const double E1 : {200000.0, 1000000.0}) {
      for (const double E2 : {10000.0, 50000.0}) {
        for (const double h1 : {0.5, 1.0, 2.0}) {
          for (const double ratio : {6.0, 12.0}) {
            Problem p = structure(E1, E2, h1, {slip, 1.0, 1.0});
            const double a = std::min(ratio * h1, 12.0);
            addLoad(p, 100.0 * 3.141592 * a * a, a, 0.0, 0.0);
            for (const double x : {0.0, 0.5 * a, a}) {
              addPosition(p, 1, x, 0.0);
              addPosition(p, 1, x, h1);
              addPosition(p, 2, x, h1);
              addPosition(p, 4, x, h1 + 18.0);
            }
            run("thin top", p, thin, details, workspace, *accurate);
          }
        }
      }
    }
  }
  print("thin top layers, wide loads", thin);

  // Deep positions: layer 5, one to six structure depths down.
  Tally deep;
  if (accuracy) deep.accuracy = &deepAccuracy;
  for (const double E1 : {200000.0, 1000000.0}) {
    for (const double E2 : {10000.0, 50000.0}) {
      for (const double h1 : {1.0, 3.0, 8.0}) {
        Problem p = structure(E1, E2, h1, {1.0, 1.0, 1.0});
        addLoad(p, 9000.0, 6.0, 0.0, 0.0);
        const double bottom = h1 + 48.0;
        for (const double depth : {1.2, 2.0, 4.0, 6.0}) {
          for (const double x : {0.0, 24.0}) addPosition(p, 5, x, depth * bottom);
        }
        addPosition(p, 4, 0.0, bottom - 30.0);  // the top of the subgrade
        run("deep", p, deep, details, workspace, *accurate);
      }
    }
  }
  print("deep positions", deep);

  if (accuracy) {
    // The benchmark problems, the 16 positions placed as bench_accurate places them.
    Tally benchmarks;
    benchmarks.accuracy = &benchmarkAccuracy;
    const Problem problems[] = {
        bench::twoLayerCheck(),
        bench::oneWheelSixteenPositions({0.0, 5.35, 12.0, 24.0},
                                        {{{1, 0.0}, {1, 4.0}, {2, 16.0}, {3, 26.0}}}),
        bench::fourWheelGear(), bench::twentyByFifty()};
    for (const Problem& p : problems) {
      const long long before = benchmarkAccuracy.transformPoints;
      run("benchmark", p, benchmarks, false, workspace, *accurate);
      std::printf("benchmark problem of %d positions: %lld transform points at 1e-4\n",
                  p.positionCount, benchmarkAccuracy.transformPoints - before);
    }
    print("benchmark problems", benchmarks);
  }
  return 0;
}
