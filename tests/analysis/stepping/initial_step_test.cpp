/*
 * Checks how a scheme, a first step and its tolerance are chosen from layer data, three interface
 * values, a radius and a step limit. Simpson gets a fixed step; Weddle gets a closed form when
 * layer 5 has the smallest modulus, and otherwise a scan over m that follows the check value while
 * it falls. The tests replace that check value with scripted numbers, or with a function that
 * fails when called, so they also prove which branch ran. Most results are compared exactly, so
 * the order of floating-point operations matters.
 */
#include "analysis/stepping/initial_step.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace korvan {
namespace {

// Both constants are single-precision values widened to double, and smallLimit is exactly 2 *
// step0. The tests that land on the limit rely on this; the plain doubles 0.2 and 0.1 differ from
// the ninth decimal on.
constexpr double smallLimit = 0.2f;  // the step limit for R < 2.5
constexpr double step0 = 0.1f;

LayerData layers(std::array<double, 5> modulus, std::array<double, 5> poissonRatio) {
  LayerData data;
  data.modulus = modulus;
  data.poissonRatio = poissonRatio;
  data.interfaceDepth = {1.0, 4.0, 6.5, 11.5};
  return data;
}

double minOf(const LayerData& data) {
  double m = data.modulus[0];
  for (const double e : data.modulus) m = e < m ? e : m;
  return m;
}

// A check value that must never be asked for.
double noScan(double, double) {
  // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be returned.
  ADD_FAILURE() << "the scan ran";
  return 0.0;
}

// The check values a scan meets at m = 0.02, 0.04, ...; records what it was
// asked with.
struct ScriptedCheckValues {
  explicit ScriptedCheckValues(std::vector<double> v) : values(std::move(v)) {}
  std::vector<double> values;
  std::vector<double> askedM;
  std::vector<double> askedTolerance;
  // Each call records its arguments first, so the new size minus one indexes the answer. A scan
  // that asks for more values than scripted makes at() throw, which fails the test. Callers pass
  // std::ref so that the records end up in the object they inspect afterwards.
  double operator()(double m, double tolerance) {
    askedM.push_back(m);
    askedTolerance.push_back(tolerance);
    return values.at(askedM.size() - 1);
  }
};

// Only an exact zero in the first or second value selects Simpson: 1e-300 still counts as nonzero,
// and a zero in the third value alone leaves Weddle.
TEST(ChooseScheme, FullSlipAtInterfaceOneOrTwoSelectsSimpson) {
  EXPECT_EQ(chooseScheme({0.0, 5.0, 1.0}), IntegrationScheme::simpson);
  EXPECT_EQ(chooseScheme({3.0, 0.0, 1.0}), IntegrationScheme::simpson);
  EXPECT_EQ(chooseScheme({1.0, 1.0, 0.0}), IntegrationScheme::weddle);
  EXPECT_EQ(chooseScheme({1.0, 1.0, 1.0}), IntegrationScheme::weddle);
  EXPECT_EQ(chooseScheme({1e-300, 2.0, 1.0}), IntegrationScheme::weddle);
}

// The limit of 0.05 lies below the expected 0.1, so this also shows that neither the limit nor the
// radius acts on the Simpson step.
TEST(ChooseInitialStep, SimpsonAlwaysStartsAtOneTenth) {
  const LayerData data = layers({100, 80, 60, 40, 25}, {.3, .3, .3, .3, .3});
  for (const double radius : {0.01, 1.0, 250.0}) {
    const InitialStep s =
        chooseInitialStepWith(data, {0.0, 5.0, 1.0}, radius, 0.05, minOf(data), noScan);
    EXPECT_EQ(s.scheme, IntegrationScheme::simpson);
    EXPECT_EQ(s.step, step0);
  }
}

TEST(ChooseInitialStep, ClosedFormWhenLayerFiveIsTheSoftest) {
  // X = E1/E5 = 4 with equal ratios; step sqrt(25/100) * 0.1, tolerance
  // |(1 - 4)(1 - 0.5)|, no factor 2.
  const LayerData data = layers({100, 80, 60, 40, 25}, {.5, .3, .3, .3, .5});
  const InitialStep s =
      chooseInitialStepWith(data, {1.0, 1.0, 1.0}, 1.0, smallLimit, minOf(data), noScan);
  EXPECT_EQ(s.scheme, IntegrationScheme::weddle);
  EXPECT_EQ(s.step, 0.5 * step0);
  EXPECT_EQ(s.tolerance, 1.5);
}

// Layer 2 ties with layer 5 at 25. The tie must still go to the closed form, and noScan fails the
// test if it does not.
TEST(ChooseInitialStep, ClosedFormAlsoWhenLayerFiveSharesTheSmallestModulus) {
  const LayerData data = layers({100, 25, 60, 40, 25}, {.5, .3, .3, .3, .5});
  const InitialStep s =
      chooseInitialStepWith(data, {1.0, 2.0, 1.0}, 1.0, smallLimit, minOf(data), noScan);
  EXPECT_EQ(s.step, 0.5 * step0);
}

TEST(ChooseInitialStep, ClosedFormIsCappedAtEqualityWithTheLimit) {
  // A homogeneous structure and a radius of 0.01: (log10(100)/2 + 1) * 1 *
  // 0.1 = 0.2, the limit itself.
  const LayerData data = layers({50, 50, 50, 50, 50}, {.4, .4, .4, .4, .4});
  // A rounding error in this product would move the case off equality, so the test ends here
  // unless the two agree to the last bit.
  ASSERT_EQ((std::log10(1.0 / 0.01) * 0.5 + 1.0) * step0, smallLimit);
  const InitialStep s =
      chooseInitialStepWith(data, {1.0, 1.0, 1.0}, 0.01, smallLimit, minOf(data), noScan);
  EXPECT_EQ(s.step, smallLimit);
  EXPECT_EQ(s.tolerance, 0.0);
}

TEST(ChooseInitialStep, SmallerRadiusGivesALargerStepUpToTheLimit) {
  const LayerData data = layers({100, 80, 60, 40, 25}, {.5, .3, .3, .3, .5});
  const InitialStep wide =
      chooseInitialStepWith(data, {1.0, 1.0, 1.0}, 1.0, smallLimit, minOf(data), noScan);
  const InitialStep narrow =
      chooseInitialStepWith(data, {1.0, 1.0, 1.0}, 0.1, smallLimit, minOf(data), noScan);
  // The radius factor is log10(1/0.1)/2 + 1 = 1.5, giving 0.075 against 0.05 at radius 1. At
  // radius 1e-4 the factor is 3, and 0.15 is cut to the limit of 0.05 with the tolerance set to 0.
  EXPECT_EQ(narrow.step, 1.5 * 0.5 * step0);
  EXPECT_GT(narrow.step, wide.step);
  const InitialStep capped =
      chooseInitialStepWith(data, {1.0, 1.0, 1.0}, 1e-4, 0.05, minOf(data), noScan);
  EXPECT_EQ(capped.step, 0.05);
  EXPECT_EQ(capped.tolerance, 0.0);
}

// Layers 7, 6, 6, 6, 8 with Poisson's ratio 0: X = 7/8 and V0 = 0.25.
const LayerData softMiddle = layers({7, 6, 6, 6, 8}, {0, 0, 0, 0, 0});

// The first check value, 1.0, is not below V0 = 0.25, so the scan ends after one call. A capped
// step would have tolerance 0; the 0.125 expected here shows that equality does not count as
// exceeding the limit.
TEST(ChooseInitialStep, ScanStoppingAtOnceUsesTheStartValueAndIsNotCappedAtEquality) {
  ScriptedCheckValues script{{1.0}};
  const InitialStep s = chooseInitialStepWith(softMiddle, {1.0, 1.0, 1.0}, 1.0, smallLimit,
                                              minOf(softMiddle), std::ref(script));
  ASSERT_EQ(script.askedM.size(), 1u);
  EXPECT_EQ(script.askedM[0], static_cast<double>(0.02f));
  EXPECT_EQ(script.askedTolerance[0], 0.25);
  // 1/sqrt(0.25) * 0.1 = 0.2 equals the limit, which the scan case keeps.
  EXPECT_EQ(s.step, smallLimit);
  EXPECT_EQ(s.tolerance, 0.125);
}

TEST(ChooseInitialStep, ScanFollowsTheDipAndTakesItsDeepestValue) {
  // Falls at 0.02, 0.04, 0.06, rises at 0.08: V_prev = -0.5, M = 0.5.
  ScriptedCheckValues script{{0.2, 0.1, -0.5, -0.4}};
  const InitialStep s = chooseInitialStepWith(softMiddle, {1.0, 1.0, 1.0}, 1.0, smallLimit,
                                              minOf(softMiddle), std::ref(script));
  ASSERT_EQ(script.askedM.size(), 4u);
  // The scan reaches m by repeated addition, so the expected value is summed the same way; 4 *
  // 0.02 need not have the same bits.
  EXPECT_EQ(script.askedM[3], 0.02f + (0.02f + (0.02f + (0.02f + 0.0))));
  // Each request carries the previous check value as its tolerance, beginning with V0.
  EXPECT_EQ(script.askedTolerance, (std::vector<double>{0.25, 0.2, 0.1, -0.5}));
  EXPECT_EQ(s.step, std::sqrt(1.0 / 0.5) * step0);
  EXPECT_EQ(s.tolerance, 0.25);
}

// The value falls to 0.1 and then rises, so M is V0 = 0.25 and the step 0.2. The tolerance is half
// of the last falling value, 0.1 / 2 = 0.05, not half of M.
TEST(ChooseInitialStep, ScanTakesTheStartValueWhenItIsLarger) {
  ScriptedCheckValues script{{0.1, 0.2}};
  const InitialStep s = chooseInitialStepWith(softMiddle, {1.0, 1.0, 1.0}, 1.0, 1.0,
                                              minOf(softMiddle), std::ref(script));
  EXPECT_EQ(s.step, std::sqrt(1.0 / 0.25) * step0);
  EXPECT_EQ(s.tolerance, 0.05);
}

TEST(ChooseInitialStep, ScanAboveTheLimitIsCappedWithZeroTolerance) {
  ScriptedCheckValues script{{1.0}};
  const InitialStep s = chooseInitialStepWith(softMiddle, {1.0, 1.0, 1.0}, 1.0, 0.1,
                                              minOf(softMiddle), std::ref(script));
  EXPECT_EQ(s.step, 0.1);
  EXPECT_EQ(s.tolerance, 0.0);
}

TEST(ChooseInitialStep, EquallyCompliantTopAndBottomTakeTheCappedBranch) {
  // E1 = E5 and equal ratios: V0 = 0; the scan stops at once with M = 0.
  const LayerData data = layers({8, 6, 6, 6, 8}, {.3, .3, .3, .3, .3});
  ScriptedCheckValues script{{0.3}};
  const InitialStep s =
      chooseInitialStepWith(data, {1.0, 1.0, 1.0}, 1.0, smallLimit, minOf(data), std::ref(script));
  EXPECT_EQ(s.step, smallLimit);
  EXPECT_EQ(s.tolerance, 0.0);
  // A scan that ends because the value rose is a normal end; the flag is for a scan that was given
  // up.
  EXPECT_FALSE(s.scanStopped);
}

TEST(ChooseInitialStep, EquallyCompliantTopAndBottomKeepAHugeRadiusStepNotPositive) {
  // M = 0 makes 1/sqrt(M) unbounded, but the radius factor log10(1/a)/2 + 1
  // is 0 or less from a = 100 on: no positive step for the cap to bound.
  const LayerData data = layers({8, 6, 6, 6, 8}, {.3, .3, .3, .3, .3});
  for (const double radius : {100.0, 250.0}) {
    // Each radius needs a fresh script, because a second scan on the same one would read past its
    // single value.
    ScriptedCheckValues script{{0.3}};
    // At radius 100 the factor is 0, and 0 times an unbounded value would be NaN. EXPECT_LE fails
    // on NaN, so that result is excluded too.
    EXPECT_LE(chooseInitialStepWith(data, {1.0, 1.0, 1.0}, radius, smallLimit, minOf(data),
                                    std::ref(script))
                  .step,
              0.0)
        << radius;
  }
}

TEST(ChooseInitialStep, ScanIsStoppedByANaNOrByRunningPastOneThousand) {
  const auto nan = [](double, double) { return std::nan(""); };
  EXPECT_TRUE(
      chooseInitialStepWith(softMiddle, {1.0, 1.0, 1.0}, 1.0, smallLimit, minOf(softMiddle), nan)
          .scanStopped);
  int calls = 0;
  // Returns -1, -2, -3 and so on, so no rise ever ends the scan and only the bound on m can. That
  // takes about 1000 / 0.02 = 50000 calls, with a margin of 2 for rounding in the summed m.
  const auto falling = [&](double, double) { return -static_cast<double>(++calls); };
  EXPECT_TRUE(chooseInitialStepWith(softMiddle, {1.0, 1.0, 1.0}, 1.0, smallLimit, minOf(softMiddle),
                                    falling)
                  .scanStopped);
  EXPECT_NEAR(calls, 1000 / 0.02, 2);
}

// The limit bounds the step only from above. At radius 250 the factor is about -0.2, so the scan
// case gives about 2 * 0.1 * -0.2 = -0.04, which is returned uncapped.
TEST(ChooseInitialStep, HugeRadiusGivesAStepThatIsNotPositive) {
  const LayerData data = layers({100, 80, 60, 40, 25}, {.5, .3, .3, .3, .5});
  EXPECT_LE(chooseInitialStepWith(data, {1, 1, 1}, 100.0, smallLimit, minOf(data), noScan).step,
            0.0);
  ScriptedCheckValues script{{1.0}};
  EXPECT_LE(chooseInitialStepWith(softMiddle, {1, 1, 1}, 250.0, smallLimit, minOf(softMiddle),
                                  std::ref(script))
                .step,
            0.0);
}

TEST(LargestRadius, StartsFromTheFirstAndTakesOnlyTheGivenLoads) {
  std::array<double, maxLoadedAreas> radii{};
  radii[0] = 2.0;
  radii[1] = 3.0;
  radii[2] = 9.0;
  // The 9.0 lies beyond the count of 2 and must be ignored. With a count of 0 the first entry is
  // still the answer.
  EXPECT_EQ(largestRadius(2, radii), 3.0);
  EXPECT_EQ(largestRadius(0, radii), 2.0);
}

// Layers 2 to 4 hold values that would show if they entered the ratio. Exact equality pins the
// order: quotient of the Poisson terms, times E1, divided by E5.
TEST(ComplianceRatio, IsTheFormulaInItsOrder) {
  const LayerData data = layers({500000, 1, 1, 1, 10000}, {.35, 0, 0, 0, .45});
  EXPECT_EQ(complianceRatio(data), ((1.0 - .45 * .45) / (1.0 - .35 * .35)) * 500000.0 / 10000.0);
}

}  // namespace
}  // namespace korvan
