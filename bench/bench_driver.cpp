// analyseProblem on four problems of growing size: the two-layer check
// example (one load, two positions), one load with 16 positions, a
// four-wheel gear with 48 positions,
// and 20 loaded areas with 50 positions spread so that R >= 2.5 (which
// bounds the Weddle step by 0.5/R). Besides the time per problem the
// counters give the number of m-points and the time per (position, load,
// m-point). The argument `path` is the kernel path: 0 scalar, 1 SSE2,
// 2 AVX2, 3 AVX-512.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <thread>

#include "analysis/stepping/fixed_stepping.hpp"
#include "analysis/stepping/worker_set.hpp"
#include "bench/benchmark_problems.hpp"

namespace korvan {
namespace {

// One wheel and 16 positions: four offsets from its centre at four depths
// (surface, bottom of layer 1, inside layers 2 and 3).
Problem oneWheel16Positions() {
  return bench::oneWheelSixteenPositions({0.0, 6.0, 12.0, 24.0},
                                         {{{1, 0.0}, {1, 4.0}, {2, 10.0}, {3, 20.0}}});
}

// range(0) is the kernel path (KernelPath as a number).
void analyse(benchmark::State& state, Problem (*make)()) {
  const Problem given = make();
  ExecutionOptions options;
  options.kernels = static_cast<KernelPath>(state.range(0));
  if (!kernelPathRuns(options.kernels)) {
    state.SkipWithError("this processor cannot run the path");
    return;
  }
  SteppingSummary summary;
  for (auto _ : state) {
    const SteppingResults analysed = analyseProblem(given, options);
    if (analysed.refusal) throw std::runtime_error("not analysed");
    summary = analysed.summary;
    benchmark::DoNotOptimize(analysed.rows);
  }
  const double pairPoints =
      static_cast<double>(given.positionCount) * given.loadedAreaCount * summary.transformPoints;
  state.counters["m_points"] = summary.transformPoints;
  state.counters["last_m"] = summary.lastTransformParameter;
  state.counters["per_pair_point"] = benchmark::Counter(
      pairPoints, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void everyPath(benchmark::internal::Benchmark* b) {
  b->ArgName("path")->Unit(benchmark::kMillisecond);
  for (const KernelPath path : everyKernelPath) b->Arg(static_cast<int>(path));
}

BENCHMARK_CAPTURE(analyse, two_layer_check, bench::twoLayerCheck)->Apply(everyPath);
BENCHMARK_CAPTURE(analyse, one_load_16_positions, oneWheel16Positions)->Apply(everyPath);
BENCHMARK_CAPTURE(analyse, four_wheels_48_positions, bench::fourWheelGear)->Apply(everyPath);
BENCHMARK_CAPTURE(analyse, twenty_loads_50_positions, bench::twentyByFifty)->Apply(everyPath);

// The 20 x 50 problem on the fastest path with its positions dealt out over
// range(0) threads (the worker set is made before the timing).
void analyseOnThreads(benchmark::State& state) {
  const Problem given = bench::twentyByFifty();
  WorkerSet workers(static_cast<int>(state.range(0)));
  ExecutionOptions options;
  options.workers = &workers;
  for (auto _ : state) {
    const SteppingResults analysed = analyseProblem(given, options);
    if (analysed.refusal) throw std::runtime_error("not analysed");
    benchmark::DoNotOptimize(analysed.rows);
  }
}
BENCHMARK(analyseOnThreads)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace korvan
