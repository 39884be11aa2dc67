#pragma once
// The response of a homogeneous half-space of layer 1's material to a
// uniform pressure p on a circle of radius a, which the transform
// integration of layer-1 positions leaves out: at the surface in closed
// form with complete elliptic integrals, below it by integrating the
// point-load solution over the circle (three integrals over the chord
// coordinate, three over the angle) to a given relative tolerance.
// Lengths are in units of layer 1's thickness; the row takes the
// table's conventions (compression positive, displacement entries the
// negatives of the displacements along +x, +y and downward +z).

#include <array>

#include "analysis/adaptive/quadrature_stop.hpp"
#include "analysis/problem/limits.hpp"
#include "analysis/problem/response_table.hpp"
#include "analysis/transform/plan_offset.hpp"

namespace korvan::adaptive {

struct HalfSpaceLoad {
  double pressure = 0.0;
  double radius = 0.0;
};

struct HalfSpaceMaterial {
  double nu = 0.0;
  double E = 0.0;
};

// The six integrals over a load's circle at depth z and plan distance R
// from its centre, and their estimated errors.
struct CircleIntegrals {
  std::array<double, 6> value{};
  std::array<double, 6> error{};
  QuadratureStop stop = QuadratureStop::toleranceReached;
};

// The integrals over the circles of one problem, each taken once: positions
// at one depth and at one distance from loads of one radius (the wheels of
// a gear and a grid of positions around them) share them, and their
// values are the same to the bit as when taken anew.
class CircleIntegralMemo {
 public:
  // Forgets every integral; those taken next are to this tolerance.
  void reset(double relativeTolerance);
  const CircleIntegrals& integrals(double z, double a, double R);

 private:
  struct Entry {
    double z, a, R;
    CircleIntegrals integrals;
  };
  std::array<Entry, maxPositions * maxLoadedAreas> entries_;
  int count_ = 0;
  double tolerance_ = 0.0;
};

// A position at depth 0.
void addSurfaceHalfSpace(ResponseComponents& row, const HalfSpaceLoad& load,
                         const PlanOffset& offset, const HalfSpaceMaterial& material);

// A position at depth z > 0, its integrals over the circle from the memo
// (to the memo's tolerance). The estimated absolute error of each
// component is added to error; returns why the integrals over the circle
// stopped.
QuadratureStop addBuriedHalfSpace(ResponseComponents& row, ResponseComponents& error,
                                  const HalfSpaceLoad& load, const PlanOffset& offset, double z,
                                  const HalfSpaceMaterial& material, CircleIntegralMemo& memo);

}  // namespace korvan::adaptive
