// Integrand of a surface position: the correction that the layers below add
// to a half-space of layer 1's material. The surface tractions are left to
// the closed-form surface response.

#include "analysis/layers/exponential_cut_off.hpp"
#include "analysis/transform/integrand_spread.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan {

void surfaceCorrectionIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                                const PairTerm& pair, double lambda1, double nu1, double A1,
                                double C1) {
  const double nu = nu1;
  const double L = load.pressure * load.radius * load.besselJ1Radius;
  const double Es = cutOffExp(-m * lambda1);
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  const double r = pair.distance;
  const double Q = A1 + 2.0 * nu * C1;

  row[verticalDisplacement] += (A1 - (1.0 - 2.0 * nu) * C1) * L * Es * J0r / m;
  const double S = -2.0 * (1.0 + nu) * L * Q * Es * J0r;
  if (r != 0.0) {
    const double H = -2.0 * (1.0 - nu) * (J0r - 2.0 * J1r / (m * r)) * L * Q * Es;
    addStressesMeanFirst(row, S, H, pair.direction);
    const double U = Q * L * J1r * Es / m;
    addRadialDisplacement(row, U, pair.direction);
  } else {
    addAxialStresses(row, S);
  }
}

}  // namespace korvan
