/*
 * Evaluates layer 4's stress brackets at interface 4 and, since the stresses are continuous there,
 * solves them directly for the two constants of layer 5.
 */
#include "analysis/layers/bottom_layer_coefficients.hpp"

#include "analysis/layers/exponential_cut_off.hpp"

namespace korvan {

BottomLayerCoefficients bottomLayerCoefficients(double m, const LayerData& layers,
                                                const LayerCoefficients& c) {
  const double nu4 = layers.poissonRatio[3];
  const double nu5 = layers.poissonRatio[4];
  const double x3 = m * layers.interfaceDepth[2];
  const double x4 = m * layers.interfaceDepth[3];
  const double decay = cutOffExp(-(x4 - x3));

  const double sigma4 =
      (c.A4 - (1.0 - 2.0 * nu4 - x4) * c.C4) + (c.B4 + (1.0 - 2.0 * nu4 + x4) * c.D4) * decay;
  const double tau4 = (c.A4 + (2.0 * nu4 + x4) * c.C4) - (c.B4 - (2.0 * nu4 - x4) * c.D4) * decay;

  BottomLayerCoefficients bottom;
  // D5 must be set before B5, which reads it. In the sum B5 cancels and the factors of D5 add to
  // 1: (1 - 2 nu5 + x4) + (2 nu5 - x4).
  bottom.D5 = sigma4 + tau4;
  bottom.B5 = sigma4 - (1.0 - 2.0 * nu5 + x4) * bottom.D5;
  return bottom;
}

}  // namespace korvan
