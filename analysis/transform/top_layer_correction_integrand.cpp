// Integrand of a position inside layer 1 below the surface: the correction
// that the layers below add to a half-space of layer 1's material.

#include "analysis/transform/integrand_parts.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan {

void topLayerCorrectionIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                                 const PairTerm& pair, double z, double lambda1, double nu1,
                                 double A1, double C1) {
  const double L = load.pressure * load.radius * load.besselJ1Radius;
  const double r = pair.distance;
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  const double offAxis = r != 0.0 ? offAxisFactorBelowSurface(m * r, J0r, J1r) : 0.0;
  addTopLayerPair(row, topLayerBrackets(m, z, lambda1, nu1, A1, C1), L,
                  PairFactors{r, &pair.direction, J0r, J1r, offAxis});
}

}  // namespace korvan
