#pragma once
// The coefficients B5, D5 of the semi-infinite layer 5, which the solvers do
// not return, from layer 4's coefficients and the continuity of the stresses
// at interface 4.
//
// Scaling convention: inside layer i (lambda_{i-1} <= lambda <= lambda_i) the
// brackets carry e_a = exp(-m (lambda_i - lambda)) on A_i, C_i and
// e_b = exp(-m (lambda - lambda_{i-1})) on B_i, D_i. Layer 5 has only the e_b
// terms, e_b = exp(-m (lambda - lambda4)), which is 1 at interface 4. Layer 4
// at interface 4 has e_a = 1 and e_b = exp(-(x4 - x3)), x_k = m * lambda_k.

#include "analysis/layers/layer_coefficients.hpp"

namespace korvan {

struct BottomLayerCoefficients {
  double B5 = 0.0;
  double D5 = 0.0;
};

// sigma5 + tau5 = D5 and sigma5 = B5 + (1 - 2 nu5 + x4) * D5 at interface 4,
// so B5 and D5 follow from layer 4's sigma and tau brackets there without
// solving a system. Exponential factors use the same cut-off as the solvers.
BottomLayerCoefficients bottomLayerCoefficients(double m, const LayerData& layers,
                                                const LayerCoefficients& coefficients);

}  // namespace korvan
