#pragma once
// While a problem is solved every length is in units of L, the thickness of
// the top layer; the transform parameter m is then in units of 1/L. These
// operations scale the problem there and back and derive the problem-wide
// geometry that the integration needs.

#include <array>

#include "analysis/problem.hpp"
#include "analysis/response_table.hpp"

namespace korvan {

// Depths of the bottoms of layers 1 to 4 in units of L (lambda1 .. lambda4).
using InterfaceDepths = std::array<double, 4>;

// Divides the radius, x and y of every loaded area and the coordinates of
// every position by L, in place, and returns lambda1 .. lambda4.
InterfaceDepths normaliseProblem(Problem& problem);

// Multiplies the same lengths back by L, and the three displacement entries
// of every position's integral row, which turns them into inches.
void restoreProblem(Problem& problem, ResponseTable& integralTable);

// The largest plan distance R between a load centre and a position (0 with
// no positions or no loaded areas).
double maxHorizontalDistance(const Problem& problem);

// The smallest of the five moduli.
double minModulus(const Problem& problem);

// A position relative to one load centre: the plan distance r and the
// direction theta from the centre to the position (0 when they coincide).
struct PairGeometry {
  double distance = 0.0;
  double angle = 0.0;
};

// position and load are 0-based indices.
PairGeometry pairGeometry(const Problem& problem, int position, int load);

// The counts of a problem clamped to the capacity of its arrays, so that no
// loop can run beyond them whatever the counts hold.
int loadedAreasOf(const Problem& problem);
int positionsOf(const Problem& problem);

}  // namespace korvan
