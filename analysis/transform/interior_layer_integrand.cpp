// Integrand of a position inside layer 2, 3 or 4: the whole response, the
// layer's elastic factor (1 + nu)/E included.

#include "analysis/layers/exponential_cut_off.hpp"
#include "analysis/transform/integrands.hpp"
#include "analysis/transform/interior_form.hpp"

namespace korvan {

void interiorLayerIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                            const PairTerm& pair, double z, const InteriorLayerTerm& layer) {
  const double nu = layer.poissonRatio;
  const double E = layer.modulus;
  const double A = layer.A;
  const double B = layer.B;
  const double C = layer.C;
  const double D = layer.D;
  const double L = load.pressure * load.radius * load.besselJ1Radius;
  const double t = m * z;
  const double Ea = cutOffExp(-m * (layer.bottom - z));  // decays upward from the bottom
  const double Eb = cutOffExp(-m * (z - layer.top));     // decays downward from the top
  const AxialBrackets g{
      .Gw = A * Ea - (2.0 - 4.0 * nu - t) * C * Ea - (2.0 - 4.0 * nu + t) * D * Eb - B * Eb,
      .Gs = (1.0 + 4.0 * nu + t) * C * Ea - (1.0 + 4.0 * nu - t) * D * Eb + A * Ea + B * Eb,
      .Gz = (A - (1.0 - 2.0 * nu - t) * C) * Ea + (1.0 - 2.0 * nu + t) * D * Eb + B * Eb};
  addInteriorFormResponse(row, m, L, pair, nu, E, g, [&] {
    return OffAxisBrackets{
        .Gd = (1.0 + t) * C * Ea - (1.0 - t) * D * Eb + A * Ea + B * Eb,
        .Gt = (2.0 * nu + t) * C * Ea + (2.0 * nu - t) * D * Eb + A * Ea - B * Eb};
  });
}

}  // namespace korvan
