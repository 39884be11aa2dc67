// Integrand of a position inside layer 2, 3 or 4: the whole response, the
// layer's elastic factor (1 + nu)/E included.

#include "analysis/layers/exponential_cut_off.hpp"
#include "analysis/transform/integrand_spread.hpp"
#include "analysis/transform/integrands.hpp"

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
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  const double r = pair.distance;
  const double theta = pair.angle;

  const double Gw = A * Ea - (2.0 - 4.0 * nu - t) * C * Ea - (2.0 - 4.0 * nu + t) * D * Eb - B * Eb;
  const double Gs = (1.0 + 4.0 * nu + t) * C * Ea - (1.0 + 4.0 * nu - t) * D * Eb + A * Ea + B * Eb;
  const double Gz = (A - (1.0 - 2.0 * nu - t) * C) * Ea + (1.0 - 2.0 * nu + t) * D * Eb + B * Eb;

  row[verticalDisplacement] += L * (1.0 + nu) * J0r * Gw / (E * m);
  const double S = -L * J0r * Gs / 2.0;
  if (r != 0.0) {
    const double Gd = (1.0 + t) * C * Ea - (1.0 - t) * D * Eb + A * Ea + B * Eb;
    const double Gt = (2.0 * nu + t) * C * Ea + (2.0 * nu - t) * D * Eb + A * Ea - B * Eb;
    const double H = (J1r / (m * r) - J0r / 2.0) * L * Gd;
    addStressesMeanFirst(row, S, H, theta);
    const double U = -L * J1r * (1.0 + nu) * Gd / (E * m);
    addRadialDisplacement(row, U, theta);
    const double T = -L * J1r * Gt;
    addVerticalShear(row, T, theta);
  } else {
    addAxialStresses(row, S);
  }
  row[normalStressZ] += L * J0r * Gz;
}

}  // namespace korvan
