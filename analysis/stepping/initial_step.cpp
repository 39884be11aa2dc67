/*
 * Supplies the scheme, stiffness ratio and radius from which the initial step is computed.
 */
#include "analysis/stepping/initial_step.hpp"

#include "analysis/problem/interface_conditions.hpp"

namespace korvan {

IntegrationScheme chooseScheme(const SlipValues& slip) {
  if (hasFullSlip({slip.s1, slip.s2, slip.s3})) return IntegrationScheme::simpson;
  return IntegrationScheme::weddle;
}

double complianceRatio(const LayerData& layers) {
  const double nu1 = layers.poissonRatio[0];
  const double nu5 = layers.poissonRatio[4];
  // With equal Poisson's ratios this is E1/E5: moduli of 400000 and 10000 give 40.
  return ((1.0 - nu5 * nu5) / (1.0 - nu1 * nu1)) * layers.modulus[0] / layers.modulus[4];
}

double largestRadius(int count, const std::array<double, maxLoadedAreas>& radii) {
  // Starting from the first radius gives a defined result even when the loop does not run.
  double largest = radii[0];
  for (int j = 0; j < count && j < maxLoadedAreas; ++j) {
    if (radii[j] > largest) largest = radii[j];
  }
  return largest;
}

}  // namespace korvan
