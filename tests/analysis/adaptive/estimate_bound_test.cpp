// The adaptive integration's estimate bounds its actual error on problems
// it was not tuned to: generated ones (many loads, far and deep positions,
// bonded, partially slipping and full-slip interfaces) and structures of
// 20 to 1000 layers, at 1e-4, 1e-6 and 1e-8 against a run at 1e-12.
// bench/estimate_grid runs the larger set.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/analysis/adaptive/adaptive_test_support.hpp"
#include "tests/analysis/adaptive/estimate_judge.hpp"
#include "tests/analysis/adaptive/general_structure_support.hpp"
#include "tests/analysis/adaptive/generated_problems.hpp"

namespace korvan {
namespace {

constexpr double tolerances[] = {1.0e-4, 1.0e-6, 1.0e-8};

using testing::Judged;

Judged judge(const Problem& problem, const std::string& name) {
  static AdaptiveWorkspace workspace;
  return testing::judgeEstimates(
      [&](const AdaptiveSettings& settings, AdaptiveResults& results) {
        return analyseAdaptively(problem, settings, workspace, results);
      },
      problem.positionCount, tolerances, name);
}

TEST(EstimateBound, HoldsOnGeneratedProblems) {
  Judged all;
  for (int seed = 1; seed <= 30; ++seed) {
    testing::ProblemGenerator generator(static_cast<std::uint64_t>(seed));
    const Judged judged = judge(generator.next(), "seed " + std::to_string(seed));
    all.positions += judged.positions;
    all.underestimated += judged.underestimated;
  }
  // Most positions have a reference that can judge them.
  EXPECT_GT(all.positions, 500);
  testing::recordMeasured("judged_positions", all.positions);
}

// The generated problems where the estimate fell shortest before (of the
// first 300): its worst at 1e-4 (full slip, 11 loads, a position 107 in deep,
// 2100 times), at 1e-6 (full slip, 10 loads, 15 times) and the worst with
// partial slip (1.5 at interface 1, 12 loads, a position in layer 5 35 to
// 75 in from them, 10 times at 1e-6).
TEST(EstimateBound, HoldsWhereItFellShortBefore) {
  for (const std::uint64_t seed : {5u, 231u, 292u}) {
    testing::ProblemGenerator generator(seed);
    EXPECT_GT(judge(generator.next(), "seed " + std::to_string(seed)).positions, 0);
  }
}

// Structures of 20, 200 and 1000 layers: 5 in of asphalt on a spring, a
// base of 8 in under a frictionless interface, then a graded soil whose
// modulus grows with depth from 6000 to 40000 psi in equal layers down to
// 150 in (one of its interfaces in partial slip), over a stiff half-space.
// Three wheels; positions on both faces of the spring and the frictionless
// interface, inside the soil and in the half-space.
GeneralProblem gradedSoil(int layers) {
  std::vector<LayerModel> stack{{450000.0, 0.35, 5.0}, {60000.0, 0.40, 8.0}};
  const int soil = layers - 3;
  for (int k = 0; k < soil; ++k) {
    stack.push_back({6000.0 * std::pow(40000.0 / 6000.0, k / (soil - 1.0)), 0.45, 137.0 / soil});
  }
  stack.push_back({150000.0, 0.30, 0.0});
  std::vector<InterfaceModel> interfaces(layers - 1, testing::bondedInterface);
  interfaces[0] = testing::springInterface(3000.0);
  interfaces[1] = testing::frictionless;
  interfaces[2 + soil / 2] = testing::slipInterface(0.7);
  GeneralProblem problem = testing::stackOf(stack, interfaces);
  for (const double x : {0.0, 13.0, 40.0}) testing::addLoad(problem.loading, 9000.0, 5.5, x, 0.0);
  const double z[] = {0.0, 2.5, 5.0, 5.0, 9.0, 13.0, 13.0, 30.0, 80.0, 149.0, 200.0};
  const int onLowerFace[] = {3, 6};  // the second of each pair of faces
  for (int d = 0; d < 11; ++d) {
    for (const double x : {0.0, 6.5, 26.0}) {
      testing::addPositionAt(problem, x, 2.0, z[d]);
      if (d == onLowerFace[0] || d == onLowerFace[1]) {
        ++problem.loading.positionLayer[problem.loading.positionCount - 1];
      }
    }
  }
  return problem;
}

TEST(EstimateBound, HoldsOnStructuresOfManyLayers) {
  static AdaptiveWorkspace workspace;
  for (const int layers : {20, 200, 1000}) {
    const GeneralProblem problem = gradedSoil(layers);
    const Judged judged = testing::judgeEstimates(
        [&](const AdaptiveSettings& settings, AdaptiveResults& results) {
          return analyseGeneralAdaptively(problem, settings, workspace, results);
        },
        problem.loading.positionCount, tolerances, std::to_string(layers) + " layers");
    EXPECT_GT(judged.positions, 2 * problem.loading.positionCount) << layers << " layers";
  }
}

// The generated problems with a condition of its own at each interface,
// which only the stack solves: bonded, frictionless, a spring soft or stiff
// or partial slip, in turn from one interface to the next and one seed to
// the next.
TEST(EstimateBound, HoldsWithAConditionAtEachInterface) {
  static AdaptiveWorkspace workspace;
  const InterfaceModel conditions[] = {
      testing::bondedInterface,        testing::frictionless,
      testing::springInterface(50.0),  testing::springInterface(2.0e4),
      testing::springInterface(3.0e6), testing::slipInterface(2.0)};
  Judged all;
  for (int seed = 1; seed <= 12; ++seed) {
    testing::ProblemGenerator generator(static_cast<std::uint64_t>(seed));
    GeneralProblem problem = generalFormOf(generator.next());
    for (int k = 0; k < 4; ++k) problem.interfaces[k] = conditions[(seed + 2 * k) % 6];
    const Judged judged = testing::judgeEstimates(
        [&](const AdaptiveSettings& settings, AdaptiveResults& results) {
          return analyseGeneralAdaptively(problem, settings, workspace, results);
        },
        problem.loading.positionCount, tolerances, "seed " + std::to_string(seed));
    all.positions += judged.positions;
  }
  EXPECT_GT(all.positions, 150);
  testing::recordMeasured("judged_positions", all.positions);
}

}  // namespace
}  // namespace korvan
