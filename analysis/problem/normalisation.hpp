#pragma once
// While a problem is solved every length is in units of L, the thickness of
// the top layer; the transform parameter m is then in units of 1/L. The
// engines integrate a normalised copy of the problem, a value of its own:
// the problem as given is never changed. These operations make it and
// derive the problem-wide geometry that the integration needs.

#include <array>
#include <cstdint>

#include "analysis/problem/limits.hpp"
#include "analysis/problem/problem.hpp"

namespace korvan {

// Depths of the bottoms of layers 1 to 4 in units of L (lambda1 .. lambda4).
using InterfaceDepths = std::array<double, 4>;

// What the engines read of a problem, every length in units of L. The
// names are those of Problem; entries beyond the counts are copied
// unscaled.
struct NormalisedProblem {
  double lengthUnit = 1.0;           // L, the thickness of layer 1 in inches
  InterfaceDepths interfaceDepth{};  // lambda1 .. lambda4

  std::array<double, layerCount> modulus{};       // psi, layers 1 (top) to 5
  std::array<double, layerCount> poissonRatio{};  // layers 1 to 5
  std::array<double, 3> slip{};                   // interfaces 1 to 3

  std::int32_t loadedAreaCount = 0;
  std::array<double, maxLoadedAreas> radius{};    // in units of L
  std::array<double, maxLoadedAreas> x{};         // centre of the circle
  std::array<double, maxLoadedAreas> y{};         //
  std::array<double, maxLoadedAreas> pressure{};  // psi

  std::int32_t positionCount = 0;
  std::array<std::int32_t, maxPositions> positionLayer{};  // 1 to 5
  std::array<double, maxPositions> positionX{};            // in units of L
  std::array<double, maxPositions> positionY{};            //
  std::array<double, maxPositions> positionZ{};            // depth below the surface
};

// The problem with the radius, x and y of every loaded area and the
// coordinates of every position divided by L, and lambda1 .. lambda4.
NormalisedProblem normaliseProblem(const Problem& problem);

// The largest plan distance R between a load centre and a position (0 with
// no positions or no loaded areas).
double maxHorizontalDistance(const NormalisedProblem& problem);

// The smallest of the five moduli.
double minModulus(const NormalisedProblem& problem);

// A position relative to one load centre: the plan distance r and the
// direction theta from the centre to the position (0 when they coincide).
struct PairGeometry {
  double distance = 0.0;
  double angle = 0.0;
};

// position and load are 0-based indices.
PairGeometry pairGeometry(const NormalisedProblem& problem, int position, int load);

// The counts of a problem clamped to the capacity of its arrays, so that no
// loop can run beyond them whatever the counts hold.
int loadedAreasOf(const Problem& problem);
int positionsOf(const Problem& problem);
int loadedAreasOf(const NormalisedProblem& problem);
int positionsOf(const NormalisedProblem& problem);

}  // namespace korvan
