#include "analysis/stepping/newton_cotes_rules.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/analysis/stepping/step_until_converged.hpp"

namespace korvan {
namespace {

// One position whose every component of the integrand is 1, so each
// integral accumulates exactly the weights the rule gives.
constexpr int onePosition = 1;

ResponseTable unitIntegrand() {
  ResponseTable t;
  t.rows[0].fill(1.0);
  return t;
}

TEST(StepLimit, IsHalfOverRFromTwoAndAHalfElseSinglePrecisionPointTwo) {
  EXPECT_EQ(stepLimitFor(0.0), static_cast<double>(0.2f));
  EXPECT_EQ(stepLimitFor(2.4999), static_cast<double>(0.2f));
  EXPECT_EQ(stepLimitFor(2.5), 0.2);  // 0.5 / 2.5 in double, not 0.2f
  EXPECT_EQ(stepLimitFor(10.0), 0.05);
}

TEST(StartIntegration, ClearsBothTablesAndSetsTheFirstPhase) {
  ResponseTable current = unitIntegrand();
  ResponseTable integral = unitIntegrand();
  integral.rows[1].fill(7.0);  // beyond positionCount: left alone
  const IntegrationState w =
      startIntegration(IntegrationScheme::weddle, 0.05, 0.3, 0.2, 1, current, integral);
  EXPECT_EQ(w.phase, 1);
  EXPECT_EQ(w.step, 0.05);
  EXPECT_EQ(w.tolerance, 0.3);
  EXPECT_EQ(w.transformParameter, 0.0);
  EXPECT_EQ(current.rows[0][shearStressXY], 0.0);
  EXPECT_EQ(integral.rows[0][verticalDisplacement], 0.0);
  EXPECT_EQ(integral.rows[1][verticalDisplacement], 7.0);

  const IntegrationState s =
      startIntegration(IntegrationScheme::simpson, 0.1, 0.3, 0.2, 1, current, integral);
  EXPECT_EQ(s.phase, 0);
  EXPECT_EQ(s.tolerance, static_cast<double>(0.01f));
}

struct WeightCase {
  IntegrationScheme scheme;
  std::int32_t phase;
  double weight;  // in units of the rule's factor 3h/10 (Weddle) or h/3 (Simpson)
  std::int32_t nextPhase;
};
void PrintTo(const WeightCase& c, std::ostream* os) {
  *os << (c.scheme == IntegrationScheme::weddle ? "Weddle" : "Simpson") << " phase " << c.phase;
}

class WeightTest : public ::testing::TestWithParam<WeightCase> {};

// The rows of the weight table: Weddle 5 1 6 1 5 2, Simpson 4 2.
TEST_P(WeightTest, AddsTheWeightedIntegrandAndAdvancesThePhase) {
  const WeightCase c = GetParam();
  const double h = 0.25;  // exact in binary, so the expected sums are exact
  IntegrationState state;
  state.scheme = c.scheme;
  state.phase = c.phase;
  state.step = h;
  const ResponseTable current = unitIntegrand();
  ResponseTable integral;
  integral.rows[0].fill(1.0);
  addWeightedStep(state, onePosition, current, integral);
  const double expected = c.scheme == IntegrationScheme::weddle ? (((c.weight * h) * 3.0) / 10.0)
                                                                : ((c.weight * h) / 3.0);
  for (const double v : integral.rows[0]) EXPECT_EQ(v, expected + 1.0);
  EXPECT_EQ(state.phase, c.nextPhase);
}

INSTANTIATE_TEST_SUITE_P(Rules, WeightTest,
                         ::testing::Values(WeightCase{IntegrationScheme::weddle, 1, 5, 2},
                                           WeightCase{IntegrationScheme::weddle, 2, 1, 3},
                                           WeightCase{IntegrationScheme::weddle, 3, 6, 4},
                                           WeightCase{IntegrationScheme::weddle, 4, 1, 5},
                                           WeightCase{IntegrationScheme::weddle, 5, 5, 6},
                                           WeightCase{IntegrationScheme::weddle, 6, 2, 0},
                                           WeightCase{IntegrationScheme::simpson, 0, 4, 1},
                                           WeightCase{IntegrationScheme::simpson, 1, 2, 0}),
                         [](const auto& info) {
                           return std::string(info.param.scheme == IntegrationScheme::weddle
                                                  ? "Weddle"
                                                  : "Simpson") +
                                  "Phase" + std::to_string(info.param.phase);
                         });

TEST(DoubleStep, WeddleCorrectsThePanelEndAndHalvesTheTolerance) {
  IntegrationState state;
  state.scheme = IntegrationScheme::weddle;
  state.step = 0.05;
  state.tolerance = 0.5;
  state.stepLimit = 0.2;
  ResponseTable integral;
  doubleStep(state, onePosition, unitIntegrand(), integral);
  EXPECT_EQ(state.step, 0.1);
  EXPECT_EQ(state.tolerance, 0.25);
  EXPECT_EQ(integral.rows[0][normalStressZ], ((1.0 * (0.1 - 0.05)) * 3.0) / 10.0);
}

TEST(DoubleStep, WeddleStopsAtTheStepLimitWithZeroTolerance) {
  IntegrationState state;
  state.scheme = IntegrationScheme::weddle;
  state.step = 0.15;
  state.tolerance = 0.5;
  state.stepLimit = 0.2;
  ResponseTable integral;
  doubleStep(state, onePosition, unitIntegrand(), integral);
  EXPECT_EQ(state.step, 0.2);
  EXPECT_EQ(state.tolerance, 0.0);
  EXPECT_EQ(integral.rows[0][verticalDisplacement], ((1.0 * (0.2 - 0.15)) * 3.0) / 10.0);

  // Exactly at the limit: capped as well.
  state.step = 0.1;
  state.tolerance = 0.5;
  doubleStep(state, onePosition, unitIntegrand(), integral);
  EXPECT_EQ(state.step, 0.2);
  EXPECT_EQ(state.tolerance, 0.0);
}

TEST(DoubleStep, SimpsonAddsAThirdOfTheStepAndTenthsTheTolerance) {
  IntegrationState state;
  state.scheme = IntegrationScheme::simpson;
  state.step = 0.75;
  state.tolerance = 0.01f;
  ResponseTable integral;
  doubleStep(state, onePosition, unitIntegrand(), integral);
  EXPECT_EQ(state.step, 1.5);
  EXPECT_EQ(state.tolerance, static_cast<double>(0.1f) * static_cast<double>(0.01f));
  EXPECT_EQ(integral.rows[0][displacementY], 0.75 / 3.0);
}

// The stepping with a solver that always reports the given status flag and
// a check value that stays above the stop threshold until m reaches
// checkValueFallsAt. The integrand is 1 at every point, or only at the
// point number onlyAtPoint (1-based), whose total weight the integral then
// shows.
struct Trace {
  std::vector<double> m;
  std::vector<double> stepAt;
  bool converged = false;
  double integral = 0.0;  // u_z, without the m = 0 end point
  IntegrationState state;
};

Trace trace(IntegrationScheme scheme, double initialStep, double stepLimit,
            double checkValueFallsAt, std::int32_t statusFlag = 0, std::size_t onlyAtPoint = 0) {
  Trace t;
  ResponseTable current;
  ResponseTable integral;
  t.state = startIntegration(scheme, initialStep, 0.5, stepLimit, onePosition, current, integral);
  t.converged = testing::stepUntilConverged(
      t.state, onePosition, current, integral, [&](double m, double, ResponseTable& table) {
        t.m.push_back(m);
        t.stepAt.push_back(t.state.step);
        if (onlyAtPoint == 0 || onlyAtPoint == t.m.size()) {
          table.rows[0].fill(1.0);
        }
        return PassOutcome{statusFlag, m < checkValueFallsAt ? 1.0 : 0.0};
      });
  t.integral = integral.rows[0][verticalDisplacement];
  return t;
}

TEST(Stepping, SimpsonDoublesAtEveryPanelEndAndStopsAfterTheFifthDoubling) {
  const Trace t = trace(IntegrationScheme::simpson, 0.1f, 0.2, 0.0);
  ASSERT_TRUE(t.converged);
  // Panels of two points at 0.1, 0.2, 0.4, 0.8, 1.6: ten points.
  ASSERT_EQ(t.m.size(), 10u);
  const std::vector<double> steps{0.1f, 0.1f, 0.2f, 0.2f, 0.4f, 0.4f, 0.8f, 0.8f, 1.6f, 1.6f};
  for (std::size_t k = 0; k < steps.size(); ++k) EXPECT_EQ(t.stepAt[k], steps[k]) << k;
  // After four doublings 0.01 * 0.1^4 still lies above 1.0E-6 (in single-
  // precision constants widened), so the stop waits for the fifth.
  EXPECT_GT(static_cast<double>(0.01f) * 0.1f * 0.1f * 0.1f * 0.1f, static_cast<double>(1.0e-6f));
  EXPECT_NEAR(t.m.back(), 6.2, 1e-6);
  EXPECT_EQ(t.state.step, 3.2f);
}

TEST(Stepping, SimpsonWithoutStatusZeroNeverStops) {
  // Without doublings the tolerance stays at 0.01: the guard ends it.
  EXPECT_FALSE(trace(IntegrationScheme::simpson, 0.1f, 0.2, 0.0, 1).converged);
}

TEST(Stepping, SimpsonDoublingAtTheFirstPanelEnd) {
  // The panel end m = 0.2 carries (0.1 + 0.2)/3 = 0.1; the next points are
  // 0.4 and 0.6.
  const Trace t = trace(IntegrationScheme::simpson, 0.1f, 0.2, 0.0, 0, 2);
  EXPECT_NEAR(t.m[2], 0.4, 1e-7);
  EXPECT_NEAR(t.m[3], 0.6, 1e-7);
  EXPECT_NEAR(t.integral, 0.1, 1e-8);
  // The interior point of the second panel: 4 * 0.2 / 3.
  EXPECT_NEAR(trace(IntegrationScheme::simpson, 0.1f, 0.2, 0.0, 0, 3).integral, 0.8 / 3.0, 1e-8);
}

TEST(Stepping, WeddleDoublingAtTheFirstPanelEnd) {
  // Step 0.01, limit 0.2: the panel end m = 0.06 doubles the step and ends
  // with the weight 3 (0.01 + 0.02)/10 = 0.9 * 0.01; the next points are
  // 0.08 ... 0.18, the next panel end.
  const Trace t = trace(IntegrationScheme::weddle, 0.01, 0.2, 0.17, 0, 6);
  ASSERT_TRUE(t.converged);
  ASSERT_EQ(t.m.size(), 12u);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(t.m[k], 0.01 * (k + 1), 1e-12) << k;
  for (int k = 6; k < 12; ++k) EXPECT_NEAR(t.m[k], 0.06 + 0.02 * (k - 5), 1e-12) << k;
  EXPECT_NEAR(t.integral, 0.9 * 0.01, 1e-15);
  EXPECT_EQ(t.state.step, 0.04);
}

TEST(Stepping, WeddleSumsTheRuleOverAConstantIntegrand) {
  // Two panels at the step 0.01, no doubling: (3h/10)(1 5 1 6 1 5 2 5 1 6 1 5 2).
  const Trace t = trace(IntegrationScheme::weddle, 0.01, 0.2, 0.11, 1);
  ASSERT_EQ(t.m.size(), 12u);
  EXPECT_NEAR(t.integral, 40.0 * 0.003, 1e-15);
}

TEST(Stepping, WeddleStepNeverExceedsTheLimitAndStaysConstantOnceCapped) {
  const Trace t = trace(IntegrationScheme::weddle, 0.03, 0.1, 3.0);
  for (const double h : t.stepAt) EXPECT_LE(h, 0.1);
  EXPECT_EQ(t.state.tolerance, 0.0);
  EXPECT_EQ(t.stepAt.back(), 0.1);
}

TEST(Stepping, WeddleWithoutStatusZeroKeepsItsStep) {
  const Trace t = trace(IntegrationScheme::weddle, 0.05, 0.2, 1.0, 1);
  ASSERT_TRUE(t.converged);
  for (const double h : t.stepAt) EXPECT_EQ(h, 0.05);
  // Stops at the first panel end at or after m = 1: 1.2 (panels of 0.3).
  EXPECT_NEAR(t.m.back(), 1.2, 1e-12);
}

TEST(Stepping, GuardStopsAtMAboveOneThousandAndOnNaN) {
  // A check value that never falls below the threshold.
  EXPECT_FALSE(trace(IntegrationScheme::weddle, 0.2, 0.2, 1e9, 1).converged);
  ResponseTable current;
  ResponseTable integral;
  IntegrationState state =
      startIntegration(IntegrationScheme::weddle, 0.1, 0.5, 0.2, 1, current, integral);
  int passes = 0;
  EXPECT_FALSE(testing::stepUntilConverged(state, 1, current, integral, [&](double, double, auto&) {
    ++passes;
    return PassOutcome{0, std::nan("")};
  }));
  EXPECT_EQ(passes, 1);
}

TEST(Stepping, GivesUpWhenTheStepHardlyAdvancesM) {
  ResponseTable current;
  ResponseTable integral;
  // A step so small that m stays far below any stop and the check value
  // never falls: only the count of passes ends the stepping.
  IntegrationState state =
      startIntegration(IntegrationScheme::weddle, 1e-300, 0.0, 1e-300, 0, current, integral);
  std::int64_t passes = 0;
  EXPECT_FALSE(testing::stepUntilConverged(state, 0, current, integral, [&](double, double, auto&) {
    ++passes;
    return PassOutcome{1, 1.0};
  }));
  EXPECT_EQ(passes, largestPassCount);
}

TEST(Stepping, SimpsonIgnoresTheCheckValue) {
  ResponseTable current;
  ResponseTable integral;
  IntegrationState state =
      startIntegration(IntegrationScheme::simpson, 0.1, 0.5, 0.2, 1, current, integral);
  EXPECT_TRUE(testing::stepUntilConverged(state, 1, current, integral, [&](double, double, auto&) {
    return PassOutcome{0, std::nan("")};
  }));
}

}  // namespace
}  // namespace korvan
