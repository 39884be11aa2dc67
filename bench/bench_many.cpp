// korvan::analyseMany over 10,000 four-wheel problems (a dual tandem on 100
// structures, 9 positions each, as bench/python/many_speedup.py's) at jobs
// 1, 2, 4, 8 and every core, in the default mode and the accurate one.
// KORVAN_BENCH_PROBLEMS sets another number of problems.
//
//   taskset -c 6-13 build/bench/bench_many --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "korvan/korvan.hpp"

namespace korvan {
namespace {

PavementProblem gearProblem(int i) {
  const double asphalt = 3.0 + 0.1 * (i % 50);
  const double subgradeModulus = 6000.0 + 1000.0 * ((i / 50) % 2);
  const double base = 8.0 + 2.0 * ((i / 100) % 3);
  PavementProblem problem;
  problem.layers = {{{400000, .35, asphalt},
                     {40000, .40, base},
                     {20000, .40, 10},
                     {12000, .45, 12},
                     {subgradeModulus, .45, 0}}};
  for (const double x : {0.0, 13.5}) {
    for (const double y : {0.0, 54.0}) {
      problem.loadedAreas.push_back(LoadedArea::withLoad(11250, 5.6, x, y));
    }
  }
  const double subgrade = asphalt + base + 22.0;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {6.75, 0.0}, {6.75, 27.0}}) {
    for (const auto& [z, layer] : {std::pair{0.0, 1}, {asphalt, 1}, {subgrade, 5}}) {
      problem.positions.push_back({x, y, z, layer});
    }
  }
  return problem;
}

const std::vector<PavementProblem>& problems() {
  static const std::vector<PavementProblem> all = [] {
    const char* given = std::getenv("KORVAN_BENCH_PROBLEMS");
    const int count = given != nullptr ? std::atoi(given) : 10000;
    std::vector<PavementProblem> made;
    for (int i = 0; i < count; ++i) made.push_back(gearProblem(i));
    return made;
  }();
  return all;
}

void analyseList(benchmark::State& state, AnalysisChoice choice) {
  const int jobs = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const Result<std::vector<Result<Results>>> all =
        analyseMany(problems(), {.choice = choice, .jobs = jobs});
    if (!all) throw std::runtime_error(all.error().message);
    benchmark::DoNotOptimize(all);
  }
  state.counters["problems_per_s"] = benchmark::Counter(
      static_cast<double>(problems().size()), benchmark::Counter::kIsIterationInvariantRate);
}

// range(0): the jobs; 0 stands for every core the process may use.
void jobCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("jobs")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0);
  benchmark->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
}

BENCHMARK_CAPTURE(analyseList, checked, AnalysisChoice{})->Apply(jobCounts);
BENCHMARK_CAPTURE(analyseList, accurate, AnalysisChoice{.mode = AnalysisMode::accurate})
    ->Apply(jobCounts);

}  // namespace
}  // namespace korvan
