// The accurate integration at its default tolerance and the checked
// default mode (the fixed stepping plus the accurate integration at 1e-4
// and the comparison) on the shared benchmark problems (benchmark_problems.hpp)
// and on one load with 16 positions of its own; the same through the per-problem analysis of the
// program in each of its modes (checkedProgram, uncheckedProgram,
// accurateProgram); and the Bessel functions the integration can use. Run
// single-threaded: bench/bench_accurate --benchmark_filter=...

#include <benchmark/benchmark.h>

#include <boost/math/special_functions/bessel.hpp>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "analysis/adaptive/bessel_j0_j1.hpp"
#include "analysis/adaptive/layered_system.hpp"
#include "analysis/modes/mode_analyser.hpp"
#include "analysis/modes/stepping_check.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/stepping/fixed_stepping.hpp"
#include "bench/benchmark_problems.hpp"

namespace korvan {
namespace {

// One wheel, 16 positions: the surface, the bottom of the asphalt, inside
// the base and the subbase, each at the centre, the rim, 12 and 24 in out.
Problem oneLoadSixteenPositions() {
  return bench::oneWheelSixteenPositions({0.0, 5.35, 12.0, 24.0},
                                         {{{1, 0.0}, {1, 4.0}, {2, 16.0}, {3, 26.0}}});
}

void integrateWith(benchmark::State& state, Problem (*make)(), const AdaptiveSettings& settings) {
  const Problem problem = make();
  AdaptiveWorkspace workspace;
  auto results = std::make_unique<AdaptiveResults>();
  for (auto _ : state) {
    if (analyseAdaptively(problem, settings, workspace, *results)) {
      throw std::runtime_error("not analysed");
    }
    benchmark::DoNotOptimize(results->rows);
  }
  state.counters["m_points"] = static_cast<double>(results->summary.transformPoints);
  state.counters["panels"] = results->summary.panels;
  state.counters["est_error"] = results->summary.largestEstimatedError;
}

void accurate(benchmark::State& state, Problem (*make)()) {
  integrateWith(state, make, AdaptiveSettings{});
}

// The check's own part of the default mode: the integration at 1e-4.
void checkIntegration(benchmark::State& state, Problem (*make)()) {
  integrateWith(state, make, steppingCheckSettings);
}

// What the default mode costs with its check: the fixed stepping, the
// accurate integration at 1e-4 and the comparison.
void checkedFixed(benchmark::State& state, Problem (*make)()) {
  const Problem given = make();
  AdaptiveWorkspace workspace;
  auto results = std::make_unique<AdaptiveResults>();
  auto findings = std::make_unique<CheckFindings>();
  const AdaptiveSettings& settings = steppingCheckSettings;
  for (auto _ : state) {
    const SteppingResults fixed = analyseProblem(given);
    if (fixed.refusal) throw std::runtime_error("not analysed");
    if (analyseAdaptively(given, settings, workspace, *results)) {
      throw std::runtime_error("not analysed");
    }
    *findings = compareWithAdaptive(fixed.rows, results->rows, given.positionCount);
    benchmark::DoNotOptimize(findings->count);
  }
  state.counters["findings"] = findings->count;
}

void fixedOnly(benchmark::State& state, Problem (*make)()) {
  const Problem given = make();
  for (auto _ : state) {
    const SteppingResults fixed = analyseProblem(given);
    if (fixed.refusal) throw std::runtime_error("not analysed");
    benchmark::DoNotOptimize(fixed.rows);
  }
}

// The analysis of one problem as korvan makes it, in each mode: the
// analyser (with its workspace) made once, the warnings collected.
void program(benchmark::State& state, IntegrationMode mode, Problem (*make)()) {
  const Problem given = make();
  ModeAnalyser analyser({mode, defaultAccurateTolerance});
  AnalysisWarnings warnings;
  SteppingSummary fixed;
  auto outcome = std::make_unique<ModeOutcome>();
  auto rows = std::make_unique<ProblemRows>();
  for (auto _ : state) {
    warnings.clear();
    if (analyser.analyse(given, *rows, fixed, *outcome, warnings)) {
      throw std::runtime_error("not analysed");
    }
    benchmark::DoNotOptimize(*rows);
  }
  state.counters["warnings"] = static_cast<double>(warnings.size());
}

void checkedProgram(benchmark::State& state, Problem (*make)()) {
  program(state, IntegrationMode::checkedFixedStepping, make);
}
void uncheckedProgram(benchmark::State& state, Problem (*make)()) {
  program(state, IntegrationMode::fixedStepping, make);
}
void accurateProgram(benchmark::State& state, Problem (*make)()) {
  program(state, IntegrationMode::accurate, make);
}

#define KORVAN_PROBLEMS(function)                                              \
  BENCHMARK_CAPTURE(function, two_layer_check, bench::twoLayerCheck)           \
      ->Unit(benchmark::kMillisecond);                                         \
  BENCHMARK_CAPTURE(function, one_load_16_positions, oneLoadSixteenPositions)  \
      ->Unit(benchmark::kMillisecond);                                         \
  BENCHMARK_CAPTURE(function, four_wheels_48_positions, bench::fourWheelGear)  \
      ->Unit(benchmark::kMillisecond);                                         \
  BENCHMARK_CAPTURE(function, twenty_loads_50_positions, bench::twentyByFifty) \
      ->Unit(benchmark::kMillisecond)

KORVAN_PROBLEMS(accurate);
KORVAN_PROBLEMS(checkIntegration);
KORVAN_PROBLEMS(checkedFixed);
KORVAN_PROBLEMS(fixedOnly);
KORVAN_PROBLEMS(checkedProgram);
KORVAN_PROBLEMS(uncheckedProgram);
KORVAN_PROBLEMS(accurateProgram);

// One solve of the layered system, the most frequent step of the adaptive
// integration, at m swept over (0, 20] of the benchmarks' structure (the
// slip of interface 1 as given: 1 bonded, 0 full slip).
void layeredSolve(benchmark::State& state) {
  Problem problem = bench::checkStructure();
  problem.slip[0] = static_cast<double>(state.range(0));
  const NormalisedProblem normalised = normaliseProblem(problem);
  const adaptive::LayeredStructure structure =
      adaptive::layeredStructureOf(normalised, normalised.interfaceDepth);
  double m = 0.0;
  for (auto _ : state) {
    m = m < 20.0 ? m + 0.0137 : 0.0137;
    benchmark::DoNotOptimize(adaptive::solveLayeredSystem(m, structure));
  }
}
BENCHMARK(layeredSolve)->Arg(1)->Arg(0);

// J0 and J1 together over arguments up to `range`.
template <typename Both>
void bessel(benchmark::State& state, Both both) {
  const double range = static_cast<double>(state.range(0));
  double x = 0.0, sum = 0.0;
  for (auto _ : state) {
    x = x + 0.618033988749895 * range / 1000.0;
    if (x > range) x -= range;
    sum += both(x);
  }
  benchmark::DoNotOptimize(sum);
}

using DoublePolicy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

BENCHMARK_CAPTURE(bessel, korvan_bessel_j0_j1,
                  [](double x) {
                    const adaptive::BesselJ0J1 j = adaptive::besselJ0J1(x);
                    return j.j0 + j.j1;
                  })
    ->Arg(20)
    ->Arg(700);
BENCHMARK_CAPTURE(bessel, boost_cyl_bessel_j,
                  [](double x) {
                    return boost::math::cyl_bessel_j(0, x, DoublePolicy()) +
                           boost::math::cyl_bessel_j(1, x, DoublePolicy());
                  })
    ->Arg(20)
    ->Arg(700);
BENCHMARK_CAPTURE(bessel, boost_cyl_bessel_j_default_policy,
                  [](double x) {
                    return boost::math::cyl_bessel_j(0, x) + boost::math::cyl_bessel_j(1, x);
                  })
    ->Arg(20)
    ->Arg(700);
BENCHMARK_CAPTURE(bessel, std_cyl_bessel_j,
                  [](double x) { return std::cyl_bessel_j(0.0, x) + std::cyl_bessel_j(1.0, x); })
    ->Arg(20)
    ->Arg(700);

}  // namespace
}  // namespace korvan
