// Problems made of edge values (0, negative, tiny, huge, infinite, NaN) in
// every field: analyse() and formatDataFile() answer each with a value or an
// Error, never with an exception, and a value holds only finite numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "api_fixtures.hpp"

namespace korvan::testing {
namespace {

// One NaN or infinity among the three components is enough to fail the whole triple.
bool finite(const std::array<double, 3>& values) {
  return std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]);
}

TEST(HostileInput, IsAnsweredWithAValueOrAnErrorAndNeverANonFiniteNumber) {
  const double edges[] = {0.0,
                          -0.0,
                          -1.0,
                          1e-300,
                          -1e-300,
                          1e300,
                          -1e300,
                          0.5,
                          0.999,
                          1e8,
                          4.0,
                          13.5,
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  // The seed is fixed, so repeated runs of the same build meet the same 400 problems, and the
  // round number in a failure message is enough to find the case again.
  std::mt19937 random(20261101);
  // Both ends of the distribution are included, hence the size less one.
  std::uniform_int_distribution<int> pick(0, std::size(edges) - 1);
  std::uniform_int_distribution<int> field(0, 9);
  int analysed = 0;
  for (int round = 0; round < 400; ++round) {
    PavementProblem problem = dualWheelProblem();
    // One or two fields of the problem take an edge value.
    for (int change = 0; change < 1 + round % 2; ++change) {
      const double value = edges[pick(random)];
      // k runs from 0 to 4 and indexes layers and positions directly, so the fixture needs at
      // least five of each; the remainders by 3 and 2 keep it inside the interfaces and loaded
      // areas. Round 7, for example, makes two changes with k = 2, reaching interfaces[2] or
      // loadedAreas[0].
      const int k = round % 5;
      switch (field(random)) {
        case 0:
          problem.layers[k].modulus = value;
          break;
        case 1:
          problem.layers[k].poissonRatio = value;
          break;
        case 2:
          problem.layers[k].thickness = value;
          break;
        case 3:
          problem.interfaces[k % 3] = Interface::partialSlip(value);
          break;
        case 4:
          problem.loadedAreas[k % 2].load = value;
          break;
        case 5:
          problem.loadedAreas[k % 2].radius = value;
          break;
        case 6:
          problem.loadedAreas[k % 2].x = value;
          break;
        case 7:
          problem.positions[k].z = value;
          break;
        case 8:
          problem.positions[k].x = value;
          break;
        default:
          // This replaces the whole loaded area, so an earlier change to the same area in this
          // round is lost.
          problem.loadedAreas[k % 2] = LoadedArea::withPressure(value, 4.0, 0.0, 0.0);
          break;
      }
    }
    // Declared before the assertion, whose statement assigns to it, so that the outcome can still
    // be examined afterwards.
    Result<Results> results = Error{};
    ASSERT_NO_THROW(results = analyse(problem)) << "round " << round;
    if (results.ok()) {
      ++analysed;
      for (const PositionResult& p : results->positions) {
        EXPECT_TRUE(finite(p.normalStress) && finite(p.shearStress) && finite(p.normalStrain) &&
                    finite(p.displacementMils) && finite(p.principalStress) &&
                    finite(p.principalStrain) && finite(p.shearStrain))
            << "round " << round;
      }
    } else {
      EXPECT_FALSE(results.error().message.empty());
    }
    // Refused problems are formatted too; only the absence of an exception is checked here.
    ASSERT_NO_THROW((void)formatDataFile({problem})) << "round " << round;
  }
  // Without this count the test would also pass if analyse() refused all the problems.
  EXPECT_GT(analysed, 10);
}

}  // namespace
}  // namespace korvan::testing
