// The planned pass (brackets per depth, Bessel factors per distance, on
// every kernel path) against the pair-by-pair pass, bit for bit, over
// 10,000 and more (pair, m) integrand inputs drawn from a fixed seed: random
// coefficients, positions in every form (and in no layer), loads that share
// radii and distances, positions on a load's axis, tables that already hold
// values, and a share of the positions only, as a worker gets it.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "analysis/stepping/pair_table.hpp"
#include "analysis/stepping/pass_plan.hpp"
#include "analysis/transform/bessel.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"
#include "tests/analysis/stepping/pair_by_pair_integrands.hpp"

namespace korvan {
namespace {

// Comparing bits tells 0.0 from -0.0, which == would not. Two NaNs count as equal whatever their
// payload, since == would reject them.
bool sameValue(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

struct Case {
  Problem normalised;
  InterfaceDepths lambda{};
  LayerCoefficients coefficients;
  BottomLayerCoefficients bottom;
};

// All draws come from the one generator passed in, so adding or removing a draw here changes every
// later case of the run.
Case randomCase(std::mt19937_64& random) {
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Case c;
  c.normalised = testing::layeredProblem(
      {uniform(1e5, 6e5), uniform(2e4, 8e4), uniform(8e3, 4e4), uniform(6e3, 2e4),
       uniform(5e3, 2e4)},
      {uniform(.2, .45), uniform(.2, .45), uniform(.2, .45), uniform(.2, .45), uniform(.2, .45)});
  // Interface depths must increase. Each one is built on the depth above it plus at least 0.5, so
  // the two zeros are only placeholders until the next lines.
  c.lambda = {1.0, 1.0 + uniform(0.5, 3), 0.0, 0.0};
  c.lambda[2] = c.lambda[1] + uniform(0.5, 3);
  c.lambda[3] = c.lambda[2] + uniform(0.5, 5);
  for (double* value :
       {&c.coefficients.A1, &c.coefficients.C1, &c.coefficients.A2, &c.coefficients.B2,
        &c.coefficients.C2, &c.coefficients.D2, &c.coefficients.A3, &c.coefficients.B3,
        &c.coefficients.C3, &c.coefficients.D3, &c.coefficients.A4, &c.coefficients.B4,
        &c.coefficients.C4, &c.coefficients.D4, &c.bottom.B5, &c.bottom.D5}) {
    *value = uniform(-1.0, 1.0);
  }
  Problem& p = c.normalised;
  const int loads = pick(1, 20);
  for (int j = 0; j < loads; ++j) {
    // About a third of the loads get the radius 1.5, and the centres sit on a grid of 7 by 5
    // points, so equal radii and equal distances occur often enough to exercise shared Bessel
    // factors.
    testing::addLoad(p, uniform(1000, 40000), pick(0, 2) == 0 ? 1.5 : uniform(0.3, 3),
                     1.5 * pick(0, 6), 1.5 * pick(0, 4));
  }
  const int positions = pick(1, 50);
  for (int i = 0; i < positions; ++i) {
    // Layers 0 and 6 do not exist: below the surface such a position must receive nothing from
    // either pass.
    const int layer = pick(0, 6);
    double z = uniform(0.01, 0.99);
    // Keeps the depth between the layer's own interfaces, for layer 3 between lambda[1] and
    // lambda[2]. The default range above stays over the first interface at 1.0.
    if (layer >= 2 && layer <= 4)
      z = c.lambda[layer - 2] + uniform(0, 1) * (c.lambda[layer - 1] - c.lambda[layer - 2]);
    if (layer == 5) z = c.lambda[3] + uniform(0, 8);
    // About one position in eight moves to the surface whatever its layer, even 0 or 6, because
    // depth 0 takes the surface correction regardless of the layer number.
    if (pick(0, 7) == 0) z = 0.0;
    // About one position in five is put on a load's centre, which makes that pair's distance
    // exactly 0.
    const bool onAxis = pick(0, 4) == 0;
    const int j = pick(0, loads - 1);
    testing::addPosition(p, layer, onAxis ? p.x[j] : 0.75 * pick(0, 12),
                         onAxis ? p.y[j] : 0.75 * pick(0, 8), z);
  }
  return c;
}

class PlannedPass : public ::testing::TestWithParam<KernelPath> {};

TEST_P(PlannedPass, AddsThePairByPairPassBits) {
  if (!kernelPathRuns(GetParam())) GTEST_SKIP() << "this processor cannot run the path";
  // The generator is seeded inside the test body, so each kernel path is checked against the same
  // sequence of cases.
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> mOf(0.005, 24.0), startOf(-2.0, 2.0);
  int inputs = 0;
  for (int n = 0; n < 40; ++n) {
    const Case c = randomCase(random);
    const NormalisedProblem p = testing::asNormalised(c.normalised);
    PairTable pairs;
    fillPairTable(p, pairs);
    // Every position, then every second one as a worker's share.
    std::array<int, maxPositions> every{}, second{};
    int secondCount = 0;
    for (int i = 0; i < p.positionCount; ++i) {
      every[i] = i;
      // Takes the indices 1, 3, 5 and so on, so share row s belongs to position 2s + 1. With a
      // single position the share is empty, which the planned pass must also accept.
      if (i % 2 == 1) second[secondCount++] = i;
    }
    PassPlan plan, sharePlan;
    // A plan depends on the case but not on m, so it is built once and used for all eight values
    // of m.
    planPass(p, c.lambda, pairs, std::span<const int>(every.data(), p.positionCount), plan);
    planPass(p, c.lambda, pairs, std::span<const int>(second.data(), secondCount), sharePlan);
    // One scratch serves both plans and every m of the case, so anything left over from an earlier
    // pass that leaked into a later one would show as a difference.
    PassScratch scratch;
    for (int k = 0; k < 8; ++k) {
      const double m = mOf(random);
      ResponseTable start{};
      for (int i = 0; i < p.positionCount; ++i) {
        // Nonzero start values show that the pass adds to the table instead of overwriting it.
        // They also make the order of additions visible, since (s + a) + b and s + (a + b) can
        // round differently.
        for (double& value : start.rows[i]) value = startOf(random);
      }
      std::array<double, maxLoadedAreas> radiusJ1{};
      besselJ1Array(p.loadedAreaCount, m, p.radius, radiusJ1);
      ResponseTable expected = start;
      testing::addPositionIntegrands(
          p, c.lambda, pairs, testing::TransformPoint{m, &c.coefficients, &radiusJ1, &c.bottom},
          expected);
      ResponseTable planned = start;
      addPlannedIntegrands(plan, m, c.coefficients, c.bottom, GetParam(), scratch, planned);
      ResponseTable share{};
      // The share's table is packed: row s starts from the values of position second[s], not of
      // position s.
      for (int s = 0; s < secondCount; ++s) share.rows[s] = start.rows[second[s]];
      addPlannedIntegrands(sharePlan, m, c.coefficients, c.bottom, GetParam(), scratch, share);
      for (int i = 0; i < p.positionCount; ++i) {
        for (int component = 0; component < responseComponentCount; ++component) {
          ASSERT_TRUE(sameValue(planned.rows[i][component], expected.rows[i][component]))
              << "case " << n << ", m = " << m << ", position " << i + 1 << " (layer "
              << p.positionLayer[i] << ", z = " << p.positionZ[i] << "), component "
              << component + 1;
          if (i % 2 == 1) {
            // For odd i the packed row is i / 2 in integer division, for example position index 5
            // in row 2.
            ASSERT_TRUE(sameValue(share.rows[i / 2][component], expected.rows[i][component]))
                << "share, case " << n << ", position " << i + 1;
          }
        }
      }
      inputs += p.positionCount * p.loadedAreaCount;
    }
  }
  // Guards against later edits that shrink the drawn cases. With 40 cases, 8 values of m and on
  // average 25.5 positions and 10.5 loads, about 85,000 inputs are expected.
  EXPECT_GE(inputs, 10000);
}

// The path name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores, and the names must differ from each other.
INSTANTIATE_TEST_SUITE_P(Paths, PlannedPass, ::testing::ValuesIn(everyKernelPath),
                         [](const auto& info) { return std::string(kernelPathName(info.param)); });

}  // namespace
}  // namespace korvan
