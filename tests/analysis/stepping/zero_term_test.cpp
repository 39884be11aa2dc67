#include "analysis/stepping/zero_term.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "analysis/layers/bottom_layer_coefficients.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/stepping/pair_table.hpp"
#include "analysis/transform/bessel.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"
#include "tests/analysis/stepping/pair_by_pair_integrands.hpp"

namespace korvan {
namespace {

using testing::addPosition;

// Moduli doubling downwards with Poisson's ratio 0: every interface ratio
// c12 .. c45 is 1/2 and Q = 1/16. One load of radius 2 and pressure 10,
// step 0.25, so every expected value below is exact.
Problem doublingLayers() {
  Problem p = testing::layeredProblem({2, 4, 8, 16, 32}, {0, 0, 0, 0, 0});
  p.loadedAreaCount = 1;
  p.radius[0] = 2.0;
  p.pressure[0] = 10.0;
  return p;
}

struct ZeroTermCase {
  const char* name;
  int layer;
  double z;
  double change;  // of u_z
};
void PrintTo(const ZeroTermCase& c, std::ostream* os) {
  *os << c.name;
}

class ZeroTermTest : public ::testing::TestWithParam<ZeroTermCase> {};

TEST_P(ZeroTermTest, AddsTheEndPointOfTheVerticalDisplacementOnly) {
  const ZeroTermCase c = GetParam();
  Problem p = doublingLayers();
  addPosition(p, c.layer, 0.0, 0.0, c.z);
  ResponseTable table;
  table.rows[0].fill(1.0);
  addZeroTerm(testing::asNormalised(p), 0.25, table);
  EXPECT_EQ(table.rows[0][verticalDisplacement], 1.0 + c.change);
  for (int k = displacementX; k < responseComponentCount; ++k) EXPECT_EQ(table.rows[0][k], 1.0);
}

INSTANTIATE_TEST_SUITE_P(PerLayer, ZeroTermTest,
                         ::testing::Values(
                             // ((4 * 10 * 0.25 / 40) * (1 - 1/16)) * 3
                             ZeroTermCase{"SurfaceOfLayer1", 1, 0.0, 0.703125},
                             // ((4 * 10 * 0.25 * 3 / 10) * (1 - 1/16)) * (1 - 0)
                             ZeroTermCase{"InsideLayer1", 1, 0.5, 2.8125},
                             // 4 * 10 * 0.25 * (1/2)^3 * 3 / 10 / 4
                             ZeroTermCase{"Layer2", 2, 2.0, -0.09375},
                             // 4 * 10 * 0.25 * (1/2)^2 * 3 / 10 / 8
                             ZeroTermCase{"Layer3", 3, 20.0, -0.09375},
                             // 4 * 10 * 0.25 * (1/2) * 3 / 10 / 16
                             ZeroTermCase{"Layer4", 4, 30.0, -0.09375},
                             // A layer-2 position at depth 0 still takes its layer's end point.
                             ZeroTermCase{"Layer2AtDepthZero", 2, 0.0, -0.09375},
                             // 4 * 10 * (1 + 0) * (1 - 0) * 0.25 * 3 / 10 / 32
                             ZeroTermCase{"Layer5", 5, 50.0, -0.09375},
                             ZeroTermCase{"Layer5AtDepthZero", 5, 0.0, -0.09375},
                             ZeroTermCase{"NoSuchLayer", 6, 50.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZeroTerm, UsesEachLayersOwnConstantsAndSumsTheLoads) {
  // Poisson's ratios that make every factor count: layer 3 at nu3 = 0.25,
  // nu5 = 0.5, and a second, equal load.
  Problem p = testing::layeredProblem({2, 4, 8, 16, 32}, {0, 0, 0.25, 0, 0.5});
  p.loadedAreaCount = 2;
  p.radius = {2.0, 2.0};
  p.pressure = {10.0, 10.0};
  addPosition(p, 3, 0.0, 0.0, 20.0);
  addPosition(p, 5, 0.0, 0.0, 50.0);
  ResponseTable table;
  addZeroTerm(testing::asNormalised(p), 0.25, table);
  const double c34 = 8.0 * (1.0 + 0.0) / ((1.0 + 0.25) * 16.0);
  const double c45 = 16.0 * (1.0 + 0.5) / ((1.0 + 0.0) * 32.0);
  const double one =
      2.0 * 2.0 * 10.0 * (1.0 + 0.25) * (1.0 - 0.5) * 0.25 * c34 * c45 * 3.0 / 10.0 / 8.0;
  EXPECT_EQ(table.rows[0][verticalDisplacement], (0.0 - one) - one);
  const double oneInLayer5 =
      2.0 * 2.0 * 10.0 * (1.0 + 0.5) * (1.0 - 0.5) * 0.25 * 3.0 / 10.0 / 32.0;
  EXPECT_EQ(table.rows[1][verticalDisplacement], (0.0 - oneInLayer5) - oneInLayer5);
}

TEST(ZeroTerm, AHomogeneousStructureHasNoLayerOneEndPoint) {
  // Q = 1 when all layers are alike: the half-space part of layer 1 is added
  // in closed form later, so its correction starts from 0.
  Problem p = testing::layeredProblem({7, 7, 7, 7, 7}, {.3, .3, .3, .3, .3});
  p.loadedAreaCount = 1;
  p.radius[0] = 1.5;
  p.pressure[0] = 80.0;
  addPosition(p, 1, 0.0, 0.0, 0.0);
  addPosition(p, 1, 0.0, 0.0, 0.5);
  ResponseTable table;
  addZeroTerm(testing::asNormalised(p), 0.1, table);
  EXPECT_EQ(table.rows[0][verticalDisplacement], 0.0);
  EXPECT_EQ(table.rows[1][verticalDisplacement], 0.0);
}

// The end point is the limit at m = 0 of each layer's own u_z integrand,
// weighted 3 step / 10. Layer 1 is left out: its integrand is the
// correction to a half-space, its end point carries no 1/E1. At a small m
// the two agree to about m times the depth, relatively.
TEST(ZeroTerm, IsTheLimitOfTheIntegrandOfLayersTwoToFive) {
  Problem p =
      testing::layeredProblem({500000, 50000, 20000, 15000, 10000}, {.35, .40, .45, .30, .45});
  testing::addLoad(p, 9000.0, 5.35, 0.0, 0.0);
  addPosition(p, 2, 0.0, 0.0, 10.0);
  addPosition(p, 3, 5.0, 0.0, 20.0);
  addPosition(p, 4, 0.0, 8.0, 30.0);
  addPosition(p, 5, 0.0, 0.0, 46.0);
  addPosition(p, 5, 12.0, 0.0, 200.0);
  const NormalisedProblem n = normaliseProblem(p);
  const InterfaceDepths lambda = n.interfaceDepth;
  LayerData layers;
  layers.modulus = p.modulus;
  layers.poissonRatio = p.poissonRatio;
  layers.interfaceDepth = lambda;

  const double m = 1.0e-5;
  const CoefficientSolution solution = solveCoefficients(m, layers, 1.0, SlipValues{});
  const BottomLayerCoefficients bottom = bottomLayerCoefficients(m, layers, solution.coefficients);
  std::array<double, maxLoadedAreas> besselJ1Radius{};
  besselJ1Array(1, m, n.radius, besselJ1Radius);
  PairTable pairs{};
  fillPairTable(n, pairs);
  ResponseTable integrand;
  testing::addPositionIntegrands(
      n, lambda, pairs,
      testing::TransformPoint{m, &solution.coefficients, &besselJ1Radius, &bottom}, integrand);

  const double step = 0.1;
  ResponseTable endPoint;
  addZeroTerm(n, step, endPoint);
  for (int i = 0; i < p.positionCount; ++i) {
    const double expected = endPoint.rows[i][verticalDisplacement];
    EXPECT_LT(expected, 0.0);
    EXPECT_NEAR(integrand.rows[i][verticalDisplacement] * 3.0 * step / 10.0, expected,
                1e-3 * std::abs(expected))
        << "position " << i + 1;
  }
}

}  // namespace
}  // namespace korvan
