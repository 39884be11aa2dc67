// The public API's analysis of one problem in each integration mode: with
// an Analyser made once and reused (reusedAnalyser), and with
// analyse(problem, choice), which makes the Analyser and the adaptive
// integration's workspace for every call (analyserPerCall). The problem is
// the two-layer example (two positions) and a dual wheel with five
// positions. Run single-threaded:
//   taskset -c 11 build/bench/bench_api --benchmark_repetitions=10

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "korvan/korvan.hpp"

namespace korvan {
namespace {

PavementProblem twoLayerCheck() {
  PavementProblem problem;
  problem.layers = {
      {{500000, .35, 4}, {50000, .40, 12}, {20000, .45, 10}, {15000, .45, 20}, {10000, .45, 0}}};
  problem.loadedAreas = {LoadedArea::withLoad(9000, 5.35, 0, 0)};
  problem.positions = {{0, 0, 0, 1}, {0, 0, 4, 2}};
  return problem;
}

PavementProblem dualWheel() {
  PavementProblem problem;
  problem.layers = {
      {{400000, .35, 4}, {40000, .40, 8}, {20000, .40, 10}, {12000, .45, 12}, {7500, .45, 0}}};
  problem.loadedAreas = {LoadedArea::withLoad(4500, 4.23, 0, 0),
                         LoadedArea::withLoad(4500, 4.23, 13.5, 0)};
  problem.positions = {
      {0, 0, 0, 1}, {0, 0, 4, 1}, {6.75, 0, 4, 1}, {0, 0, 34, 5}, {6.75, 0, 34, 5}};
  return problem;
}

void reusedAnalyser(benchmark::State& state, AnalysisMode mode, PavementProblem (*make)()) {
  const PavementProblem problem = make();
  Result<Analyser> analyser = Analyser::create({.mode = mode});
  if (!analyser) throw std::runtime_error(analyser.error().message);
  for (auto _ : state) {
    Result<Results> results = analyser->analyse(problem);
    benchmark::DoNotOptimize(results);
  }
}

void analyserPerCall(benchmark::State& state, AnalysisMode mode, PavementProblem (*make)()) {
  const PavementProblem problem = make();
  for (auto _ : state) {
    Result<Results> results = analyse(problem, {.mode = mode});
    benchmark::DoNotOptimize(results);
  }
}

#define KORVAN_MODES(function)                                                                   \
  BENCHMARK_CAPTURE(function, fixed_two_layer, AnalysisMode::fixedStepping, twoLayerCheck)       \
      ->Unit(benchmark::kMillisecond);                                                           \
  BENCHMARK_CAPTURE(function, checked_two_layer, AnalysisMode::checkedFixedStepping,             \
                    twoLayerCheck)                                                               \
      ->Unit(benchmark::kMillisecond);                                                           \
  BENCHMARK_CAPTURE(function, accurate_two_layer, AnalysisMode::accurate, twoLayerCheck)         \
      ->Unit(benchmark::kMillisecond);                                                           \
  BENCHMARK_CAPTURE(function, checked_dual_wheel, AnalysisMode::checkedFixedStepping, dualWheel) \
      ->Unit(benchmark::kMillisecond);                                                           \
  BENCHMARK_CAPTURE(function, accurate_dual_wheel, AnalysisMode::accurate, dualWheel)            \
      ->Unit(benchmark::kMillisecond)

KORVAN_MODES(reusedAnalyser);
KORVAN_MODES(analyserPerCall);

}  // namespace
}  // namespace korvan
