// The design functions: one critical-point search, a design check of 10
// load groups over 12 periods, and thickness searches of a small mix and of
// that check.
#include <benchmark/benchmark.h>

#include <cmath>

#include "korvan/design.hpp"

namespace {

using namespace korvan;
using namespace korvan::design;

PavementProblem structure() {
  PavementProblem problem;
  problem.layers = {
      {{500000, .35, 5}, {50000, .40, 12}, {20000, .45, 10}, {15000, .45, 20}, {10000, .45, 0}}};
  return problem;
}

// The structure under a dual of 9,000 lb wheels 13.5 in apart.
PavementProblem dual() {
  PavementProblem problem = structure();
  problem.loadedAreas = {LoadedArea::withLoad(9000, 5.35, 0, 0),
                         LoadedArea::withLoad(9000, 5.35, 13.5, 0)};
  return problem;
}

Analyser analyser(AnalysisMode mode) {
  return std::move(Analyser::create({.mode = mode}).value());
}

// Ten groups: singles and duals of 4,000 to 13,000 lb a wheel, tandems
// among them; twelve months, the asphalt's modulus following the season.
DesignCase tenByTwelve() {
  DesignCase c;
  c.structure = layeredProblemOf(structure());
  for (int g = 0; g < 10; ++g) {
    const double load = 4000 + 1000 * g;
    const double radius = std::sqrt(load / (100 * 3.141592));
    std::vector<LoadedArea> wheels{LoadedArea::withLoad(load, radius, 0, 0)};
    if (g % 3 != 0) wheels.push_back(LoadedArea::withLoad(load, radius, 13.5, 0));
    if (g % 3 == 2) {
      wheels.push_back(LoadedArea::withLoad(load, radius, 0, 52));
      wheels.push_back(LoadedArea::withLoad(load, radius, 13.5, 52));
    }
    c.groups.push_back({"group " + std::to_string(g + 1), wheels, 10000.0 * (10 - g)});
  }
  for (int p = 0; p < 12; ++p) {
    const double asphalt = 450000 + 350000 * std::cos(2 * 3.141592653589793 * p / 12);
    c.periods.push_back(
        {"month " + std::to_string(p + 1), {asphalt, 50000, 20000, 15000, 10000}, 1.0 / 12});
  }
  c.growthRate = 0.03;
  return c;
}

void criticalSearch(benchmark::State& state) {
  Analyser fixed = analyser(AnalysisMode::fixedStepping);
  Analyser checked = analyser(AnalysisMode::checkedFixedStepping);
  PavementProblem problem = dual();
  for (auto _ : state) {
    benchmark::DoNotOptimize(criticalResponses(fixed, checked, problem));
  }
}
BENCHMARK(criticalSearch)->Unit(benchmark::kMillisecond);

void designCheck10x12(benchmark::State& state) {
  Analyser fixed = analyser(AnalysisMode::fixedStepping);
  Analyser checked = analyser(AnalysisMode::checkedFixedStepping);
  const DesignCase c = tenByTwelve();
  for (auto _ : state) {
    benchmark::DoNotOptimize(checkDesign(fixed, checked, c));
  }
}
BENCHMARK(designCheck10x12)->Unit(benchmark::kMillisecond);

void thicknessSearch(benchmark::State& state) {
  DesignCase c = tenByTwelve();
  c.groups.resize(2);
  c.periods = {{"year", {}, 1.0}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        thicknessThatLasts(c, {.layer = 1, .lower = 3, .upper = 12, .resolution = 0.05}));
  }
}
BENCHMARK(thicknessSearch)->Unit(benchmark::kMillisecond);

// The same search over the whole 10 x 12 check.
void thicknessSearch10x12(benchmark::State& state) {
  const DesignCase c = tenByTwelve();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        thicknessThatLasts(c, {.layer = 1, .lower = 3, .upper = 12, .resolution = 0.05}));
  }
}
BENCHMARK(thicknessSearch10x12)->Unit(benchmark::kMillisecond);

// The fixed stepping of the dual with 1, 8 and 48 positions: what a search pays per point.
void oneProblem(benchmark::State& state) {
  Analyser fixed = analyser(AnalysisMode::fixedStepping);
  PavementProblem problem = dual();
  for (int i = 0; i < state.range(0); ++i) problem.positions.push_back({0.1 * i, 0, 5, 1});
  for (auto _ : state) benchmark::DoNotOptimize(fixed.analyse(problem));
}
BENCHMARK(oneProblem)->Arg(1)->Arg(8)->Arg(48)->Unit(benchmark::kMillisecond);
// A search started from the responses of the same gear on other moduli, as
// each period after the first of a design check is.
void warmSearch(benchmark::State& state) {
  Analyser fixed = analyser(AnalysisMode::fixedStepping);
  Analyser checked = analyser(AnalysisMode::checkedFixedStepping);
  PavementProblem problem = dual();
  const std::vector<CriticalResponse> before = criticalResponses(fixed, checked, problem).value();
  problem.layers[0].modulus = 400000;
  CriticalSearch search;
  search.from = before;
  for (auto _ : state) {
    benchmark::DoNotOptimize(criticalResponses(fixed, checked, problem, search));
  }
}
BENCHMARK(warmSearch)->Unit(benchmark::kMillisecond);
}  // namespace
