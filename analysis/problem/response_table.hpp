#pragma once
// The per-position response tables of the integration and the rows of
// results that the report prints.

#include <array>

#include "analysis/problem/limits.hpp"

namespace korvan {

// Components of a response table row, in their fixed order. Normal stresses
// are positive in compression; the displacement entries are the negatives
// of the displacements along +x, +y and the downward +z.
enum ResponseComponent : int {
  verticalDisplacement = 0,  // u_z
  displacementX = 1,         // u_x
  displacementY = 2,         // u_y
  normalStressX = 3,         // sigma_x
  normalStressY = 4,         // sigma_y
  normalStressZ = 5,         // sigma_z
  shearStressYZ = 6,         // tau_yz
  shearStressXZ = 7,         // tau_xz
  shearStressXY = 8,         // tau_xy
};
inline constexpr int responseComponentCount = 9;

using ResponseComponents = std::array<double, responseComponentCount>;

// Nine components for each of up to maxPositions positions (row i is
// position i + 1).
struct ResponseTable {
  std::array<ResponseComponents, maxPositions> rows{};
};

// One position's reported response.
struct ResponseRow {
  std::array<double, 3> normalStress{};  // sigma_x, sigma_y, sigma_z (psi)
  std::array<double, 3> shearStress{};   // tau_yz, tau_xz, tau_xy (psi)
  std::array<double, 3> displacement{};  // x, y, z (in)
  std::array<double, 3> normalStrain{};  // eps_x, eps_y, eps_z
  double integrationStep = 0.0;          // the problem's initial step in m (1/L)
};

// Displacements are printed in mils: inches times this.
inline constexpr double milsPerInch = 1000.0;

}  // namespace korvan
