// Five equal layers make a homogeneous half-space, whose response to a
// uniformly loaded circle is known independently of any transform: in
// closed form on the load's axis, and off the axis as the point-load
// solution summed over the circle. The accurate analysis must meet both to
// its tolerance, at the surface (closed forms), inside layer 1 (the
// integrals over the circle) and in layers 2 to 5 (the transform
// integration of the whole response).

#include <gtest/gtest.h>

#include <cmath>

#include "tests/analysis/adaptive/adaptive_test_support.hpp"

namespace korvan {
namespace {

using testing::relativeDifference;

constexpr double E = 30000.0;
constexpr double nu = 0.35;
constexpr double load = 9000.0;
constexpr double radius = 6.0;

double pressureOf(const Problem& problem) {
  return problem.pressure[0];
}

TEST(HomogeneousHalfSpace, OnTheAxisFromTheSurfaceTo100Radii) {
  Problem problem = testing::homogeneousProblem(E, nu);
  testing::addLoad(problem, load, radius, 0.0, 0.0);
  const double depthsInRadii[] = {0.0, 0.02, 0.1, 0.3, 0.5, 0.667, 1.0,  1.5,  2.0,  2.667,
                                  3.0, 4.0,  5.0, 6.0, 7.6, 10.0,  15.0, 25.0, 50.0, 100.0};
  for (const double d : depthsInRadii) {
    testing::addPosition(problem, testing::layerAtDepth(d * radius), 0.0, 0.0, d * radius);
  }
  const AdaptiveResults results = testing::analyseAccurate(problem);
  EXPECT_TRUE(results.summary.toleranceReached);
  double worst = 0.0;
  for (int i = 0; i < problem.positionCount; ++i) {
    const ResponseComponents exact =
        testing::onAxisClosedForm(pressureOf(problem), radius, nu, E, problem.positionZ[i]);
    const double difference = relativeDifference(testing::componentsOf(results.rows[i]), exact);
    EXPECT_LT(difference, 1.0e-6) << "depth " << problem.positionZ[i];
    worst = std::max(worst, difference);
  }
  testing::recordMeasured("worst_relative_difference", worst);
}

TEST(HomogeneousHalfSpace, OffTheAxisAgainstPointLoadsOverTheCircle) {
  Problem problem = testing::homogeneousProblem(E, nu);
  testing::addLoad(problem, load, radius, 0.0, 0.0);
  // Plan offsets inside, on and beyond the rim, in two directions, at
  // depths in every layer.
  const double depths[] = {2.0, 4.0, 6.0, 12.0, 20.0, 36.0, 60.0};
  const double offsets[][2] = {{3.0, 0.0}, {6.0, 0.0}, {5.0, 5.0}, {0.0, 14.0}, {-20.0, 9.0}};
  for (const double z : depths) {
    for (const auto& xy : offsets) {
      testing::addPosition(problem, testing::layerAtDepth(z), xy[0], xy[1], z);
    }
  }
  const AdaptiveResults results = testing::analyseAccurate(problem);
  EXPECT_TRUE(results.summary.toleranceReached);
  double worst = 0.0;
  for (int i = 0; i < problem.positionCount; ++i) {
    const ResponseComponents reference =
        testing::circleLoadReference(pressureOf(problem), radius, nu, E, problem.positionX[i],
                                     problem.positionY[i], problem.positionZ[i]);
    const double difference = relativeDifference(testing::componentsOf(results.rows[i]), reference);
    EXPECT_LT(difference, 1.0e-6) << "position " << i + 1;
    worst = std::max(worst, difference);
  }
  testing::recordMeasured("worst_relative_difference", worst);
}

// Inside layer 1 the integrals over a circle are taken once per depth,
// radius and distance: positions that share two of the three with a load
// (or all three with loads of other pressures) must not share its integrals.
TEST(HomogeneousHalfSpace, LoadsOfTwoRadiiAtSharedDepthsAndDistances) {
  Problem problem = testing::homogeneousProblem(E, nu);
  struct Load {
    double force, radius, x;
  };
  const Load loads[] = {{load, radius, 0.0}, {4000.0, 4.0, 30.0}, {2500.0, 4.0, -20.0}};
  for (const Load& l : loads) testing::addLoad(problem, l.force, l.radius, l.x, 0.0);
  // (10, 0) and (0, 10) lie 10 from the first load, (20, 0) and (30, -10)
  // 10 from the second, (20, 0) 20 from the first and (10, 0) 20 from the
  // second, (-10, 0) 10 from the first and the third.
  const double offsets[][2] = {{10.0, 0.0}, {0.0, 10.0}, {20.0, 0.0}, {30.0, -10.0}, {-10.0, 0.0}};
  for (const double z : {2.0, 4.0}) {
    for (const auto& xy : offsets) testing::addPosition(problem, 1, xy[0], xy[1], z);
  }
  const AdaptiveResults results = testing::analyseAccurate(problem);
  EXPECT_TRUE(results.summary.toleranceReached);
  double worst = 0.0;
  for (int i = 0; i < problem.positionCount; ++i) {
    ResponseComponents reference{};
    for (int j = 0; j < problem.loadedAreaCount; ++j) {
      const ResponseComponents part = testing::circleLoadReference(
          problem.pressure[j], loads[j].radius, nu, E, problem.positionX[i] - loads[j].x,
          problem.positionY[i], problem.positionZ[i]);
      for (int c = 0; c < responseComponentCount; ++c) reference[c] += part[c];
    }
    const double difference = relativeDifference(testing::componentsOf(results.rows[i]), reference);
    EXPECT_LT(difference, 1.0e-6) << "position " << i + 1;
    worst = std::max(worst, difference);
  }
  testing::recordMeasured("worst_relative_difference", worst);
}

}  // namespace
}  // namespace korvan
