#pragma once
// What one loaded circle gives a position inside layer 1 of a homogeneous
// half-space of layer 1's material, from its nine results Q1 .. Q9. The
// fixed stepping and the adaptive integration find Q each in its own way
// and spread it over the row alike.

#include <array>

#include "analysis/problem/response_table.hpp"
#include "analysis/transform/angle_factors.hpp"
#include "analysis/transform/integrand_spread.hpp"
#include "analysis/transform/plan_offset.hpp"

namespace korvan {

// Q1 ... Q9 of one load at one position, 0-based.
using HalfSpaceLoadResponse = std::array<double, 9>;

// Every component but the vertical displacement,
// -2 (1 - nu^2) Q6 / E - (1 + nu) Q7 / E, which each caller adds in the
// order of its own sum.
inline void addHalfSpaceStressesAndRadialDisplacement(ResponseComponents& row,
                                                      const HalfSpaceLoadResponse& Q,
                                                      const PlanOffset& offset, double nu,
                                                      double E) {
  const double Sm = (1.0 + 2.0 * nu) * Q[0] / 2.0 - Q[1] / 2.0;
  if (offset.distance != 0.0) {
    const double H = (Q[0] / 2.0 - Q[2]) * (1.0 - 2.0 * nu) + Q[3] - Q[1] / 2.0;
    const AngleFactors direction = angleFactorsOf(offset.angle);
    addStressesDifferenceFirst(row, Sm, H, direction);
    const double U = (1.0 - 2.0 * nu) * (1.0 + nu) * Q[7] / E - (1.0 + nu) * Q[8] / E;
    addRadialDisplacement(row, U, direction);
    addVerticalShear(row, Q[4], direction);
  } else {
    addAxialStresses(row, Sm);
  }
  row[normalStressZ] += Q[0] + Q[1];
}

}  // namespace korvan
