// Damage over a traffic mix: Miner's rule's invariants, the life with
// growth, the error implied by the strains' estimates, the refusals; and
// the thickness that lasts.
#include <gtest/gtest.h>

#include <cmath>

#include "design_fixtures.hpp"
#include "korvan/design_damage.hpp"

namespace korvan::design {
namespace {

using testing::gears;
using testing::structure;

// The case that the damage tests start from and then alter: two gears, two periods with half the
// traffic each, and fatigue checked in layer 1. Each period lists five moduli, one for each layer
// from the top, and these take the place of the structure's own.
DesignCase mix(double thickness = 4.0) {
  DesignCase c;
  c.structure = layeredProblemOf(structure(thickness));
  c.groups = {{"single", gears()[0].wheels, 20000}, {"dual", gears()[1].wheels, 5000}};
  c.periods = {{"summer", {300000, 50000, 20000, 15000, 10000}, 0.5},
               {"winter", {900000, 60000, 25000, 18000, 12000}, 0.5}};
  c.boundLayers = {1};
  c.designYears = 20;
  c.growthRate = 0.03;
  return c;
}

// The analyser is moved out of the temporary result. A mode that cannot be created fails in
// value().
Analyser analyser(AnalysisMode mode) {
  return std::move(Analyser::create({.mode = mode}).value());
}

// Checks ratios between related cases, so it holds whatever the strains themselves are.
TEST(Damage, MinersRuleInvariants) {
  Analyser fixed = analyser(AnalysisMode::fixedStepping);
  Analyser checked = analyser(AnalysisMode::checkedFixedStepping);
  const DesignCase base = mix();
  const Result<DesignCheck> one = checkDesign(fixed, checked, base);
  ASSERT_TRUE(one) << one.error().message;
  // Index 0 is fatigue at the bottom of layer 1 and index 1 is rutting at the top of the subgrade.
  // Two groups in two periods give the four cells.
  ASSERT_EQ(one->modes.size(), 2u);
  ASSERT_EQ(one->cells.size(), 4u);
  EXPECT_GT(one->modes[0].damage, 0);
  EXPECT_GT(one->modes[1].damage, 0);

  // Doubling the repetitions doubles every damage.
  DesignCase doubled = base;
  for (LoadGroup& g : doubled.groups) g.repetitions *= 2;
  const DesignCheck two = *checkDesign(fixed, checked, doubled);
  for (std::size_t m = 0; m < 2; ++m) {
    EXPECT_NEAR(two.modes[m].damage / one->modes[m].damage, 2.0, 1e-12);
  }
  // The life in repetitions is the design repetitions divided by the damage. Both double, so it
  // stays the same, while the faster traffic uses it up in fewer years.
  EXPECT_NEAR(*two.lifeRepetitions / *one->lifeRepetitions, 1.0, 1e-12);
  EXPECT_LT(*two.lifeYears, *one->lifeYears);

  // Three identical groups are one group of three times the repetitions.
  DesignCase three = base, tripled = base;
  // The dual has 5000 repetitions, so three entries of it must do the damage of one with 15000.
  three.groups = {base.groups[1], base.groups[1], base.groups[1]};
  tripled.groups = {base.groups[1]};
  tripled.groups[0].repetitions *= 3;
  const DesignCheck a = *checkDesign(fixed, checked, three),
                    b = *checkDesign(fixed, checked, tripled);
  for (std::size_t m = 0; m < 2; ++m)
    EXPECT_NEAR(a.modes[m].damage / b.modes[m].damage, 1.0, 1e-12);

  // The totals are the cells' sums, per group and per period alike.
  double groupSum = 0, periodSum = 0, cellSum = 0;
  // Each group and each period holds its damage by mode; index 0 takes the fatigue part, to match
  // modes[0] below.
  for (const auto& g : one->groups) groupSum += g[0].damage;
  for (const auto& p : one->periods) periodSum += p[0].damage;
  for (const GroupPeriodDamage& cell : one->cells) cellSum += cell.modes[0].damage;
  EXPECT_NEAR(groupSum / one->modes[0].damage, 1.0, 1e-12);
  EXPECT_NEAR(periodSum / one->modes[0].damage, 1.0, 1e-12);
  EXPECT_NEAR(cellSum / one->modes[0].damage, 1.0, 1e-12);
}

// Works out each cell again from the published power laws, using only the cell's strain and the
// period's modulus.
TEST(Damage, CellsAreRepetitionsOverAllowableAndTheLifeReachesOne) {
  const DesignCase c = mix();
  const DesignCheck check = *checkDesign(c);
  // The sum of twenty years' traffic in units of the first year's, with 3% growth: (1.03^20 - 1) /
  // 0.03 is about 26.87. The single gear's 20000 repetitions a year thus become about 268700 in
  // each half-share period.
  const double years = growthFactor(20, 0.03);
  EXPECT_NEAR(years, (std::pow(1.03, 20) - 1) / 0.03, 1e-12);
  for (const GroupPeriodDamage& cell : check.cells) {
    EXPECT_DOUBLE_EQ(cell.repetitions,
                     c.groups[static_cast<std::size_t>(cell.group)].repetitions * years * 0.5);
    const ModeDamage& fatigue = cell.modes[0];
    // The modulus of the asphalt in that period, 300000 in summer and 900000 in winter, not the
    // 500000 of structure().
    const double modulus = c.periods[static_cast<std::size_t>(cell.period)].moduli[0];
    EXPECT_NEAR(
        fatigue.allowable / (0.0796 * std::pow(fatigue.strain, -3.291) * std::pow(modulus, -0.854)),
        1.0, 1e-12);
    EXPECT_DOUBLE_EQ(fatigue.damage, cell.repetitions / fatigue.allowable);
    const ModeDamage& rutting = cell.modes[1];
    // Rutting depends on the strain alone, so no modulus enters.
    EXPECT_NEAR(rutting.allowable / (1.365e-9 * std::pow(rutting.strain, -4.477)), 1.0, 1e-12);
    // The error is about k2 times the strain's relative error: small, not 0.
    EXPECT_GT(fatigue.estimatedError, 0);
    // With k2 = 3.291, a limit of 1% on the damage allows an error of about 0.3% in the strain.
    EXPECT_LT(fatigue.estimatedError, 0.01 * fatigue.damage);
  }
  // The damage of the life's years of traffic is 1.
  EXPECT_NEAR(check.damage / years * growthFactor(*check.lifeYears, 0.03), 1.0, 1e-12);
  // The life in repetitions times the damage gives back the design repetitions, the same rule as
  // for the years above but without growth.
  EXPECT_NEAR(*check.lifeRepetitions * check.damage / check.designRepetitions, 1.0, 1e-12);
  EXPECT_TRUE(check.warnings.empty());
}

// Each period's search starts from the period before's points: it finds
// what a search of that period alone finds.
TEST(Damage, AWarmStartFindsWhatASearchAloneFinds) {
  Analyser fixed = analyser(AnalysisMode::fixedStepping);
  Analyser checked = analyser(AnalysisMode::checkedFixedStepping);
  const DesignCase c = mix();
  // With two periods in the case, the second period's search starts from the points found in the
  // first.
  const DesignCheck check = *checkDesign(fixed, checked, c);
  for (const GroupPeriodDamage& cell : check.cells) {
    DesignCase alone = c;
    alone.groups = {c.groups[static_cast<std::size_t>(cell.group)]};
    alone.periods = {c.periods[static_cast<std::size_t>(cell.period)]};
    // The shares of a case must add up to 1, so the one period left takes all the traffic. This
    // changes the damage but not the strain, which is why only strains are compared below.
    alone.periods[0].trafficShare = 1;
    const DesignCheck cold = *checkDesign(fixed, checked, alone);
    for (std::size_t m = 0; m < cell.modes.size(); ++m) {
      // The tolerance leaves room for two searches with different starting points to stop at
      // slightly different places.
      EXPECT_NEAR(cell.modes[m].strain / cold.cells[0].modes[m].strain, 1.0, 1e-3)
          << "group " << cell.group << " period " << cell.period << " mode " << m;
    }
  }
}

TEST(Damage, FallsAsTheAsphaltThickens) {
  Analyser fixed = analyser(AnalysisMode::fixedStepping);
  Analyser checked = analyser(AnalysisMode::checkedFixedStepping);
  // Large enough for the first thickness to pass; after that each thickness is held against the
  // one before it.
  double fatigue = 1e300, rutting = 1e300;
  for (double thickness : {3.0, 4.0, 5.0, 6.0, 8.0}) {
    const DesignCheck check = *checkDesign(fixed, checked, mix(thickness));
    EXPECT_LT(check.modes[0].damage, fatigue) << thickness;
    EXPECT_LT(check.modes[1].damage, rutting) << thickness;
    fatigue = check.modes[0].damage;
    rutting = check.modes[1].damage;
  }
}

TEST(Damage, RefusalsNameTheItemAndTheValue) {
  // Each row makes one change to a fresh mix(), so no refusal can come from an earlier row. The
  // field must match exactly, while the words need only occur in the message. In the row with a
  // share of 0.6 the two shares add up to 0.5 + 0.6 = 1.1, the value looked for.
  const struct {
    void (*change)(DesignCase&);
    const char* field;
    const char* words;
  } cases[] = {
      {[](DesignCase& c) { c.groups[1].repetitions = -5; }, "groups[1].repetitions", "-5"},
      {[](DesignCase& c) { c.groups[0].repetitions = NAN; }, "groups[0].repetitions", "nan"},
      {[](DesignCase& c) { c.groups[0].wheels.clear(); }, "groups[0].wheels", "NO WHEEL"},
      {[](DesignCase& c) { c.groups.clear(); }, "groups", "NO LOAD GROUP"},
      {[](DesignCase& c) { c.periods[0].trafficShare = -0.5; }, "periods[0].trafficShare", "-0.5"},
      {[](DesignCase& c) { c.periods[1].trafficShare = 0.6; }, "periods", "1.1"},
      {[](DesignCase& c) { c.periods[1].moduli.pop_back(); }, "periods[1].moduli", "4 MODULI"},
      {[](DesignCase& c) { c.designYears = 0; }, "designYears", "0"},
      {[](DesignCase& c) { c.growthRate = -1; }, "growthRate", "-1"},
      {[](DesignCase& c) { c.fatigue = {*transferFunction("shell-rutting")}; }, "fatigue[0]",
       "shell-rutting"},
      {[](DesignCase& c) { c.rutting = *transferFunction("asphalt-institute-fatigue"); }, "rutting",
       "NOT A RUTTING MODEL"},
      {[](DesignCase& c) { c.boundLayers = {7}; }, "boundLayers[0]", "7"},
      {[](DesignCase& c) { c.periods[0].moduli[2] = -20000; }, "layers[2].modulus", "PERIOD 1"},
  };
  for (const auto& bad : cases) {
    // A period's bad modulus is reported as a layer's modulus, so the message has to say which
    // period it came from. Messages count periods from 1, fields from 0.
    DesignCase c = mix();
    bad.change(c);
    const Result<DesignCheck> check = checkDesign(c);
    ASSERT_FALSE(check) << bad.field;
    EXPECT_EQ(check.error().field, bad.field) << check.error().message;
    EXPECT_NE(check.error().message.find(bad.words), std::string::npos) << check.error().message;
  }
}

// A soft thin top layer on a very stiff base is in compression at its
// bottom wherever the search looks: no fatigue damage, said in words.
TEST(Damage, AStrainOfTheWrongSenseGivesNoDamageAndAWarning) {
  DesignCase c = mix();
  // Without periods the structure's own moduli apply, so the two layers set below take effect. The
  // warning then speaks of "THE PERIOD" without a name.
  c.periods.clear();
  c.groups.resize(1);
  c.structure.layers[0] = {20000, .35, 2};
  c.structure.layers[1] = {4000000, .2, 12};
  const Result<DesignCheck> check = checkDesign(c);
  ASSERT_TRUE(check) << check.error().message;
  // Tension is positive, so a strain below 0 means compression. The power law has no meaning
  // there, and the cell gets a damage of 0.
  EXPECT_LT(check->cells[0].modes[0].strain, 0);
  EXPECT_EQ(check->modes[0].damage, 0);
  // Rutting still does damage, so the total is above 0 and the life at the end is finite.
  EXPECT_GT(check->modes[1].damage, 0);
  ASSERT_FALSE(check->warnings.empty());
  EXPECT_EQ(check->warnings[0],
            "LOAD GROUP 1 (single), THE PERIOD: THE BOTTOM OF LAYER 1 IS IN COMPRESSION "
            "WHEREVER THE SEARCH LOOKED: NO FATIGUE DAMAGE");
  EXPECT_TRUE(std::isfinite(*check->lifeYears));
}

TEST(ThicknessThatLasts, TheLeastThicknessToTheResolution) {
  DesignCase c = mix();
  // Ten times the single gear's usual repetitions, so that the thinnest asphalt tried fails and
  // the thickest lasts.
  c.groups[0].repetitions = 200000;
  const ThicknessSearch search{
      .layer = 1, .lower = 3, .upper = 12, .resolution = 0.05, .target = 1, .curvePoints = 7};
  const Result<ThicknessFound> found = thicknessThatLasts(c, search);
  ASSERT_TRUE(found) << found.error().message;
  ASSERT_TRUE(found->thickness) << found->note;
  EXPECT_TRUE(found->monotone);
  EXPECT_LE(found->damage, 1.0);
  c.structure.layers[0].thickness = *found->thickness;
  // The damage reported must be that of the thickness returned, not of a nearby trial.
  EXPECT_DOUBLE_EQ(checkDesign(c)->damage, found->damage);
  // One resolution thinner must fail, which shows that the answer is the least thickness to within
  // 0.05 in.
  c.structure.layers[0].thickness = *found->thickness - search.resolution;
  EXPECT_GT(checkDesign(c)->damage, 1.0);
  // The curve runs from thin to thick, and its damage may stay level but not rise.
  for (std::size_t i = 1; i < found->curve.size(); ++i) {
    EXPECT_LT(found->curve[i - 1].thickness, found->curve[i].thickness);
    EXPECT_GE(found->curve[i - 1].damage, found->curve[i].damage);
  }
}

TEST(ThicknessThatLasts, BoundsThatDoNotBracketAndACurveThatRises) {
  DesignCase c = mix();
  c.groups[0].repetitions = 200000;
  // At 3.5 in the damage is still above the target, so no thickness in the range lasts and the
  // upper bound is named.
  const Result<ThicknessFound> tooThin =
      thicknessThatLasts(c, {.layer = 1, .lower = 3, .upper = 3.5, .curvePoints = 3});
  // The curve is read only if the search succeeded against expectation, because the text after <<
  // is evaluated on failure alone.
  ASSERT_FALSE(tooThin) << tooThin->curve.back().damage;
  EXPECT_EQ(tooThin.error().field, "upper");
  EXPECT_NE(tooThin.error().message.find("DO NOT BRACKET"), std::string::npos);

  // The opposite case is not an error: the lower bound already lasts, so it is returned itself,
  // with a note saying so.
  const Result<ThicknessFound> thick =
      thicknessThatLasts(c, {.layer = 1, .lower = 14, .upper = 16, .curvePoints = 3});
  ASSERT_TRUE(thick);
  EXPECT_EQ(thick->thickness, 14.0);
  EXPECT_NE(thick->note.find("LASTS ALREADY"), std::string::npos);

  // A soft base over a stiff subbase: the thicker the base, the softer the
  // asphalt's support, the more fatigue damage.
  DesignCase soft = c;
  // The periods have to go first: their moduli would replace the ones set on the structure in the
  // next two lines.
  soft.periods.clear();
  soft.structure.layers[1].modulus = 5000;
  soft.structure.layers[2].modulus = 200000;
  const Result<ThicknessFound> rising =
      thicknessThatLasts(soft, {.layer = 2, .lower = 2, .upper = 30, .curvePoints = 5});
  // A rising curve is a successful result without a thickness. The caller must look at thickness
  // before using it and finds the reason in note.
  ASSERT_TRUE(rising) << rising.error().message;
  EXPECT_FALSE(rising->monotone);
  EXPECT_FALSE(rising->thickness);
  EXPECT_NE(rising->note.find("NOT MONOTONE"), std::string::npos);

  // One fault in each row. Layer 5 is the subgrade, which has no thickness to vary; equal bounds
  // leave no range; and 2 curve points are refused where 3 were accepted above.
  const struct {
    ThicknessSearch search;
    const char* field;
  } refusals[] = {{{.layer = 5, .lower = 1, .upper = 2}, "layer"},
                  {{.layer = 1, .lower = 0, .upper = 2}, "lower"},
                  {{.layer = 1, .lower = 3, .upper = 3}, "upper"},
                  {{.layer = 1, .lower = 1, .upper = 2, .resolution = -1}, "resolution"},
                  {{.layer = 1, .lower = 1, .upper = 2, .target = 0}, "target"},
                  {{.layer = 1, .lower = 1, .upper = 2, .curvePoints = 2}, "curvePoints"}};
  for (const auto& r : refusals) {
    const Result<ThicknessFound> refused = thicknessThatLasts(c, r.search);
    ASSERT_FALSE(refused) << r.field;
    EXPECT_EQ(refused.error().field, r.field);
  }
}

}  // namespace
}  // namespace korvan::design
