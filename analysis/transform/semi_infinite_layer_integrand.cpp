// Integrand of a position inside the semi-infinite layer 5: the whole
// response, the layer's elastic factor (1 + nu)/E included. It is the
// interior form without the A, C terms, which would grow without bound with
// depth, so only the factor exp(-m (z - lambda4)) remains. Each bracket
// keeps the interior form's order of terms.

#include "analysis/layers/exponential_cut_off.hpp"
#include "analysis/transform/integrands.hpp"
#include "analysis/transform/interior_form.hpp"

namespace korvan {

void semiInfiniteLayerIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                                const PairTerm& pair, double z,
                                const SemiInfiniteLayerTerm& layer) {
  const double nu = layer.poissonRatio;
  const double E = layer.modulus;
  const double B = layer.B;
  const double D = layer.D;
  const double L = load.pressure * load.radius * load.besselJ1Radius;
  const double t = m * z;
  const double Eb = cutOffExp(-m * (z - layer.top));  // decays downward from the top
  // Cut off: every bracket is a multiple of Eb and adds nothing. Leaving
  // now also keeps t = m z, which may overflow at absurd depths, from
  // meeting the zero factor.
  if (Eb == 0.0) return;
  const AxialBrackets g{.Gw = -(2.0 - 4.0 * nu + t) * D * Eb - B * Eb,
                        .Gs = -(1.0 + 4.0 * nu - t) * D * Eb + B * Eb,
                        .Gz = (1.0 - 2.0 * nu + t) * D * Eb + B * Eb};
  addInteriorFormResponse(row, m, L, pair, nu, E, g, [&] {
    return OffAxisBrackets{.Gd = -(1.0 - t) * D * Eb + B * Eb,
                           .Gt = (2.0 * nu - t) * D * Eb - B * Eb};
  });
}

}  // namespace korvan
