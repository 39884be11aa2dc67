// Integrand of a position inside the semi-infinite layer 5: the whole
// response, the layer's elastic factor (1 + nu)/E included. It is the
// interior form without the A, C terms, so only the factor
// exp(-m (z - lambda4)) remains.

#include "analysis/transform/integrand_parts.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan {

void semiInfiniteLayerIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                                const PairTerm& pair, double z,
                                const SemiInfiniteLayerTerm& layer) {
  const InteriorFormBrackets brackets = semiInfiniteLayerBrackets(
      m, z, layer.top, layer.poissonRatio, layer.modulus, layer.B, layer.D);
  if (brackets.addsNothing) return;
  const double L = load.pressure * load.radius * load.besselJ1Radius;
  const double r = pair.distance;
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  const double offAxis = r != 0.0 ? offAxisFactorBelowSurface(m * r, J0r, J1r) : 0.0;
  addInteriorFormPair(row, brackets, L, PairFactors{r, &pair.direction, J0r, J1r, offAxis});
}

}  // namespace korvan
