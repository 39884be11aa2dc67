// The circle integrals of the buried half-space response on every kernel
// path against the scalar loop, bit for bit, over circles drawn from a
// fixed seed (depths, radii and distances of the range the analysis meets,
// positions inside and outside the circle and beside its rim). Whole
// problems on every path are in the driver's tests.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "analysis/transform/buried_half_space_plan.hpp"

namespace korvan {
namespace {

bool sameValue(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

class CircleLanes : public ::testing::TestWithParam<KernelPath> {};

TEST_P(CircleLanes, GiveTheScalarLoopsBits) {
  if (!kernelPathRuns(GetParam())) GTEST_SKIP() << "this processor cannot run the path";
  std::mt19937_64 random(4711);
  std::uniform_real_distribution<double> zOf(0.001, 1.0), aOf(0.05, 4.0), ROf(0.01, 12.0);
  // One problem whose plan has many circles: one load per circle, one
  // position inside layer 1.
  NormalisedProblem problem;
  problem.poissonRatio[0] = 0.35;
  problem.modulus[0] = 1000.0;
  BuriedHalfSpacePlan plan;
  CircleIntegralTable scalar, lanes;
  int compared = 0;
  for (int round = 0; round < 12; ++round) {
    problem.loadedAreaCount = maxLoadedAreas;
    problem.positionCount = 1;
    problem.positionLayer[0] = 1;
    problem.positionX[0] = 0.0;
    problem.positionY[0] = 0.0;
    problem.positionZ[0] = zOf(random);
    for (int j = 0; j < maxLoadedAreas; ++j) {
      problem.radius[j] = aOf(random);
      // Every fourth just beside the rim.
      const double R = j % 4 == 0 ? problem.radius[j] * (1.0 + 1e-9 * (j - 8)) : ROf(random);
      problem.x[j] = R;
      problem.y[j] = 0.0;
      problem.pressure[j] = 100.0;
    }
    const int positions[] = {0};
    planBuriedHalfSpace(problem, positions, plan);
    integrateCircles(plan, 0, plan.circleCount, scalar, KernelPath::scalar);
    integrateCircles(plan, 0, plan.circleCount, lanes, GetParam());
    for (int c = 0; c < plan.circleCount; ++c) {
      for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(sameValue(lanes[c][k], scalar[c][k]))
            << "circle z = " << plan.circles[c].z << ", a = " << plan.circles[c].a
            << ", R = " << plan.circles[c].R << ", integral " << k + 1;
      }
      ++compared;
    }
  }
  EXPECT_GE(compared, 200);
}

INSTANTIATE_TEST_SUITE_P(Paths, CircleLanes, ::testing::ValuesIn(everyKernelPath),
                         [](const auto& info) { return std::string(kernelPathName(info.param)); });

}  // namespace
}  // namespace korvan
