// Cases with known answers: the homogeneous half-space, the exponential
// cut-off and large m, and the independence of successive calls.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "analysis/layers/exponential_cut_off.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "tests/analysis/layers/structures.hpp"

namespace korvan {
namespace {

std::array<double, 14> asArray(const LayerCoefficients& c) {
  return {c.A1, c.C1, c.A2, c.B2, c.C2, c.D2, c.A3, c.B3, c.C3, c.D3, c.A4, c.B4, c.C4, c.D4};
}

// --- Homogeneous half-space --------------------------------------------------

struct HalfSpaceCase {
  double nu;
  double m;
};

class HalfSpaceTest : public ::testing::TestWithParam<HalfSpaceCase> {};

// Equal layers bonded together are one half-space: layer k carries only the
// decaying terms B_k = 2 nu exp(-x_{k-1}), D_k = exp(-x_{k-1}), and the check
// value is layer 2's vertical displacement bracket at interface 1,
// -(2 - 2 nu + x1) exp(-x1), since nothing is added to layer 1's.
TEST_P(HalfSpaceTest, EqualBondedLayersGiveTheHalfSpace) {
  const auto [nu, m] = GetParam();
  const LayerData layers{
      {70000.0, 70000.0, 70000.0, 70000.0, 70000.0}, {nu, nu, nu, nu, nu}, {1.0, 2.5, 4.0, 6.0}};
  const CoefficientSolution solution = solveCoefficients(m, layers, 1e10, {1.0, 1.0, 1.0});
  const LayerCoefficients& c = solution.coefficients;
  const double a[3] = {c.A2, c.A3, c.A4};
  const double b[3] = {c.B2, c.B3, c.B4};
  const double cc[3] = {c.C2, c.C3, c.C4};
  const double d[3] = {c.D2, c.D3, c.D4};
  EXPECT_NEAR(c.A1, 0.0, 1e-14);
  EXPECT_NEAR(c.C1, 0.0, 1e-14);
  for (int k = 0; k < 3; ++k) {
    const double decay = std::exp(-m * layers.interfaceDepth[k]);
    SCOPED_TRACE(k + 2);
    EXPECT_NEAR(a[k], 0.0, 1e-14 * decay);
    EXPECT_NEAR(cc[k], 0.0, 1e-14 * decay);
    EXPECT_NEAR(b[k], 2.0 * nu * decay, 1e-14 * decay);
    EXPECT_NEAR(d[k], decay, 1e-14 * decay);
  }
  const double x1 = m * layers.interfaceDepth[0];
  const double expected = -(2.0 - 2.0 * nu + x1) * std::exp(-x1);
  EXPECT_NEAR(solution.checkValue, expected, 1e-14 * std::fabs(expected));
  EXPECT_EQ(solution.statusFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(RatiosAndParameters, HalfSpaceTest,
                         ::testing::Values(HalfSpaceCase{0.35, 0.1}, HalfSpaceCase{0.35, 1.0},
                                           HalfSpaceCase{0.25, 3.0}, HalfSpaceCase{0.5, 0.5},
                                           HalfSpaceCase{0.0, 2.0}));

// --- Exponential cut-off -----------------------------------------------------

TEST(ExponentialCutOffTest, FactorsAtTheCutOffAreExactlyZero) {
  EXPECT_EQ(cutOffExp(-20.0), 0.0);
  EXPECT_EQ(cutOffExp(20.0), 0.0);
  EXPECT_EQ(cutOffExp(-std::numeric_limits<double>::infinity()), 0.0);
  EXPECT_EQ(cutOffExp(-1e300), 0.0);
  const double justInside = std::nextafter(-20.0, 0.0);
  EXPECT_EQ(cutOffExp(justInside), std::exp(justInside));
  EXPECT_EQ(cutOffExp(0.0), 1.0);
}

// --- Large m -----------------------------------------------------------------

struct LargeMCase {
  const LayerData* layers;
  double m;
};

class LargeMTest : public ::testing::TestWithParam<LargeMCase> {};

// With m * lambda1 >= 20 every factor of the solution is cut off: both
// solvers return exact zeros and never raise the flag, even at tolerance 0.
TEST_P(LargeMTest, EverythingVanishesOnceTheTopLayerIsCutOff) {
  const auto [layers, m] = GetParam();
  for (const SlipValues slip : {SlipValues{1.0, 1.0, 1.0}, SlipValues{1000.0, 5.0, 20.0}}) {
    const CoefficientSolution bonded = solveCoefficients(m, *layers, 0.0, slip);
    for (const double value : asArray(bonded.coefficients)) EXPECT_EQ(value, 0.0);
    EXPECT_EQ(bonded.checkValue, 0.0);
    EXPECT_EQ(bonded.statusFlag, 0);
  }
  const CoefficientSolution fullSlip = solveFullSlipCoefficients(m, *layers, 0.0);
  for (const double value : asArray(fullSlip.coefficients)) EXPECT_EQ(value, 0.0);
  EXPECT_EQ(fullSlip.statusFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(Structures, LargeMTest,
                         ::testing::Values(LargeMCase{&testing::stiffOverSoft, 20.0},
                                           LargeMCase{&testing::softOverStiff, 20.0},
                                           LargeMCase{&testing::thinLayers, 37.5},
                                           LargeMCase{&testing::alternating, 1e3},
                                           LargeMCase{&testing::stiffOverSoft, 1e6}));

// Between m * lambda1 = 10 (exp(-2 x1) cut off) and 20 the results are
// partly cut off; they stay finite and the top layer's still count.
TEST(LargeMTest, PartlyCutOffResultsStayFinite) {
  for (const LayerData* layers : {&testing::stiffOverSoft, &testing::softOverStiff,
                                  &testing::alternating, &testing::thinLayers}) {
    for (const double m : {10.0, 12.5, 15.0, 19.9}) {
      const CoefficientSolution bonded = solveCoefficients(m, *layers, 0.0, {5.0, 1.0, 20.0});
      const CoefficientSolution fullSlip = solveFullSlipCoefficients(m, *layers, 0.0);
      for (const double value : asArray(bonded.coefficients)) EXPECT_TRUE(std::isfinite(value));
      for (const double value : asArray(fullSlip.coefficients)) EXPECT_TRUE(std::isfinite(value));
      EXPECT_TRUE(std::isfinite(bonded.checkValue));
      EXPECT_NE(bonded.coefficients.A1, 0.0);
      EXPECT_NE(fullSlip.coefficients.A1, 0.0);
    }
  }
}

// --- Independence of calls ---------------------------------------------------

// A call at large m, where every factor is cut off, between two identical
// calls at small m must change nothing, and vice versa.
TEST(CallIndependenceTest, NoFactorSurvivesFromAnEarlierCall) {
  const LayerData& layers = testing::alternating;
  const SlipValues slip{5.0, 1.0, 1.0};
  const CoefficientSolution first = solveCoefficients(0.7, layers, 1.0, slip);
  const CoefficientSolution large = solveCoefficients(25.0, layers, 1.0, slip);
  const CoefficientSolution again = solveCoefficients(0.7, layers, 1.0, slip);
  EXPECT_EQ(asArray(first.coefficients), asArray(again.coefficients));
  EXPECT_EQ(first.checkValue, again.checkValue);
  for (const double value : asArray(large.coefficients)) EXPECT_EQ(value, 0.0);

  const CoefficientSolution slipFirst = solveFullSlipCoefficients(0.7, layers, 1.0);
  const CoefficientSolution slipLarge = solveFullSlipCoefficients(25.0, layers, 1.0);
  const CoefficientSolution slipAgain = solveFullSlipCoefficients(0.7, layers, 1.0);
  EXPECT_EQ(asArray(slipFirst.coefficients), asArray(slipAgain.coefficients));
  for (const double value : asArray(slipLarge.coefficients)) EXPECT_EQ(value, 0.0);
}

}  // namespace
}  // namespace korvan
