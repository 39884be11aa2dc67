// The forward basin allocates nothing once it is prepared: every run, at
// any moduli, works in the storage prepare() made.

#include <gtest/gtest.h>

#include <vector>

#include "analysis/backcalc/basin_forward.hpp"
#include "analysis/input/layered_conversion.hpp"
#include "tests/allocations/counted_allocations.hpp"
#include "tests/analysis/backcalc/backcalc_structures.hpp"

namespace korvan {
namespace {

TEST(BasinForwardAllocations, RunsAllocateNothing) {
  for (const testing::TestStructure& s : testing::testStructures()) {
    GeneralProblem general;
    ASSERT_FALSE(input::toGeneralProblem(s.problem, general).has_value());
    const NormalisedGeneralProblem normalised = normaliseGeneralProblem(general);
    // The forward basin is prepared from the normalised problem, so the plate radius and sensor
    // offsets must be in its length unit too: a sensor at 12 in goes in as 12 / L.
    const double L = normalised.loading.lengthUnit;
    std::vector<double> offsets;
    for (const double r : testing::sensorOffsets) offsets.push_back(r / L);
    backcalc::BasinForward forward;
    forward.prepare(normalised, testing::plateRadius / L, offsets);
    const std::vector<double> allowance(offsets.size(), 1e-9);
    std::vector<double> moduli = normalised.modulus;
    // This run comes before the counting starts, so the count below covers repeat runs only.
    forward.run(moduli, allowance);
    // One factor for all layers changes the moduli from those of the run before but keeps their
    // ratios; the last counted run goes back to the first values.
    for (double& E : moduli) E *= 2.5;
    // The moduli, offsets and allowances are built outside the lambda, which captures them by
    // reference, so their own storage does not enter the count.
    const testing::Allocations during = testing::allocationsOf([&] {
      forward.run(moduli, allowance, 1e-4);
      forward.run(normalised.modulus, allowance);
    });
    EXPECT_EQ(during.count, 0u) << s.name;
  }
}

}  // namespace
}  // namespace korvan
