#pragma once
// How an integrand spreads its mean horizontal stress S, half-difference H,
// radial displacement U and vertical-radial shear T over the nine
// components of a row. The order of the additions is fixed: rounding makes
// (old + S) + H cos 2theta and (old + H cos 2theta) + S differ.

#include "analysis/problem/response_table.hpp"
#include "analysis/transform/angle_factors.hpp"

namespace korvan {

// sigma_x += S + H cos 2theta as (old + S) + H cos 2theta, sigma_y likewise,
// then tau_xy += H sin 2theta.
inline void addStressesMeanFirst(ResponseComponents& row, double S, double H,
                                 const AngleFactors& direction) {
  const double hCos = H * direction.cos2Theta;
  row[normalStressX] = (row[normalStressX] + S) + hCos;
  row[normalStressY] = (row[normalStressY] + S) - hCos;
  row[shearStressXY] += H * direction.sin2Theta;
}

// sigma_x += S + H cos 2theta as (old + H cos 2theta) + S, sigma_y likewise,
// then tau_xy += H sin 2theta.
inline void addStressesDifferenceFirst(ResponseComponents& row, double S, double H,
                                       const AngleFactors& direction) {
  const double hCos = H * direction.cos2Theta;
  row[normalStressX] = (row[normalStressX] + hCos) + S;
  row[normalStressY] = (row[normalStressY] - hCos) + S;
  row[shearStressXY] += H * direction.sin2Theta;
}

// On a load's axis only the mean horizontal stress is added.
inline void addAxialStresses(ResponseComponents& row, double S) {
  row[normalStressX] += S;
  row[normalStressY] += S;
}

// u_x += U cos theta, u_y += U sin theta.
inline void addRadialDisplacement(ResponseComponents& row, double U,
                                  const AngleFactors& direction) {
  row[displacementX] += U * direction.cosTheta;
  row[displacementY] += U * direction.sinTheta;
}

// tau_xz += T cos theta, tau_yz += T sin theta.
inline void addVerticalShear(ResponseComponents& row, double T, const AngleFactors& direction) {
  row[shearStressXZ] += T * direction.cosTheta;
  row[shearStressYZ] += T * direction.sinTheta;
}

}  // namespace korvan
