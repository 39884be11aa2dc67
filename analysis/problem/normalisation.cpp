/*
 * Rescales a problem to lengths measured in thicknesses of layer 1 and derives distances, angles
 * and the smallest modulus from the rescaled copy. normaliseProblem copies whole arrays first,
 * then divides just the entries within the counts. The counts themselves are carried over as
 * given, so loops over areas or positions take their limits from loadedAreasOf and positionsOf.
 */
#include "analysis/problem/normalisation.hpp"

#include <algorithm>
#include <cmath>

namespace korvan {

// A count of 23 yields 20, and a count of -1 yields 0, so a loop over it makes no pass.
int loadedAreasOf(const Problem& problem) {
  return std::clamp(problem.loadedAreaCount, 0, maxLoadedAreas);
}

int positionsOf(const Problem& problem) {
  return std::clamp(problem.positionCount, 0, maxPositions);
}

int loadedAreasOf(const NormalisedProblem& problem) {
  return std::clamp(problem.loadedAreaCount, 0, maxLoadedAreas);
}

int positionsOf(const NormalisedProblem& problem) {
  return std::clamp(problem.positionCount, 0, maxPositions);
}

// Needs a thickness of layer 1 above 0, since every length is divided by it; analyseInFrame has
// findInvalidProblemData establish that beforehand.
NormalisedProblem normaliseProblem(const Problem& problem) {
  NormalisedProblem n;
  const double L = problem.thickness[0];
  n.lengthUnit = L;
  // The depths are summed in inches, left to right, and divided once.
  const double depth1 = problem.thickness[0];
  const double depth2 = depth1 + problem.thickness[1];
  const double depth3 = depth2 + problem.thickness[2];
  const double depth4 = depth3 + problem.thickness[3];
  // Thicknesses of 4, 8, 12 and 24 in give depths of 4, 12, 24 and 48 in, hence 1, 3, 6 and 12
  // here.
  n.interfaceDepth = {depth1 / L, depth2 / L, depth3 / L, depth4 / L};

  n.modulus = problem.modulus;
  n.poissonRatio = problem.poissonRatio;
  n.slip = problem.slip;
  n.loadedAreaCount = problem.loadedAreaCount;
  n.radius = problem.radius;
  n.x = problem.x;
  n.y = problem.y;
  n.pressure = problem.pressure;
  n.positionCount = problem.positionCount;
  n.positionLayer = problem.positionLayer;
  n.positionX = problem.positionX;
  n.positionY = problem.positionY;
  n.positionZ = problem.positionZ;
  for (int j = 0; j < loadedAreasOf(n); ++j) {
    n.radius[j] = problem.radius[j] / L;
    n.x[j] = problem.x[j] / L;
    n.y[j] = problem.y[j] / L;
  }
  for (int i = 0; i < positionsOf(n); ++i) {
    n.positionX[i] = problem.positionX[i] / L;
    n.positionY[i] = problem.positionY[i] / L;
    n.positionZ[i] = problem.positionZ[i] / L;
  }
  return n;
}

// Finite coordinates whose squares overflow give an infinite distance, which passes through as the
// largest.
double maxHorizontalDistance(const NormalisedProblem& problem) {
  double largest = 0.0;
  for (int i = 0; i < positionsOf(problem); ++i) {
    for (int j = 0; j < loadedAreasOf(problem); ++j) {
      const double dx = problem.x[j] - problem.positionX[i];
      const double dy = problem.y[j] - problem.positionY[i];
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > largest) largest = d;
    }
  }
  return largest;
}

double minModulus(const NormalisedProblem& problem) {
  double smallest = problem.modulus[0];
  for (int k = 1; k < layerCount; ++k) {
    if (problem.modulus[k] < smallest) smallest = problem.modulus[k];
  }
  return smallest;
}

PairGeometry pairGeometry(const NormalisedProblem& problem, int position, int load) {
  const double dx = problem.x[load] - problem.positionX[position];
  const double dy = problem.y[load] - problem.positionY[position];
  PairGeometry pair;
  pair.distance = std::sqrt(dx * dx + dy * dy);
  // Exactly on the load's axis the direction is undefined; 0 keeps the
  // resolution into x and y harmless there.
  if (problem.x[load] == problem.positionX[position] &&
      problem.y[load] == problem.positionY[position]) {
    pair.angle = 0.0;
  } else {
    // The differences run from load to position, opposite in sign to dx and dy, whose sign is lost
    // in squaring. A load at (0, 0) and a position at (0, 2) give pi / 2.
    pair.angle = std::atan2(problem.positionY[position] - problem.y[load],
                            problem.positionX[position] - problem.x[load]);
  }
  return pair;
}

}  // namespace korvan
