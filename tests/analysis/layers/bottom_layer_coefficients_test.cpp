#include "analysis/layers/bottom_layer_coefficients.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/analysis/layers/layer_conditions.hpp"
#include "tests/analysis/layers/structures.hpp"

namespace korvan {
namespace {

// The library takes B5, D5 from the stress conditions at interface 4; the
// test support solves the displacement conditions. Both must agree when the
// returned coefficients satisfy all four. Both pairs of conditions weigh D5
// with x4 against B5 with a constant, so either solution loses digits in
// proportion to 1 + x4.
TEST(BottomLayerCoefficientsTest, StressAndDisplacementConditionsAgree) {
  for (const LayerData* layers : {&testing::stiffOverSoft, &testing::softOverStiff,
                                  &testing::alternating, &testing::thinLayers}) {
    for (const double m : {0.1, 1.0, 3.0}) {
      const LayerCoefficients c = solveCoefficients(m, *layers, 1.0, {5.0, 1.0, 1.0}).coefficients;
      const BottomLayerCoefficients bottom = bottomLayerCoefficients(m, *layers, c);
      const testing::AllCoefficients all = testing::completeCoefficients(c, *layers, m);
      const double x4 = m * layers->interfaceDepth[3];
      const double size = (std::fabs(all.B[4]) + std::fabs(all.D[4])) * (1.0 + x4);
      EXPECT_NEAR(bottom.B5, all.B[4], 1e-12 * size) << "m " << m;
      EXPECT_NEAR(bottom.D5, all.D[4], 1e-12 * size) << "m " << m;
    }
  }
}

// In a homogeneous half-space layer 5 continues the decay of the layers above:
// B5 = 2 nu exp(-x4), D5 = exp(-x4).
TEST(BottomLayerCoefficientsTest, HalfSpaceContinuesIntoLayerFive) {
  const double nu = 0.4;
  const LayerData layers{
      {50000.0, 50000.0, 50000.0, 50000.0, 50000.0}, {nu, nu, nu, nu, nu}, {1.0, 2.0, 3.0, 4.0}};
  for (const double m : {0.2, 1.0, 4.0}) {
    const LayerCoefficients c = solveCoefficients(m, layers, 1.0, {1.0, 1.0, 1.0}).coefficients;
    const BottomLayerCoefficients bottom = bottomLayerCoefficients(m, layers, c);
    const double decay = std::exp(-m * 4.0);
    const double size = decay * (1.0 + m * 4.0);
    EXPECT_NEAR(bottom.B5, 2.0 * nu * decay, 1e-13 * size) << "m " << m;
    EXPECT_NEAR(bottom.D5, decay, 1e-13 * size) << "m " << m;
  }
}

}  // namespace
}  // namespace korvan
