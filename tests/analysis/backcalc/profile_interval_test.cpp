// The profile intervals of layers the basins do not determine, through the
// library: their ends against a brute-force scan of the profile sum of
// squares (the layer held, the others refitted by plain fits), and an end
// that reaches a bound or the hold of an unbounded modulus reported as
// that.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

constexpr double load = 9000.0;  // lb

// The four-layer structure's noisy basin: the basin leaves layers 1 and
// 2 undetermined, with a profile some way from a parabola.
struct SmallCase {
  LayeredProblem structure = testing::testStructures()[3].problem;
  std::vector<double> offsets = testing::sensorOffsets;
  Drop drop;
  SmallCase() {
    std::mt19937_64 random(5);
    drop = dropOf(load, plateRadius, offsets,
                  testing::noisy(computedBasin(structure, load, plateRadius, offsets), random));
    for (const double w : drop.deflections) drop.uncertainties.push_back(0.01 * w + 1.0 / 25.4);
  }
};

double squaresOf(const Backcalculation& b, const Drop& d) {
  double s = 0.0;
  for (std::size_t i = 0; i < d.deflections.size(); ++i) {
    const double r = b.residuals[0][i] / d.uncertainties[i];
    s += r * r;
  }
  return s;
}

BackcalcOptions profiling() {
  BackcalcOptions options;
  options.profileIntervals = true;
  return options;
}

// The least sum of squares with layer k held at e and the others refitted
// from the fit's moduli, by a plain fit of the public API.
double scannedProfile(const SmallCase& c, const Backcalculation& fit, std::size_t k, double e) {
  LayeredProblem seeds = c.structure;
  for (std::size_t l = 0; l < seeds.layers.size(); ++l) seeds.layers[l].modulus = fit.moduli[l];
  seeds.layers[k].modulus = e;
  BackcalcOptions held;
  held.layers.resize(seeds.layers.size());
  held.layers[k].role = ModulusRole::fixed;
  const Result<Backcalculation> refit = backcalculate(seeds, {c.drop}, held);
  EXPECT_TRUE(refit.ok() && refit->converged);
  return refit.ok() ? squaresOf(*refit, c.drop) : 0.0;
}

// The ln E at which the scanned profile first rises by the 95 % point of
// chi-square over the minimum, stepping out from the fit; linear between
// the scan's points.
double scannedEnd(const SmallCase& c, const Backcalculation& fit, std::size_t k, double direction) {
  const double minimum = squaresOf(fit, c.drop);
  const double rise = 1.959963984540054 * 1.959963984540054 * std::max(1.0, fit.residualVariance);
  const double step = 0.025;
  double before = -rise;
  for (int j = 1; j <= 200; ++j) {
    const double x = std::log(fit.moduli[k]) + direction * j * step;
    const double excess = scannedProfile(c, fit, k, std::exp(x)) - minimum - rise;
    if (excess >= 0.0) return x - direction * step * excess / (excess - before);
    before = excess;
  }
  return std::nan("");
}

// The profile's ends of each layer it takes are those of the scan, and
// differ from the linearised ones; the layers the basin determines keep
// their linearised intervals and the fit is the same.
TEST(ProfileIntervals, EndsAreThoseOfAScanOfTheProfile) {
  const SmallCase c;
  const LayeredProblem seeds = testing::seededAt(c.structure, 2.0);
  const Result<Backcalculation> linear = backcalculate(seeds, {c.drop});
  const Result<Backcalculation> fit = backcalculate(seeds, {c.drop}, profiling());
  ASSERT_TRUE(linear.ok() && fit.ok());
  EXPECT_EQ(fit->profiled, (std::vector<int>{0, 1}));
  EXPECT_EQ(fit->undetermined, fit->profiled);
  EXPECT_EQ(fit->moduli, linear->moduli);
  EXPECT_GT(fit->forwardAnalyses, linear->forwardAnalyses);
  double farthestFromLinear = 0.0;
  for (std::size_t k = 0; k < c.structure.layers.size(); ++k) {
    const bool profiled = std::count(fit->profiled.begin(), fit->profiled.end(), k) > 0;
    if (!profiled) {
      EXPECT_EQ(fit->intervals[k], linear->intervals[k]) << "layer " << k + 1;
      continue;
    }
    for (const int side : {0, 1}) {
      const double scanned = scannedEnd(c, *fit, k, side ? 1.0 : -1.0);
      EXPECT_NEAR(std::log(fit->intervals[k][side]), scanned, 0.01)
          << "layer " << k + 1 << (side ? " high" : " low");
      farthestFromLinear =
          std::max(farthestFromLinear, std::fabs(std::log(linear->intervals[k][side]) - scanned));
    }
    const auto said =
        std::count_if(fit->warnings.begin(), fit->warnings.end(), [k](const std::string& w) {
          return w.find("LAYER " + std::to_string(k + 1) + ": THE BASINS DO NOT DETERMINE ITS " +
                        "MODULUS (95 % PROFILE INTERVAL") == 0;
        });
    EXPECT_EQ(said, 1) << "layer " << k + 1;
  }
  EXPECT_GT(farthestFromLinear, 0.1);
}

