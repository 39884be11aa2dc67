#include "analysis/driver/zero_term.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/analysis/driver/problem_fixtures.hpp"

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
  addZeroTerm(p, 0.25, table);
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
                             ZeroTermCase{"Layer5", 5, 50.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZeroTerm, UsesEachLayersOwnConstantsAndSumsTheLoads) {
  // Poisson's ratios that make every factor count: layer 3 at nu3 = 0.25,
  // nu5 = 0.5, and a second, equal load.
  Problem p = testing::layeredProblem({2, 4, 8, 16, 32}, {0, 0, 0.25, 0, 0.5});
  p.loadedAreaCount = 2;
  p.radius = {2.0, 2.0};
  p.pressure = {10.0, 10.0};
  addPosition(p, 3, 0.0, 0.0, 20.0);
  ResponseTable table;
  addZeroTerm(p, 0.25, table);
  const double c34 = 8.0 * (1.0 + 0.0) / ((1.0 + 0.25) * 16.0);
  const double c45 = 16.0 * (1.0 + 0.5) / ((1.0 + 0.0) * 32.0);
  const double one =
      2.0 * 2.0 * 10.0 * (1.0 + 0.25) * (1.0 - 0.5) * 0.25 * c34 * c45 * 3.0 / 10.0 / 8.0;
  EXPECT_EQ(table.rows[0][verticalDisplacement], (0.0 - one) - one);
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
  addZeroTerm(p, 0.1, table);
  EXPECT_EQ(table.rows[0][verticalDisplacement], 0.0);
  EXPECT_EQ(table.rows[1][verticalDisplacement], 0.0);
}

}  // namespace
}  // namespace korvan
