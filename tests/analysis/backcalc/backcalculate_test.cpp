// The back-calculation through the library: moduli recovered from
// korvan's own basins, intervals that cover the truth as often as they
// claim, the flags, the roles and bounds honoured, basins no structure
// fits, and the refusals of drops and roles that cannot be fitted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "backcalc_basins.hpp"
#include "backcalc_structures.hpp"
#include "korvan/backcalc.hpp"

namespace korvan {
namespace {

using testing::computedBasin;
using testing::dropOf;
using testing::plateRadius;
using testing::sensorOffsets;

constexpr double load = 9000.0;  // lb

// The structure string has to equal a TestStructure name exactly, since the test skips structures
// with any other name. seedFactor is handed to seededAt to move the seeds off the true moduli.
struct Recovery {
  std::string structure;
  double seedFactor;
};

class NoiseFree : public ::testing::TestWithParam<Recovery> {};

TEST_P(NoiseFree, ModuliComeBackWithinATenthOfAPercent) {
  const Recovery& c = GetParam();
  for (const testing::TestStructure& s : testing::testStructures()) {
    if (s.name != c.structure) continue;
    // The basin comes from the structure with its true moduli and gets no noise, so the fit can be
    // held to those moduli far more tightly than with real readings.
    const std::vector<double> basin = computedBasin(s.problem, load, plateRadius, sensorOffsets);
    const Result<Backcalculation> fit =
        backcalculate(testing::seededAt(s.problem, c.seedFactor),
                      {dropOf(load, plateRadius, sensorOffsets, basin)});
    ASSERT_TRUE(fit.ok()) << fit.error().message;
    EXPECT_TRUE(fit->converged) << s.name;
    for (std::size_t k = 0; k < s.problem.layers.size(); ++k) {
      // The ratio to the truth makes 1e-3 a relative tolerance, so stiff and soft layers are held
      // to the same 0.1 %.
      EXPECT_NEAR(fit->moduli[k] / s.problem.layers[k].modulus, 1.0, 1e-3)
          << s.name << " layer " << k + 1 << " from seeds times " << c.seedFactor;
    }
    // The misfit is already in percent, so this limit is 0.001 % of the deflections, not 0.1 %.
    EXPECT_LT(fit->rmsPercent, 1e-3);
    EXPECT_LT(fit->largestErrorToUncertainty, 0.01);
    // The seeds are a factor of 3 from the truth, so a single forward analysis could not have
    // ended the fit.
    EXPECT_GT(fit->forwardAnalyses, 1);
  }
}

// The layered structures are each started from three times and from a third of the true moduli, so
// the fit has to come down to the answer as well as climb to it. The half-space starts from above.
INSTANTIATE_TEST_SUITE_P(Structures, NoiseFree,
                         ::testing::Values(Recovery{"half-space", 3.0},
                                           Recovery{"three bonded", 3.0},
                                           Recovery{"three bonded", 1.0 / 3.0},
                                           Recovery{"three frictionless", 3.0},
                                           Recovery{"three frictionless", 1.0 / 3.0},
                                           Recovery{"four partial slip and spring", 3.0},
                                           Recovery{"four partial slip and spring", 1.0 / 3.0},
                                           Recovery{"five of every kind", 3.0},
                                           Recovery{"five of every kind", 1.0 / 3.0}));

// 200 noisy basins of a three-layer structure: each layer's 95 % interval
// covers the true modulus in 90 to 99 % of them.
TEST(Backcalculate, IntervalsCoverTheTruthAsOftenAsTheyClaim) {
  // The structure is picked by position, so reordering testStructures() would change what this
  // test and the others that take index 1 examine.
  const testing::TestStructure s = testing::testStructures()[1];
  const std::vector<double> basin = computedBasin(s.problem, load, plateRadius, sensorOffsets);
  // The fixed seed makes the engine's sequence the same in each run, so the counts below do not
  // vary by chance. It is declared outside the loop so that it is not restarted for each basin.
  std::mt19937_64 random(20270104);
  const int basins = 200;
  std::vector<int> covered(s.problem.layers.size(), 0);
  for (int b = 0; b < basins; ++b) {
    const Result<Backcalculation> fit =
        backcalculate(testing::seededAt(s.problem, 2.0),
                      {dropOf(load, plateRadius, sensorOffsets, testing::noisy(basin, random))});
    ASSERT_TRUE(fit.ok()) << fit.error().message;
    for (std::size_t k = 0; k < covered.size(); ++k) {
      const double truth = s.problem.layers[k].modulus;
      // An end equal to the truth counts as covering it. An interval with a NaN end counts as a
      // miss, because comparisons with NaN are false.
      if (fit->intervals[k][0] <= truth && truth <= fit->intervals[k][1]) ++covered[k];
    }
  }
  for (std::size_t k = 0; k < covered.size(); ++k) {
    // With 200 basins the count has to lie from 180 to 198, around the 190 that a 95 % interval
    // should give. The lower limit catches intervals that are too narrow, the upper one intervals
    // that are too wide.
    EXPECT_GE(covered[k], 0.90 * basins) << "layer " << k + 1;
    EXPECT_LE(covered[k], 0.99 * basins) << "layer " << k + 1;
  }
}

// A layer is flagged as undetermined exactly when its interval spans more
// than a factor of 2, and the five-layer structure's noisy basin leaves
// some layer so; the three-layer one none.
TEST(Backcalculate, UndeterminedLayersAreThoseWithWideIntervals) {
  std::mt19937_64 random(7);
  for (const testing::TestStructure& s : testing::testStructures()) {
    const std::vector<double> basin = computedBasin(s.problem, load, plateRadius, sensorOffsets);
    const Result<Backcalculation> fit = backcalculate(
        s.problem, {dropOf(load, plateRadius, sensorOffsets, testing::noisy(basin, random))});
    ASSERT_TRUE(fit.ok()) << fit.error().message;
    std::vector<int> wide;
    for (std::size_t k = 0; k < fit->intervals.size(); ++k) {
      // The negated comparison also takes in an infinite high end or a NaN, which a plain "greater
      // than" would miss for NaN. An interval from 10000 to 20000 is not wide; one from 10000 to
      // 20001 is.
      if (!(fit->intervals[k][1] <= 2.0 * fit->intervals[k][0]))
        wide.push_back(static_cast<int>(k));
    }
    // Both lists hold layer indices from 0, and the comparison also requires the library's list to
    // be in ascending order, as this loop builds it.
    EXPECT_EQ(fit->undetermined, wide) << s.name;
    const auto said = std::count_if(
        fit->warnings.begin(), fit->warnings.end(),
        [](const std::string& w) { return w.find("DO NOT DETERMINE") != std::string::npos; });
    // Each wide layer must bring one warning of its own; a single warning for several layers would
    // fail here.
    EXPECT_EQ(static_cast<std::size_t>(said), wide.size()) << s.name;
    if (s.name == "three bonded") {
      EXPECT_TRUE(wide.empty());
    }
    if (s.name == "five of every kind") {
      EXPECT_FALSE(wide.empty());
    }
  }
}

TEST(Backcalculate, FixedTiedAndBoundedModuliAreHonoured) {
  // Layers 2 and 3 of one material, tied; layer 1 fixed at its truth.
  LayeredProblem truth = testing::structureOf(
      {{4.0e5, 0.35, 4.0}, {3.0e4, 0.4, 8.0}, {3.0e4, 0.4, 12.0}, {9.0e3, 0.45, 0.0}}, {});
  const std::vector<double> basin = computedBasin(truth, load, plateRadius, sensorOffsets);
  const Drop drop = dropOf(load, plateRadius, sensorOffsets, basin);
  LayeredProblem seeds = testing::seededAt(truth, 2.5);
  // A fixed layer keeps its seed, so the factor of 2.5 has to be undone here for layer 1 to be
  // held at its truth.
  seeds.layers[0].modulus = truth.layers[0].modulus;
  BackcalcOptions roles;
  roles.layers.resize(4);
  roles.layers[0].role = ModulusRole::fixed;
  roles.layers[2].role = ModulusRole::tied;
  // tiedTo is an index from 0, so 1 means layer 2.
  roles.layers[2].tiedTo = 1;
  const Result<Backcalculation> fit = backcalculate(seeds, {drop}, roles);
  ASSERT_TRUE(fit.ok()) << fit.error().message;
  // The comparison is exact: a fixed modulus must come back untouched, not merely close.
  EXPECT_EQ(fit->moduli[0], truth.layers[0].modulus);
  // A fixed modulus has no interval, which is reported as NaN at both ends. It needs isnan, since
  // NaN does not compare equal even to itself.
  EXPECT_TRUE(std::isnan(fit->intervals[0][0]) && std::isnan(fit->intervals[0][1]));
  EXPECT_EQ(fit->moduli[2], fit->moduli[1]);
  EXPECT_EQ(fit->intervals[2], fit->intervals[1]);
  EXPECT_NEAR(fit->moduli[1] / truth.layers[1].modulus, 1.0, 1e-3);
  EXPECT_NEAR(fit->moduli[3] / truth.layers[3].modulus, 1.0, 1e-3);
  // Fixed and tied layers are not free, which leaves the indices of layers 2 and 4.
  EXPECT_EQ(fit->freeLayers, (std::vector<int>{1, 3}));
  // The correlation is a flat square matrix over the free layers, here 2 by 2. Entry 0 is on the
  // diagonal, and entries 1 and 2 are the mirrored pair off it. The size is asserted first so that
  // the indexing below stays in range.
  ASSERT_EQ(fit->correlation.size(), 4u);
  EXPECT_DOUBLE_EQ(fit->correlation[0], 1.0);
  EXPECT_DOUBLE_EQ(fit->correlation[1], fit->correlation[2]);

  // An upper bound below the truth: the modulus ends at it, flagged.
  BackcalcOptions bounded;
  bounded.layers.resize(4);
  bounded.layers[3].upper = 0.5 * truth.layers[3].modulus;
  LayeredProblem low = truth;
  // The seed has to lie under the bound, because an upper bound below the seed is refused. With a
  // truth of 9000 the bound is 4500 and the seed 2700, so the fit must climb and stop at 4500.
  low.layers[3].modulus = 0.3 * truth.layers[3].modulus;
  const Result<Backcalculation> held = backcalculate(low, {drop}, bounded);
  ASSERT_TRUE(held.ok()) << held.error().message;
  EXPECT_LE(held->moduli[3], 0.5 * truth.layers[3].modulus);
  EXPECT_NEAR(held->moduli[3] / (0.5 * truth.layers[3].modulus), 1.0, 1e-3);
  // The list counts layers from 0 while the warnings count from 1, so index 3 here is LAYER 4
  // below.
  EXPECT_EQ(held->atBound, (std::vector<int>{3}));
  EXPECT_TRUE(std::any_of(held->warnings.begin(), held->warnings.end(), [](const std::string& w) {
    return w.find("LAYER 4: THE MODULUS") != std::string::npos &&
           w.find("UPPER BOUND") != std::string::npos;
  }));
}

// Basins that no structure gives: the fit ends where it got to, with
// finite moduli and the warnings, never an Error.
TEST(Backcalculate, UnfittableBasinsEndWithTheFitAndItsFlags) {
  const testing::TestStructure s = testing::testStructures()[1];
  std::vector<double> basin = computedBasin(s.problem, load, plateRadius, sensorOffsets);
  std::vector<double> rising = basin;
  // Reversed, the deflections grow away from the load instead of dying out.
  std::reverse(rising.begin(), rising.end());
  std::vector<double> negative = basin;
  negative[4] = -negative[4];
  for (const std::vector<double>& w : {rising, negative}) {
    const Result<Backcalculation> fit =
        backcalculate(s.problem, {dropOf(load, plateRadius, sensorOffsets, w)});
    ASSERT_TRUE(fit.ok()) << fit.error().message;
    for (const double E : fit->moduli) EXPECT_TRUE(std::isfinite(E) && E > 0.0);
    // The first index of fitted is the drop, the second the sensor; there is one drop here.
    for (const double v : fit->fitted[0]) EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(fit->rmsPercent, 2.0);
    EXPECT_TRUE(std::any_of(fit->warnings.begin(), fit->warnings.end(), [](const std::string& t) {
      return t.find("RMS") != std::string::npos;
    }));
  }
}

// An SI structure and drop give the moduli of the same fit in US units.
TEST(Backcalculate, UnitsAreTheStructures) {
  const testing::TestStructure s = testing::testStructures()[1];
  const std::vector<double> basin = computedBasin(s.problem, load, plateRadius, sensorOffsets);
  const Result<Backcalculation> us = backcalculate(
      testing::seededAt(s.problem, 2.0), {dropOf(load, plateRadius, sensorOffsets, basin)});
  const LayeredProblem si = inUnits(testing::seededAt(s.problem, 2.0), Units::si);
  // The drop starts with empty lists, and the loop adds each offset together with its deflection
  // so that the two stay paired. Offsets convert as lengths but deflections as displacements, a
  // separate quantity with its own unit.
  Drop drop = dropOf(fromUsUnits(load, Quantity::force, Units::si),
                     fromUsUnits(plateRadius, Quantity::length, Units::si), {}, {});
  for (std::size_t i = 0; i < basin.size(); ++i) {
    drop.offsets.push_back(fromUsUnits(sensorOffsets[i], Quantity::length, Units::si));
    drop.deflections.push_back(fromUsUnits(basin[i], Quantity::displacement, Units::si));
  }
  const Result<Backcalculation> metric = backcalculate(si, {drop});
  ASSERT_TRUE(us.ok() && metric.ok());
  for (std::size_t k = 0; k < s.problem.layers.size(); ++k) {
    // The metric modulus is converted back before dividing, so the ratio is 1 when both fits
    // agree.
    EXPECT_NEAR(toUsUnits(metric->moduli[k], Quantity::stress, Units::si) / us->moduli[k], 1.0,
                1e-6);
    EXPECT_NEAR(
        toUsUnits(metric->intervals[k][0], Quantity::stress, Units::si) / us->intervals[k][0], 1.0,
        1e-4);
  }
  EXPECT_NEAR(toUsUnits(metric->fitted[0][0], Quantity::displacement, Units::si) / us->fitted[0][0],
              1.0, 1e-6);
}

// The name selects the branch that spoils the input, and the field is the exact path the error
// must report, with indices from 0.
struct Refusal {
  std::string name;
  std::string field;
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, NamesTheField) {
  const testing::TestStructure s = testing::testStructures()[1];
  // Both drops start out valid, with four sensors for three free moduli. Each branch then spoils
  // one thing in one of them, so the reported index also shows that the right drop was blamed.
  std::vector<Drop> drops(
      2, dropOf(load, plateRadius, {0.0, 8.0, 12.0, 18.0}, {20.0, 15.0, 12.0, 9.0}));
  BackcalcOptions options;
  options.layers.resize(3);
  const std::string& n = GetParam().name;
  if (n == "fewer sensors than free moduli") {
    // Two sensors cannot fix three moduli. The other drop still has four, so the rule holds for
    // each drop and not for the six readings together. The deflections are shortened as well, to
    // keep the lengths equal.
    drops[1].offsets = {0.0, 12.0};
    drops[1].deflections = {20.0, 12.0};
  } else if (n == "offsets not increasing") {
    // This repeats the 8.0 before it, so equal offsets are refused as well as falling ones.
    drops[1].offsets[2] = 8.0;
  } else if (n == "negative offset") {
    drops[0].offsets[0] = -1.0;
  } else if (n == "deflection not a number") {
    drops[1].deflections[3] = std::nan("");
  } else if (n == "plate radius 0") {
    drops[1].radius = 0.0;
  } else if (n == "load 0") {
    drops[0].load = 0.0;
  } else if (n == "uncertainty 0") {
    drops[0].uncertainties = {1.0, 1.0, 0.0, 1.0};
  } else if (n == "deflections missing") {
    drops[0].deflections.pop_back();
  } else if (n == "lower bound above the seed") {
    options.layers[1].lower = 2.0 * s.problem.layers[1].modulus;
  } else if (n == "upper bound below the seed") {
    options.layers[2].upper = 0.5 * s.problem.layers[2].modulus;
  } else if (n == "a tie loop") {
    // Layers 2 and 3 point at each other, so neither leads to a free modulus. The error is
    // expected at the first of them, index 1.
    options.layers[1] = {ModulusRole::tied, {}, {}, 2};
    options.layers[2] = {ModulusRole::tied, {}, {}, 1};
  } else if (n == "a tie to itself") {
    options.layers[0] = {ModulusRole::tied, {}, {}, 0};
  } else if (n == "roles of the wrong number") {
    // The structure has three layers, so two roles do not match it, and the error names the whole
    // list instead of an entry.
    options.layers.resize(2);
  } else if (n == "no drop") {
    drops.clear();
  }
  const Result<Backcalculation> fit = backcalculate(s.problem, drops, options);
  ASSERT_FALSE(fit.ok()) << n;
  EXPECT_EQ(fit.error().kind, ErrorKind::invalidProblem);
  EXPECT_EQ(fit.error().field, GetParam().field) << fit.error().message;
  EXPECT_FALSE(fit.error().message.empty());
}

// Each name here must match a branch of the test above word for word, or the inputs stay valid and
// nothing is there to refuse.
INSTANTIATE_TEST_SUITE_P(
    DropsAndRoles, Refused,
    ::testing::Values(Refusal{"fewer sensors than free moduli", "drops[1].offsets"},
                      Refusal{"offsets not increasing", "drops[1].offsets[2]"},
                      Refusal{"negative offset", "drops[0].offsets[0]"},
                      Refusal{"deflection not a number", "drops[1].deflections[3]"},
                      Refusal{"plate radius 0", "drops[1].radius"},
                      Refusal{"load 0", "drops[0].load"},
                      Refusal{"uncertainty 0", "drops[0].uncertainties[2]"},
                      Refusal{"deflections missing", "drops[0].deflections"},
                      Refusal{"lower bound above the seed", "layers[1].lower"},
                      Refusal{"upper bound below the seed", "layers[2].upper"},
                      Refusal{"a tie loop", "layers[1].tiedTo"},
                      Refusal{"a tie to itself", "layers[0].tiedTo"},
                      Refusal{"roles of the wrong number", "layers"}, Refusal{"no drop", "drops"}));

}  // namespace
}  // namespace korvan
