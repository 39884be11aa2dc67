// The check value and the status flag: what they measure and how their ties
// fall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/layers/status_checks.hpp"
#include "tests/analysis/layers/layer_conditions.hpp"
#include "tests/analysis/layers/structures.hpp"

namespace korvan {
namespace {

struct SelectionCase {
  double omega1;
  double omega2;
  double expected;
};

class CheckValueSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

// The larger magnitude wins with its sign; equal magnitudes keep omega1.
TEST_P(CheckValueSelectionTest, LargerMagnitudeWinsAndTiesKeepLayerOne) {
  const SelectionCase& row = GetParam();
  EXPECT_EQ(selectCheckValue(row.omega1, row.omega2), row.expected);
}

// The first two rows are the same tie with the signs swapped, so a rule that preferred the
// positive value, or always omega2, fails at least one of them. The third row has omega2 win and
// keep its minus sign: 0.5 beats 0.25, giving -0.5.
INSTANTIATE_TEST_SUITE_P(Pairs, CheckValueSelectionTest,
                         ::testing::Values(SelectionCase{0.5, -0.5, 0.5},
                                           SelectionCase{-0.5, 0.5, -0.5},
                                           SelectionCase{0.25, -0.5, -0.5},
                                           SelectionCase{-0.75, 0.5, -0.75},
                                           SelectionCase{0.0, -0.0, 0.0}));

TEST(ToleranceTest, OnlyAValueBeyondTheToleranceCounts) {
  EXPECT_FALSE(exceedsTolerance(1e-4, 1e-4));
  EXPECT_FALSE(exceedsTolerance(-1e-4, 1e-4));
  // nextafter gives the smallest double above the tolerance, so this and the equality cases above
  // pin the comparison as strict.
  EXPECT_TRUE(exceedsTolerance(std::nextafter(1e-4, 1.0), 1e-4));
  EXPECT_FALSE(exceedsTolerance(0.0, 0.0));
}

struct CheckCase {
  const LayerData* layers;
  SlipValues slip;
  double m;
};

class CheckValueTest : public ::testing::TestWithParam<CheckCase> {};

// omega2 is layer 2's vertical displacement bracket at interface 1; omega1
// is layer 1's there, less that of a homogeneous half-space of layer 1,
// -(2 - 2 nu1 + x1) exp(-x1). Both are rebuilt here from the brackets.
TEST_P(CheckValueTest, MeasuresTheVerticalDisplacementAtInterfaceOne) {
  const auto& [layers, slip, m] = GetParam();
  const CoefficientSolution solution = solveCoefficients(m, *layers, 1e10, slip);
  // The solver returns neither B1 nor D1, and layer 1's bracket needs both; they are recovered
  // here from the surface conditions.
  const testing::AllCoefficients all =
      testing::completeCoefficients(solution.coefficients, *layers, m);
  // Layer 1 is taken at its bottom, where e_a = 1 and e_b = exp(-x1); layer 2 is taken at its top,
  // where e_b = 1.
  const testing::Term upper = testing::layerAt(all, *layers, m, 1, 1)[testing::wRow];
  const testing::Term lower = testing::layerAt(all, *layers, m, 2, 1)[testing::wRow];
  const double x1 = m * layers->interfaceDepth[0];
  // With A1 = C1 = 0 the surface conditions give D1 = 1 and B1 = 2 nu1, so the w row is -2 nu1 -
  // (2 - 4 nu1 + x1) = -(2 - 2 nu1 + x1), scaled by e_b.
  const double halfSpace = -(2.0 - 2.0 * layers->poissonRatio[0] + x1) * std::exp(-x1);
  const double omega1 = upper.value - halfSpace;
  const double omega2 = lower.value;
  const double expected = std::fabs(omega2) > std::fabs(omega1) ? omega2 : omega1;
  // omega1 is a difference that can nearly cancel, so the allowed error follows the magnitudes of
  // the summed terms, not the size of the result.
  const double size = std::max(upper.size + std::fabs(halfSpace), lower.size);
  EXPECT_NEAR(solution.checkValue, expected, 1e-13 * size);
}

TEST_P(CheckValueTest, FlagIsSetOnlyBeyondTheTolerance) {
  const auto& [layers, slip, m] = GetParam();
  // The first solve only supplies the magnitude. It then serves as the tolerance itself, which
  // works only if repeated solves agree to the last bit and the magnitude is not zero:
  // nextafter(0, 0) is still 0 and would leave the flag clear.
  const double magnitude = std::fabs(solveCoefficients(m, *layers, 0.0, slip).checkValue);
  EXPECT_EQ(solveCoefficients(m, *layers, magnitude, slip).statusFlag, 0);
  EXPECT_EQ(solveCoefficients(m, *layers, std::nextafter(magnitude, 0.0), slip).statusFlag, 1);
}

INSTANTIATE_TEST_SUITE_P(Structures, CheckValueTest,
                         ::testing::Values(CheckCase{&testing::stiffOverSoft, {1.0, 1.0, 1.0}, 0.2},
                                           CheckCase{&testing::softOverStiff, {1.0, 1.0, 1.0}, 1.5},
                                           CheckCase{&testing::alternating, {5.0, 1.0, 1.0}, 0.8},
                                           CheckCase{&testing::thinLayers, {1.0, 1.0, 20.0}, 4.0},
                                           CheckCase{
                                               &testing::softOverStiff, {5.0, 1.0, 1.0}, 12.0}));

// --- Full slip: the twelve tested coefficients --------------------------------

double largestTested(const LayerCoefficients& c) {
  // A4 and C4 are left out on purpose; adding either would shift the threshold that the tests
  // below rely on.
  const double tested[] = {c.A1, c.C1, c.A2, c.B2, c.C2, c.D2, c.A3, c.B3, c.C3, c.D3, c.B4, c.D4};
  double largest = 0.0;
  for (const double v : tested) largest = std::max(largest, std::fabs(v));
  return largest;
}

TEST(FullSlipStatusTest, FlagIsSetOnlyBeyondTheTolerance) {
  for (const LayerData* layers : {&testing::stiffOverSoft, &testing::softOverStiff}) {
    for (const double m : {0.3, 2.0}) {
      // The zero tolerance here is a placeholder, since only the coefficients of this solve are
      // used.
      const double largest = largestTested(solveFullSlipCoefficients(m, *layers, 0.0).coefficients);
      EXPECT_EQ(solveFullSlipCoefficients(m, *layers, largest).statusFlag, 0);
      EXPECT_EQ(solveFullSlipCoefficients(m, *layers, std::nextafter(largest, 0.0)).statusFlag, 1);
    }
  }
}

// A stiff fourth layer on a weak subgrade makes A4 the largest coefficient;
// it is not one of the twelve tested.
TEST(FullSlipStatusTest, LargeA4AloneDoesNotSetTheFlag) {
  // Layer 4 lies between depths 2.0 and 2.5 with 100 times the subgrade's modulus, so g4 = 1.45 *
  // 100000 / (1.2 * 1000), about 121.
  const LayerData slabOnWeakSubgrade{{10000.0, 10000.0, 10000.0, 100000.0, 1000.0},
                                     {0.35, 0.35, 0.35, 0.2, 0.45},
                                     {1.0, 1.5, 2.0, 2.5}};
  const double m = 1.0;
  const CoefficientSolution solution = solveFullSlipCoefficients(m, slabOnWeakSubgrade, 0.0);
  const double largest = largestTested(solution.coefficients);
  // Without this guard the test could pass for a structure where A4 is not dominant, and so prove
  // nothing.
  ASSERT_GT(std::fabs(solution.coefficients.A4), largest);
  // The tolerance equals the largest tested magnitude and lies below that of A4, so the flag would
  // be 1 if A4 were tested too.
  EXPECT_EQ(solveFullSlipCoefficients(m, slabOnWeakSubgrade, largest).statusFlag, 0);
  EXPECT_EQ(solveFullSlipCoefficients(m, slabOnWeakSubgrade, largest).checkValue, 0.0);
}

}  // namespace
}  // namespace korvan
