// One back-calculation through the public API: a three-layer structure
// fitted to a seven-sensor basin and a five-layer one to a nine-sensor
// basin, each over a pool of 32 basins with 1 % + 1 um noise (a fixed
// random seed), from the same seeds for every basin. The counters give the
// forward analyses and iterations per fit; `_profile`, the five-layer fit
// with BackcalcOptions::profileIntervals. `forward` times one analysis
// alone (every modulus fixed: one forward analysis and the summary), so
// that forward analyses x forward / fit is the share of a fit's time in
// them. Run on one core:
//   taskset -c 10 build/bench/bench_backcalc --benchmark_repetitions=10

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

#include "korvan/backcalc.hpp"
#include "korvan/korvan.hpp"

namespace korvan {
namespace {

struct Case {
  LayeredProblem truth;
  std::vector<double> seedFactors;
  std::vector<double> offsets;  // in
};

Case threeLayers() {
  Case c;
  c.truth.layers = {{5.0e5, 0.35, 6.0}, {3.0e4, 0.4, 12.0}, {1.2e4, 0.45, 0.0}};
  c.seedFactors = {0.5, 2.0, 0.5};
  c.offsets = {0.0, 8.0, 12.0, 18.0, 24.0, 36.0, 60.0};
  return c;
}

Case fiveLayers() {
  Case c;
  c.truth.layers = {{6.0e5, 0.35, 4.0},
                    {2.0e5, 0.35, 4.0},
                    {4.0e4, 0.4, 8.0},
                    {2.0e4, 0.4, 12.0},
                    {8.0e3, 0.45, 0.0}};
  c.truth.interfaces = {Interface::bonded(), Interface::partialSlip(0.8), Interface::bonded(),
                        Interface::bonded()};
  c.seedFactors = {0.5, 2.0, 0.5, 2.0, 0.5};
  c.offsets = {0.0, 8.0, 12.0, 18.0, 24.0, 36.0, 48.0, 60.0, 72.0};
  return c;
}

constexpr double load = 9000.0, radius = 5.91;

std::vector<Drop> noisyDrops(const Case& c, int count) {
  LayeredProblem p = c.truth;
  p.loadedAreas = {LoadedArea::withLoad(load, radius, 0.0, 0.0)};
  for (const double r : c.offsets) p.positions.push_back({r, 0.0, 0.0, 1});
  const Result<Results> results = analyse(p, {.mode = AnalysisMode::accurate, .tolerance = 1e-10});
  if (!results) throw std::runtime_error(results.error().message);
  std::mt19937_64 random(24);
  std::normal_distribution<double> unit(0.0, 1.0);
  std::vector<Drop> drops;
  for (int i = 0; i < count; ++i) {
    Drop d;
    d.load = load;
    d.radius = radius;
    d.offsets = c.offsets;
    for (const PositionResult& position : results->positions) {
      const double w = -position.displacementMils[2];
      d.deflections.push_back(w + (0.01 * w + 1.0 / 25.4) * unit(random));
    }
    drops.push_back(d);
  }
  return drops;
}

LayeredProblem seeded(const Case& c) {
  LayeredProblem p = c.truth;
  for (std::size_t k = 0; k < p.layers.size(); ++k) p.layers[k].modulus *= c.seedFactors[k];
  return p;
}

void fit(benchmark::State& state, Case (*make)(), bool profile = false) {
  const Case c = make();
  BackcalcOptions options;
  options.profileIntervals = profile;
  const std::vector<Drop> pool = noisyDrops(c, 32);
  const LayeredProblem seeds = seeded(c);
  std::size_t next = 0;
  double analyses = 0.0, iterations = 0.0, fits = 0.0;
  for (auto _ : state) {
    Result<Backcalculation> b = backcalculate(seeds, {pool[next]}, options);
    if (!b) throw std::runtime_error(b.error().message);
    analyses += b->forwardAnalyses;
    iterations += b->iterations;
    fits += 1.0;
    next = (next + 1) % pool.size();
    benchmark::DoNotOptimize(b);
  }
  state.counters["forward_analyses"] = analyses / fits;
  state.counters["iterations"] = iterations / fits;
}

void forward(benchmark::State& state, Case (*make)()) {
  const Case c = make();
  const std::vector<Drop> pool = noisyDrops(c, 1);
  BackcalcOptions fixed;
  fixed.layers.assign(c.truth.layers.size(), LayerModulus{ModulusRole::fixed});
  for (auto _ : state) {
    Result<Backcalculation> b = backcalculate(c.truth, pool, fixed);
    benchmark::DoNotOptimize(b);
  }
}

BENCHMARK_CAPTURE(fit, three_layers_seven_sensors, threeLayers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fit, five_layers_nine_sensors, fiveLayers)->Unit(benchmark::kMillisecond);
// Once over the whole pool, so that runs compare over the same basins.
BENCHMARK_CAPTURE(fit, five_layers_nine_sensors_profile, fiveLayers, true)
    ->Iterations(32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forward, three_layers_seven_sensors, threeLayers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(forward, five_layers_nine_sensors, fiveLayers)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvan
