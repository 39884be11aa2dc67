// Integrand of a position inside layer 2, 3 or 4: the whole response, the
// layer's elastic factor (1 + nu)/E included.

#include "analysis/transform/integrand_parts.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan {

void interiorLayerIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                            const PairTerm& pair, double z, const InteriorLayerTerm& layer) {
  const double L = load.pressure * load.radius * load.besselJ1Radius;
  const double r = pair.distance;
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  const double offAxis = r != 0.0 ? offAxisFactorBelowSurface(m * r, J0r, J1r) : 0.0;
  addInteriorFormPair(row,
                      interiorLayerBrackets(m, z, layer.top, layer.bottom, layer.poissonRatio,
                                            layer.modulus, layer.A, layer.B, layer.C, layer.D),
                      L, PairFactors{r, &pair.direction, J0r, J1r, offAxis});
}

}  // namespace korvan
