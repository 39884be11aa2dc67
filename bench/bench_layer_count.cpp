// The accurate integration against the number of layers: the same two
// wheels and 16 positions on structures of 1 to 1000 layers
// (benchmark_problems.hpp, gradedStructure), at the accurate mode's
// default tolerance; and the five layers by the five-layer solution. Run on
// one core:
//   taskset -c 3 bench/bench_layer_count --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "bench/benchmark_problems.hpp"

namespace korvan {
namespace {

void layers(benchmark::State& state) {
  const GeneralProblem problem = bench::gradedStructureUnderTwoWheels(state.range(0));
  AdaptiveWorkspace workspace;
  auto results = std::make_unique<AdaptiveResults>();
  const AdaptiveSettings settings;
  for (auto _ : state) {
    if (analyseGeneralAdaptively(problem, settings, workspace, *results)) {
      throw std::runtime_error("not analysed");
    }
    benchmark::DoNotOptimize(results->rows);
  }
  state.counters["m_points"] = static_cast<double>(results->summary.transformPoints);
  state.counters["panels"] = results->summary.panels;
  state.counters["est_error"] = results->summary.largestEstimatedError;
}
BENCHMARK(layers)->Arg(1)->Arg(3)->Arg(5)->Arg(10)->Arg(20)->Arg(200)->Arg(1000)->Unit(
    benchmark::kMillisecond);

// The five layers of the same family by the five-layer solution, which the
// data file's structures keep.
void fiveLayerSolution(benchmark::State& state) {
  const std::optional<Problem> problem =
      fixedSteppingFormOf(bench::gradedStructureUnderTwoWheels(5));
  if (!problem) throw std::runtime_error("not of five layers");
  AdaptiveWorkspace workspace;
  auto results = std::make_unique<AdaptiveResults>();
  const AdaptiveSettings settings;
  for (auto _ : state) {
    if (analyseAdaptively(*problem, settings, workspace, *results)) {
      throw std::runtime_error("not analysed");
    }
    benchmark::DoNotOptimize(results->rows);
  }
  state.counters["m_points"] = static_cast<double>(results->summary.transformPoints);
}
BENCHMARK(fiveLayerSolution)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan
