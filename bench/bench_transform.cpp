// Cost of the innermost special functions and of the half-space response of
// one (position, load) pair.

#include <benchmark/benchmark.h>

#include "analysis/problem/normalisation.hpp"
#include "analysis/transform/bessel.hpp"
#include "analysis/transform/half_space.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan {
namespace {

// One J0/J1 pair at the argument m * r = range(0) / 10.
void BM_besselJ0J1(benchmark::State& state) {
  double m = static_cast<double>(state.range(0)) / 10.0;
  const double r = 1.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    const BesselPair pair = besselJ0J1(m, r);
    benchmark::DoNotOptimize(pair);
  }
}
BENCHMARK(BM_besselJ0J1)->Arg(5)->Arg(40)->Arg(159)->Arg(400);

// J1(m a) for 20 loaded areas with radii from 0.2 to 4.0, at m = 3.
void BM_besselJ1Array20(benchmark::State& state) {
  std::array<double, maxLoadedAreas> radii{};
  for (int j = 0; j < maxLoadedAreas; ++j) radii[j] = 0.2 * (j + 1);
  std::array<double, maxLoadedAreas> out{};
  double m = 3.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    besselJ1Array(maxLoadedAreas, m, radii, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_besselJ1Array20);

// One interior-layer integrand call, the inner loop of a deeper position.
void BM_interiorLayerIntegrand(benchmark::State& state) {
  const LoadTerm load{80.0, 0.9, 0.44};
  const PairTerm pair = pairTerm(1.3, 0.4, 0.3, 0.2);
  const InteriorLayerTerm layer{1.0, 2.5, 0.3, 30000.0, 0.11, -0.07, 0.05, 0.02};
  ResponseComponents row{};
  double m = 0.7;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    interiorLayerIntegrand(row, m, load, pair, 1.7, layer);
    benchmark::DoNotOptimize(row);
  }
}
BENCHMARK(BM_interiorLayerIntegrand);

// addBuriedHalfSpaceResponse for one position and one load: off the load's
// axis (the 500-panel integration) when range(0) is 1, on it when 0.
void BM_buriedHalfSpacePair(benchmark::State& state) {
  NormalisedProblem problem;
  problem.poissonRatio[0] = 0.35;
  problem.modulus[0] = 1000.0;
  problem.loadedAreaCount = 1;
  problem.pressure[0] = 100.0;
  problem.radius[0] = 1.0;
  problem.positionCount = 1;
  problem.positionLayer[0] = 1;
  problem.positionX[0] = state.range(0) == 1 ? 2.0 : 0.0;
  problem.positionY[0] = state.range(0) == 1 ? 0.5 : 0.0;
  problem.positionZ[0] = 0.5;
  ResponseTable table{};
  for (auto _ : state) {
    table.rows[0] = ResponseComponents{};
    addBuriedHalfSpaceResponse(problem, table);
    benchmark::DoNotOptimize(table);
  }
}
BENCHMARK(BM_buriedHalfSpacePair)->ArgName("offAxis")->Arg(1)->Arg(0);

}  // namespace
}  // namespace korvan
