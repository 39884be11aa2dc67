// Time of one coefficient solve at a few values of the transform parameter.

#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/layers/bottom_reduction.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/layers/split_factors.hpp"

namespace {

// Times the coefficient solve on one fixed five-layer structure with bonded, partly slipping and
// fully slipping interfaces, then smaller pieces of work on their own. The solves share this
// constant structure and take m from the benchmark argument, while the pieces use fixed inputs.
// Each loop passes both its input and its result through DoNotOptimize, so the compiler can
// neither work out the answer beforehand nor drop the work.
const korvan::LayerData pavement{
    {500000.0, 100000.0, 30000.0, 15000.0, 7500.0},
    {0.35, 0.35, 0.4, 0.4, 0.45},
    {1.0, 2.5, 4.0, 6.0},
};

// Arguments are m in hundredths.
void solveBonded(benchmark::State& state) {
  // Benchmark arguments are integers: 10 gives m = 0.1 and 3000 gives m = 30.
  const double m = static_cast<double>(state.range(0)) / 100.0;
  const korvan::SlipValues slip{1.0, 1.0, 1.0};
  for (auto _ : state) {
    // A fresh copy which the compiler must take as changed on each pass; with the constant m it
    // could move the solve out of the loop.
    double parameter = m;
    benchmark::DoNotOptimize(parameter);
    benchmark::DoNotOptimize(korvan::solveCoefficients(parameter, pavement, 1e-4, slip));
  }
}

void solvePartialSlip(benchmark::State& state) {
  const double m = static_cast<double>(state.range(0)) / 100.0;
  // The middle interface keeps the bonded value 1, between two that slip.
  const korvan::SlipValues slip{5.0, 1.0, 20.0};
  for (auto _ : state) {
    double parameter = m;
    benchmark::DoNotOptimize(parameter);
    benchmark::DoNotOptimize(korvan::solveCoefficients(parameter, pavement, 1e-4, slip));
  }
}

// Full slip goes through a solver of its own, which takes no slip values.
void solveFullSlip(benchmark::State& state) {
  const double m = static_cast<double>(state.range(0)) / 100.0;
  for (auto _ : state) {
    double parameter = m;
    benchmark::DoNotOptimize(parameter);
    benchmark::DoNotOptimize(korvan::solveFullSlipCoefficients(parameter, pavement, 1e-4));
  }
}

// The parts, to see what a solve spends its time on.
void splitFactorProduct(benchmark::State& state) {
  const korvan::InterfaceData face{2.5, 0.35, 0.4, 3.3, 16.5};
  for (auto _ : state) {
    korvan::InterfaceData f = face;
    benchmark::DoNotOptimize(f);
    benchmark::DoNotOptimize(
        korvan::multiply4x4by4x4(korvan::inverseRowsAC(f), korvan::lowerColumnsBD(f)));
  }
}

void bottomTransfer(benchmark::State& state) {
  for (auto _ : state) {
    double x = 6.0;
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(korvan::bottomTransfer(korvan::bottomReduction(x, 0.4, 0.45, 2.0)));
  }
}

void elevenExponentials(benchmark::State& state) {
  for (auto _ : state) {
    double x = -0.25;
    benchmark::DoNotOptimize(x);
    // Adds exp(-0.25) to exp(-2.75), so that all eleven results are needed.
    double sum = 0.0;
    for (int i = 1; i <= 11; ++i) sum += std::exp(x * i);
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(splitFactorProduct);
BENCHMARK(bottomTransfer);
BENCHMARK(elevenExponentials);

// m = 0.1 and 1 (every factor evaluated), 5 (deep factors cut off), 30 (all
// cut off).
BENCHMARK(solveBonded)->Arg(10)->Arg(100)->Arg(500)->Arg(3000);
BENCHMARK(solvePartialSlip)->Arg(10)->Arg(100);
BENCHMARK(solveFullSlip)->Arg(10)->Arg(100)->Arg(500)->Arg(3000);

}  // namespace
