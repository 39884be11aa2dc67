// Integrand of a surface position: the correction that the layers below add
// to a half-space of layer 1's material. The surface tractions are left to
// the closed-form surface response.

#include "analysis/transform/integrand_parts.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan {

void surfaceCorrectionIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                                const PairTerm& pair, double lambda1, double nu1, double A1,
                                double C1) {
  const double L = load.pressure * load.radius * load.besselJ1Radius;
  const double r = pair.distance;
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  const double offAxis = r != 0.0 ? offAxisFactorAtSurface(m * r, J0r, J1r) : 0.0;
  addSurfacePair(row, surfaceBrackets(m, lambda1, nu1, A1, C1), L,
                 PairFactors{r, &pair.direction, J0r, J1r, offAxis});
}

}  // namespace korvan
