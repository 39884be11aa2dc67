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

#include "analysis/driver/analyse_problem.hpp"
#include "analysis/driver/worker_set.hpp"

namespace korvan {
namespace {

Problem checkStructure() {
  Problem p;
  p.modulus = {500000, 50000, 20000, 15000, 10000};
  p.poissonRatio = {.35, .40, .45, .45, .45};
  p.thickness = {4, 12, 10, 20};
  p.slip = {1, 1, 1};
  return p;
}

void addLoad(Problem& p, double load, double radius, double x, double y) {
  const int j = p.loadedAreaCount++;
  p.load[j] = load;
  p.radius[j] = radius;
  p.x[j] = x;
  p.y[j] = y;
  p.pressure[j] = load / (3.141592f * radius * radius);
}

void addPosition(Problem& p, int layer, double x, double y, double z) {
  const int i = p.positionCount++;
  p.positionLayer[i] = layer;
  p.positionX[i] = x;
  p.positionY[i] = y;
  p.positionZ[i] = z;
}

Problem twoLayerCheck() {
  Problem p = checkStructure();
  addLoad(p, 9000, 5.35, 0, 0);
  addPosition(p, 1, 0, 0, 0);
  addPosition(p, 2, 0, 0, 4);
  return p;
}

// One wheel and 16 positions: four offsets from its centre at four depths
// (surface, bottom of layer 1, inside layers 2 and 3).
Problem oneWheel16Positions() {
  Problem p = checkStructure();
  addLoad(p, 9000, 5.35, 0, 0);
  const struct {
    int layer;
    double z;
  } depths[] = {{1, 0.0}, {1, 4.0}, {2, 10.0}, {3, 20.0}};
  for (const auto& d : depths) {
    for (const double x : {0.0, 6.0, 12.0, 24.0}) addPosition(p, d.layer, x, 0.0, d.z);
  }
  return p;
}

// A dual-tandem gear: four wheels, 12 plan points between and under them at
// four depths (surface, bottom of layer 1, inside layers 2 and 3).
Problem fourWheelGear() {
  Problem p = checkStructure();
  for (const double x : {0.0, 27.0}) {
    for (const double y : {0.0, 55.0}) addLoad(p, 45000, 8.0, x, y);
  }
  const double planX[] = {0.0, 13.5, 27.0};
  const double planY[] = {0.0, 13.75, 27.5, 41.25};
  const struct {
    int layer;
    double z;
  } depths[] = {{1, 0.0}, {1, 4.0}, {2, 10.0}, {3, 20.0}};
  for (const auto& d : depths) {
    for (const double x : planX) {
      for (const double y : planY) addPosition(p, d.layer, x, y, d.z);
    }
  }
  return p;
}

// 20 wheels on a 4 x 5 grid 30 in apart, 50 positions over the grid in
// layers 1 to 4; the widest pair spans far more than 2.5 top-layer
// thicknesses.
Problem twentyByFifty() {
  Problem p = checkStructure();
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 5; ++column) addLoad(p, 20000, 6.0, 30.0 * column, 30.0 * row);
  }
  const struct {
    int layer;
    double z;
  } depths[] = {{1, 0.0}, {1, 2.0}, {2, 8.0}, {3, 20.0}, {4, 35.0}};
  for (int k = 0; k < 50; ++k) {
    const auto& d = depths[k % 5];
    addPosition(p, d.layer, 12.0 * (k % 10), 9.0 * (k / 10), d.z);
  }
  return p;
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
  IntegrationSummary summary;
  for (auto _ : state) {
    Problem problem = given;
    if (analyseProblem(problem, summary, options)) throw std::runtime_error("not analysed");
    benchmark::DoNotOptimize(problem.results);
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

BENCHMARK_CAPTURE(analyse, two_layer_check, twoLayerCheck)->Apply(everyPath);
BENCHMARK_CAPTURE(analyse, one_load_16_positions, oneWheel16Positions)->Apply(everyPath);
BENCHMARK_CAPTURE(analyse, four_wheels_48_positions, fourWheelGear)->Apply(everyPath);
BENCHMARK_CAPTURE(analyse, twenty_loads_50_positions, twentyByFifty)->Apply(everyPath);

// The 20 x 50 problem on the fastest path with its positions dealt out over
// range(0) threads (the worker set is made before the timing).
void analyseOnThreads(benchmark::State& state) {
  const Problem given = twentyByFifty();
  WorkerSet workers(static_cast<int>(state.range(0)));
  ExecutionOptions options;
  options.workers = &workers;
  IntegrationSummary summary;
  for (auto _ : state) {
    Problem problem = given;
    if (analyseProblem(problem, summary, options)) throw std::runtime_error("not analysed");
    benchmark::DoNotOptimize(problem.results);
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
