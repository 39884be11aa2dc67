// Integrand of a position inside layer 1 below the surface: the correction
// that the layers below add to a half-space of layer 1's material.

#include "analysis/layers/exponential_cut_off.hpp"
#include "analysis/transform/integrand_spread.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan {

void topLayerCorrectionIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                                 const PairTerm& pair, double z, double lambda1, double nu1,
                                 double A1, double C1) {
  const double nu = nu1;
  const double L = load.pressure * load.radius * load.besselJ1Radius;
  const double t = m * z;
  const double Ea = cutOffExp(-m * (lambda1 - z));  // decays upward from interface 1
  const double Eb = cutOffExp(-m * (lambda1 + z));  // the image below interface 1
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  const double r = pair.distance;

  const double Gw = ((3.0 - 4.0 * nu + 2.0 * t) * A1 -
                     (2.0 - 8.0 * nu * (1.0 - nu) + (1.0 - 4.0 * nu) * t) * C1) *
                        Eb -
                    (2.0 - 4.0 * nu - t) * C1 * Ea + A1 * Ea;
  const double Gs = ((3.0 + 4.0 * nu - 2.0 * t) * A1 -
                     (1.0 - 4.0 * nu * (1.0 + 2.0 * nu) - (1.0 - 4.0 * nu) * t) * C1) *
                        Eb +
                    (1.0 + 4.0 * nu + t) * C1 * Ea + A1 * Ea;
  const double Gz = ((1.0 - 2.0 * nu - 4.0 * nu * t + t) * Eb - (1.0 - 2.0 * nu - t) * Ea) * C1 -
                    (1.0 + 2.0 * t) * A1 * Eb + A1 * Ea;

  row[verticalDisplacement] += L * J0r * Gw / m;
  const double S = -0.5 * L * Gs * J0r;
  if (r != 0.0) {
    const double Gd = ((3.0 - 4.0 * nu - 2.0 * t) * A1 -
                       (1.0 - 8.0 * nu * (1.0 - nu) - (1.0 - 4.0 * nu) * t) * C1) *
                          Eb +
                      (1.0 + t) * C1 * Ea + A1 * Ea;
    const double Gt = ((2.0 * nu + t) * Ea - (t - 4.0 * nu * t + 2.0 * nu) * Eb) * C1 -
                      (1.0 - 2.0 * t) * A1 * Eb + A1 * Ea;
    const double H = (J1r / (m * r) - J0r / 2.0) * L * Gd;
    addStressesDifferenceFirst(row, S, H, pair.direction);
    const double U = L * J1r * Gd / m;
    addRadialDisplacement(row, U, pair.direction);
    const double T = -L * J1r * Gt;
    addVerticalShear(row, T, pair.direction);
  } else {
    addAxialStresses(row, S);
  }
  row[normalStressZ] += L * J0r * Gz;
}

}  // namespace korvan
