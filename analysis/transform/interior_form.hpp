#pragma once
// The interior form of the layered response, shared by the layers of finite
// thickness and the semi-infinite layer: from the brackets of the layer at
// the position's depth to the additions into its row, the layer's elastic
// factor (1 + nu)/E included.

#include "analysis/transform/integrand_spread.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan {

// Brackets needed at every position: vertical displacement, mean
// horizontal stress, vertical stress.
struct AxialBrackets {
  double Gw = 0.0;
  double Gs = 0.0;
  double Gz = 0.0;
};

// Brackets needed only off the load's axis: stress difference and radial
// displacement, vertical-radial shear.
struct OffAxisBrackets {
  double Gd = 0.0;
  double Gt = 0.0;
};

// offAxis() gives the off-axis brackets; it is called only when r is not 0,
// so that nothing is formed that vanishes on the axis.
template <typename OffAxis>
inline void addInteriorFormResponse(ResponseComponents& row, double m, double L,
                                    const PairTerm& pair, double nu, double E,
                                    const AxialBrackets& g, OffAxis&& offAxis) {
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  const double r = pair.distance;

  row[verticalDisplacement] += L * (1.0 + nu) * J0r * g.Gw / (E * m);
  const double S = -L * J0r * g.Gs / 2.0;
  if (r != 0.0) {
    const OffAxisBrackets h = offAxis();
    const double H = (J1r / (m * r) - J0r / 2.0) * L * h.Gd;
    addStressesMeanFirst(row, S, H, pair.direction);
    const double U = -L * J1r * (1.0 + nu) * h.Gd / (E * m);
    addRadialDisplacement(row, U, pair.direction);
    const double T = -L * J1r * h.Gt;
    addVerticalShear(row, T, pair.direction);
  } else {
    addAxialStresses(row, S);
  }
  row[normalStressZ] += L * J0r * g.Gz;
}

}  // namespace korvan
