#pragma once
// An independent reference for the buried half-space response: the
// classical point-load solution of a homogeneous half-space, summed over a
// uniformly loaded circle by a fine midpoint rule in polar coordinates.
// Returned in the table's convention: stresses positive in compression,
// displacement entries the negatives of the displacements along +x, +y and
// downward +z.

#include <cmath>
#include <numbers>

#include "analysis/problem/response_table.hpp"

namespace korvan::testing {

// Point force P pressing down at the surface origin; the position (x, y, z),
// z > 0 the depth. Tension positive, displacements along +x, +y, +z (down).
inline ResponseComponents pointLoadResponse(double P, double nu, double E, double x, double y,
                                            double z) {
  const double pi = std::numbers::pi;
  const double rho = std::sqrt(x * x + y * y + z * z);
  const double rho3 = rho * rho * rho;
  const double rho5 = rho3 * rho * rho;
  const double rz = rho + z;
  const double k = 1.0 - 2.0 * nu;
  const double uFactor = P * (1.0 + nu) / (2.0 * pi * E);
  const double sFactor = P / (2.0 * pi);
  ResponseComponents tensionPositive{};
  tensionPositive[displacementX] = uFactor * (x * z / rho3 - k * x / (rho * rz));
  tensionPositive[displacementY] = uFactor * (y * z / rho3 - k * y / (rho * rz));
  tensionPositive[verticalDisplacement] = uFactor * (z * z / rho3 + 2.0 * (1.0 - nu) / rho);
  const double common = z / rho3 - 1.0 / (rho * rz);
  const double bend = (2.0 * rho + z) / (rho3 * rz * rz);
  tensionPositive[normalStressX] =
      sFactor * (-3.0 * x * x * z / rho5 + k * (common + x * x * bend));
  tensionPositive[normalStressY] =
      sFactor * (-3.0 * y * y * z / rho5 + k * (common + y * y * bend));
  tensionPositive[normalStressZ] = -3.0 * sFactor * z * z * z / rho5;
  tensionPositive[shearStressXY] = sFactor * (-3.0 * x * y * z / rho5 + k * x * y * bend);
  tensionPositive[shearStressXZ] = -3.0 * sFactor * x * z * z / rho5;
  tensionPositive[shearStressYZ] = -3.0 * sFactor * y * z * z / rho5;
  ResponseComponents table{};
  for (int c = 0; c < responseComponentCount; ++c) table[c] = -tensionPositive[c];
  return table;
}

// Pressure p on the circle of radius a centred at the origin.
inline ResponseComponents uniformCircleResponse(double p, double a, double nu, double E, double x,
                                                double y, double z) {
  constexpr int radialSteps = 600;
  constexpr int angularSteps = 720;
  const double ds = a / radialSteps;
  const double dpsi = 2.0 * std::numbers::pi / angularSteps;
  ResponseComponents sum{};
  for (int i = 0; i < radialSteps; ++i) {
    const double s = (i + 0.5) * ds;
    for (int k = 0; k < angularSteps; ++k) {
      const double psi = (k + 0.5) * dpsi;
      const double force = p * s * ds * dpsi;
      const ResponseComponents part =
          pointLoadResponse(force, nu, E, x - s * std::cos(psi), y - s * std::sin(psi), z);
      for (int c = 0; c < responseComponentCount; ++c) sum[c] += part[c];
    }
  }
  return sum;
}

}  // namespace korvan::testing
