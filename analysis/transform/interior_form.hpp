#pragma once
// The interior form of the layered response, shared by the layers of finite
// thickness and the semi-infinite layer: from the brackets of the layer at
// the position's depth to the additions into its row, the layer's elastic
// factor (1 + nu)/E included. The integrand routines form the brackets and
// the additions through integrand_parts.hpp; this is the same in one call.

#include "analysis/transform/integrand_parts.hpp"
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
  const double r = pair.distance;
  const OffAxisBrackets h = r != 0.0 ? offAxis() : OffAxisBrackets{};
  InteriorFormBrackets b;
  b.onePlusNu = 1.0 + nu;
  b.Em = E * m;
  b.Gw = g.Gw;
  b.Gs = g.Gs;
  b.Gz = g.Gz;
  b.Gd = h.Gd;
  b.Gt = h.Gt;
  const double offAxisFactor =
      r != 0.0 ? offAxisFactorBelowSurface(m * r, pair.besselJ0, pair.besselJ1) : 0.0;
  addInteriorFormPair(row, b, L,
                      PairFactors{r, &pair.direction, pair.besselJ0, pair.besselJ1, offAxisFactor});
}

}  // namespace korvan
