// The returned coefficients, completed by B1, D1 from the surface and B5, D5
// from interface 4, must satisfy every condition of the layered system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/layers/layer_coefficients.hpp"
#include "tests/analysis/layers/layer_conditions.hpp"
#include "tests/analysis/layers/structures.hpp"

namespace korvan {
namespace {

using testing::InterfaceKind;

struct ResidualCase {
  std::string name;
  const LayerData* layers;
  bool fullSlip;
  SlipValues slip;
  double m;
  double tolerance;  // largest relative residual accepted
};

class CoefficientResidualTest : public ::testing::TestWithParam<ResidualCase> {};

TEST_P(CoefficientResidualTest, ConditionsHold) {
  const ResidualCase& row = GetParam();
  std::array<InterfaceKind, 4> kinds;
  CoefficientSolution solution;
  if (row.fullSlip) {
    solution = solveFullSlipCoefficients(row.m, *row.layers, 1.0);
    kinds = {InterfaceKind{true, 0.0}, InterfaceKind{true, 0.0}, InterfaceKind{false, 1.0},
             InterfaceKind{false, 1.0}};
  } else {
    solution = solveCoefficients(row.m, *row.layers, 1.0, row.slip);
    kinds = {InterfaceKind{false, row.slip.s1}, InterfaceKind{false, row.slip.s2},
             InterfaceKind{false, row.slip.s3}, InterfaceKind{false, 1.0}};
  }
  const double worst = testing::largestResidual(solution.coefficients, *row.layers, row.m, kinds);
  EXPECT_LE(worst, row.tolerance);
}

// Tolerances, from the residuals measured (largest seen in brackets):
// - rounding level for adhesion and moderate slip, 0.1 <= m <= 2 (1.3e-13);
// - slip values 1000 make the horizontal-displacement conditions dominate and
//   the system ill-conditioned (4.7e-6);
// - the full-slip condensation loses digits like (m * lambda1)^4 at small m
//   (1.4e-10 at m = 0.1);
// - at m = 5 and 10 the cut-off drops factors such as exp(-4 x1) and
//   exp(-2 x1) of size 2e-9 (2.1e-8); the thin structure keeps every
//   layer's own decay factor above the cut-off, so all conditions still count.
std::vector<ResidualCase> residualCases() {
  struct Structure {
    const char* name;
    const LayerData* layers;
  };
  const Structure structures[] = {{"StiffOverSoft", &testing::stiffOverSoft},
                                  {"SoftOverStiff", &testing::softOverStiff},
                                  {"Alternating", &testing::alternating},
                                  {"ThinLayers", &testing::thinLayers}};
  struct Configuration {
    const char* name;
    bool fullSlip;
    SlipValues slip;
  };
  const Configuration configurations[] = {
      {"Bonded", false, {1.0, 1.0, 1.0}},
      {"Slip511", false, {5.0, 1.0, 1.0}},
      {"Slip1120", false, {1.0, 1.0, 20.0}},
      {"Slip1000", false, {1000.0, 1000.0, 1000.0}},
      {"FullSlip", true, {1.0, 1.0, 1.0}},
      // Slip value 0 at interface 3 holds layer 3's horizontal displacement
      // there at zero; this solver computes that system too.
      {"Slip110", false, {1.0, 1.0, 0.0}},
  };
  struct Point {
    const char* name;
    double m;
  };
  const Point moderate[] = {{"M0p1", 0.1}, {"M0p5", 0.5}, {"M1", 1.0}, {"M2", 2.0}};
  const Point large[] = {{"M5", 5.0}, {"M10", 10.0}};

  std::vector<ResidualCase> cases;
  for (const Configuration& c : configurations) {
    const bool illConditioned = c.slip.s1 == 1000.0;
    for (const Structure& s : structures) {
      for (const Point& p : moderate) {
        double tolerance = 1e-12;
        if (illConditioned) tolerance = 1e-5;
        if (c.fullSlip && p.m < 0.5) tolerance = 1e-9;
        cases.push_back(
            {std::string(c.name) + s.name + p.name, s.layers, c.fullSlip, c.slip, p.m, tolerance});
      }
    }
    for (const Point& p : large) {
      cases.push_back({std::string(c.name) + "ThinLayers" + p.name, &testing::thinLayers,
                       c.fullSlip, c.slip, p.m, illConditioned ? 1e-5 : 1e-7});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Structures, CoefficientResidualTest, ::testing::ValuesIn(residualCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace korvan
