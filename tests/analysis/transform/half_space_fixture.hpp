#pragma once
// Small problems for the half-space routines: layer 1's material, a few
// loaded areas and positions, already in normalised lengths.

#include <cstdint>

#include "analysis/problem/normalisation.hpp"

namespace korvan::testing {

inline NormalisedProblem halfSpaceProblem(double poissonRatio, double modulus) {
  NormalisedProblem problem;
  problem.poissonRatio[0] = poissonRatio;
  problem.modulus[0] = modulus;
  // Deeper layers that the half-space routines must not look at.
  for (int k = 1; k < layerCount; ++k) {
    problem.poissonRatio[k] = 0.49;
    problem.modulus[k] = 5.0;
  }
  return problem;
}

inline void addLoad(NormalisedProblem& problem, double pressure, double radius, double x,
                    double y) {
  const std::int32_t j = problem.loadedAreaCount++;
  problem.pressure[j] = pressure;
  problem.radius[j] = radius;
  problem.x[j] = x;
  problem.y[j] = y;
}

inline void addPosition(NormalisedProblem& problem, std::int32_t layer, double x, double y,
                        double z) {
  const std::int32_t i = problem.positionCount++;
  problem.positionLayer[i] = layer;
  problem.positionX[i] = x;
  problem.positionY[i] = y;
  problem.positionZ[i] = z;
}

}  // namespace korvan::testing
