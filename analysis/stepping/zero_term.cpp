/*
 * Adds the m = 0 contribution to the vertical displacement of each position, summed over the
 * loaded areas; no other response component is touched. The compliance ratios across the four
 * interfaces are formed once, then the position's layer decides how many of them enter its term.
 */
#include "analysis/stepping/zero_term.hpp"

#include "analysis/problem/normalisation.hpp"

namespace korvan {

void addZeroTerm(const NormalisedProblem& normalised, double step, ResponseTable& integralTable) {
  const auto& E = normalised.modulus;
  const auto& nu = normalised.poissonRatio;
  // Ratio of the shear compliances of the layers on either side of each
  // interface.
  const double c12 = E[0] * (1.0 + nu[1]) / ((1.0 + nu[0]) * E[1]);
  const double c23 = E[1] * (1.0 + nu[2]) / ((1.0 + nu[1]) * E[2]);
  const double c34 = E[2] * (1.0 + nu[3]) / ((1.0 + nu[2]) * E[3]);
  const double c45 = E[3] * (1.0 + nu[4]) / ((1.0 + nu[3]) * E[4]);
  // With identical layers each ratio is 1 and so is Q, which makes the layer 1 terms vanish
  // through 1 - Q.
  const double Q = ((1.0 - nu[4]) / (1.0 - nu[0])) * c12 * c23 * c34 * c45;

  for (int i = 0; i < positionsOf(normalised); ++i) {
    double& uz = integralTable.rows[i][verticalDisplacement];
    const int layer = normalised.positionLayer[i];
    const bool atSurface = normalised.positionZ[i] == 0.0;
    for (int j = 0; j < loadedAreasOf(normalised); ++j) {
      const double a = normalised.radius[j];
      const double p = normalised.pressure[j];
      switch (layer) {
        case 1:
          if (atSurface) {
            // step / 40 * 3 is the end weight 3 * step / 10 times a quarter: a step of 0.2 gives
            // 0.015 here against 0.06 below the surface.
            uz = uz + ((a * a * p * step / 40.0) * (1.0 - Q)) * 3.0;
          } else {
            uz = uz + ((a * a * p * step * 3.0 / 10.0) * (1.0 - Q)) * (1.0 - nu[0]);
          }
          break;
        case 2:
          // (1 + nu2)/E2 times the three ratios cancels down to (1 + nu5)/E5, so layers 2 to 5
          // receive equal values apart from rounding.
          uz = uz - a * a * p * (1.0 + nu[1]) * (1.0 - nu[4]) * step * c23 * c34 * c45 * 3.0 /
                        10.0 / E[1];
          break;
        case 3:
          uz =
              uz - a * a * p * (1.0 + nu[2]) * (1.0 - nu[4]) * step * c34 * c45 * 3.0 / 10.0 / E[2];
          break;
        case 4:
          uz = uz - a * a * p * (1.0 + nu[3]) * (1.0 - nu[4]) * step * c45 * 3.0 / 10.0 / E[3];
          break;
        case 5:
          // Layers 2 to 4 reach layer 5's compliance (1 + nu5)/E5 through
          // the ratios c23 .. c45; layer 5 has it directly.
          uz = uz - a * a * p * (1.0 + nu[4]) * (1.0 - nu[4]) * step * 3.0 / 10.0 / E[4];
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace korvan
