#pragma once
// Small problems shared by the tests of the analysis.

#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/problem.hpp"

namespace korvan::testing {

// Five layers with the given moduli and Poisson's ratios; thicknesses
// 4, 12, 10, 20 in; all interfaces bonded; no loads, no positions.
inline Problem layeredProblem(std::array<double, 5> modulus, std::array<double, 5> poissonRatio) {
  Problem problem;
  problem.modulus = modulus;
  problem.poissonRatio = poissonRatio;
  problem.thickness = {4.0, 12.0, 10.0, 20.0};
  problem.slip = {1.0, 1.0, 1.0};
  return problem;
}

// Appends a loaded area; the pressure is derived as the reader derives it.
inline void addLoad(Problem& problem, double load, double radius, double x, double y) {
  const int j = problem.loadedAreaCount++;
  problem.load[j] = load;
  problem.radius[j] = radius;
  problem.x[j] = x;
  problem.y[j] = y;
  problem.pressure[j] = load / (3.141592f * radius * radius);
}

inline void addPosition(Problem& problem, int layer, double x, double y, double z) {
  const int i = problem.positionCount++;
  problem.positionLayer[i] = layer;
  problem.positionX[i] = x;
  problem.positionY[i] = y;
  problem.positionZ[i] = z;
}

// The problem as the engines take it, its lengths read as already in units
// of the thickness of layer 1 (dividing by 1 changes no bit). Its interface
// depths are not meaningful: the tests that need them give them apart.
inline NormalisedProblem asNormalised(Problem problem) {
  problem.thickness[0] = 1.0;
  return normaliseProblem(problem);
}

}  // namespace korvan::testing