// Bounds inside the profile interval: those ends are the bounds, and the
// warnings say so.
TEST(ProfileIntervals, AnEndBeyondABoundIsTheBound) {
  const SmallCase c;
  const LayeredProblem seeds = testing::seededAt(c.structure, 2.0);
  const Result<Backcalculation> open = backcalculate(seeds, {c.drop}, profiling());
  ASSERT_TRUE(open.ok());
  BackcalcOptions bounded = profiling();
  bounded.layers.resize(c.structure.layers.size());
  const double upper = std::pow(open->moduli[0], 0.3) * std::pow(open->intervals[0][1], 0.7);
  const double lower = std::sqrt(open->moduli[1] * open->intervals[1][0]);
  ASSERT_GE(upper, seeds.layers[0].modulus);
  bounded.layers[0].upper = upper;
  bounded.layers[1].lower = lower;
  const Result<Backcalculation> fit = backcalculate(seeds, {c.drop}, bounded);
  ASSERT_TRUE(fit.ok());
  EXPECT_NEAR(fit->moduli[0] / open->moduli[0], 1.0, 1e-3);
  EXPECT_NEAR(fit->intervals[0][1] / upper, 1.0, 1e-12);
  EXPECT_NEAR(fit->intervals[1][0] / lower, 1.0, 1e-12);
  EXPECT_NEAR(fit->intervals[0][0] / open->intervals[0][0], 1.0, 0.01);
  EXPECT_NEAR(fit->intervals[1][1] / open->intervals[1][1], 1.0, 0.01);
  const auto says = [&](const std::string& text) {
    return std::any_of(fit->warnings.begin(), fit->warnings.end(),
                       [&](const std::string& w) { return w.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(says("ITS HIGH END IS THE UPPER BOUND"));
  EXPECT_TRUE(says("ITS LOW END IS THE LOWER BOUND"));
  EXPECT_FALSE(says("ITS LOW END IS THE UPPER BOUND") || says("ITS HIGH END IS THE LOWER BOUND"));
}

// Three sensors far from the plate and no bounds: the subgrade's profile
// stays below the rise all the way up to the hold of 1e6 from its seed,
// so its interval has no high end, and the warning says why.
TEST(ProfileIntervals, AnEndBeyondTheHoldIsInfinite) {
  const LayeredProblem structure = testing::testStructures()[1].problem;
  const std::vector<double> offsets{48.0, 60.0, 72.0};
  const std::vector<double> basin = computedBasin(structure, load, plateRadius, offsets);
  std::mt19937_64 random(7);
  Drop drop;
  for (int i = 0; i < 3; ++i)
    drop = dropOf(load, plateRadius, offsets, testing::noisy(basin, random));
  const Result<Backcalculation> fit = backcalculate(structure, {drop}, profiling());
  ASSERT_TRUE(fit.ok());
  EXPECT_EQ(fit->profiled, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(std::isfinite(fit->intervals[2][0]) && fit->intervals[2][0] > 0.0);
  EXPECT_EQ(fit->intervals[2][1], std::numeric_limits<double>::infinity());
  for (const int k : {0, 1}) {
    EXPECT_TRUE(fit->intervals[k][0] > 0.0 && std::isfinite(fit->intervals[k][1])) << k;
  }
  EXPECT_TRUE(std::any_of(fit->warnings.begin(), fit->warnings.end(), [](const std::string& w) {
    return w.find("LAYER 3: THE BASINS DO NOT DETERMINE ITS MODULUS (95 % PROFILE INTERVAL") == 0 &&
           w.find("WITHOUT END; ITS HIGH END LIES BEYOND A FACTOR OF 1E6 FROM ITS SEED)") !=
               std::string::npos;
  }));
}

}  // namespace
}  // namespace korvan
