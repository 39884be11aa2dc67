#include "analysis/driver/normalisation.hpp"

#include <algorithm>
#include <cmath>

namespace korvan {

int loadedAreasOf(const Problem& problem) {
  return std::clamp(problem.loadedAreaCount, 0, maxLoadedAreas);
}

int positionsOf(const Problem& problem) {
  return std::clamp(problem.positionCount, 0, maxPositions);
}

InterfaceDepths normaliseProblem(Problem& problem) {
  const double L = problem.thickness[0];
  // The depths are summed in inches, left to right, and divided once.
  const double depth1 = problem.thickness[0];
  const double depth2 = depth1 + problem.thickness[1];
  const double depth3 = depth2 + problem.thickness[2];
  const double depth4 = depth3 + problem.thickness[3];
  const InterfaceDepths lambda{depth1 / L, depth2 / L, depth3 / L, depth4 / L};

  for (int j = 0; j < loadedAreasOf(problem); ++j) {
    problem.radius[j] = problem.radius[j] / L;
    problem.x[j] = problem.x[j] / L;
    problem.y[j] = problem.y[j] / L;
  }
  for (int i = 0; i < positionsOf(problem); ++i) {
    problem.positionX[i] = problem.positionX[i] / L;
    problem.positionY[i] = problem.positionY[i] / L;
    problem.positionZ[i] = problem.positionZ[i] / L;
  }
  return lambda;
}

void restoreProblem(Problem& problem, ResponseTable& integralTable) {
  const double L = problem.thickness[0];
  for (int j = 0; j < loadedAreasOf(problem); ++j) {
    problem.radius[j] = problem.radius[j] * L;
    problem.x[j] = problem.x[j] * L;
    problem.y[j] = problem.y[j] * L;
  }
  for (int i = 0; i < positionsOf(problem); ++i) {
    problem.positionX[i] = problem.positionX[i] * L;
    problem.positionY[i] = problem.positionY[i] * L;
    problem.positionZ[i] = problem.positionZ[i] * L;
    ResponseComponents& row = integralTable.rows[i];
    row[verticalDisplacement] = row[verticalDisplacement] * L;
    row[displacementX] = row[displacementX] * L;
    row[displacementY] = row[displacementY] * L;
  }
}

double maxHorizontalDistance(const Problem& problem) {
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

double minModulus(const Problem& problem) {
  double smallest = problem.modulus[0];
  for (int k = 1; k < layerCount; ++k) {
    if (problem.modulus[k] < smallest) smallest = problem.modulus[k];
  }
  return smallest;
}

PairGeometry pairGeometry(const Problem& problem, int position, int load) {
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
    pair.angle = std::atan2(problem.positionY[position] - problem.y[load],
                            problem.positionX[position] - problem.x[load]);
  }
  return pair;
}

}  // namespace korvan
