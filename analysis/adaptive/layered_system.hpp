#pragma once
// The layered solution at one value m of the transform parameter, solved
// from all eighteen boundary and interface conditions at once by Gaussian
// elimination with partial pivoting.
//
// The coefficients use the scaled form of the layer equations: inside layer
// i the A, C terms carry exp(-m (lambda_i - lambda)) and the B, D terms
// exp(-m (lambda - lambda_{i-1})), so every factor is at most 1 and nothing
// overflows at large m. No factor is cut off: a small one underflows
// gracefully. Solving the whole system, rather than condensing it in closed
// form, keeps full precision at small m, where the closed forms of a
// full-slip structure subtract nearly equal terms (their errors grow like
// 1/m^4 there).

#include <array>

#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/problem/interface_conditions.hpp"
#include "analysis/problem/normalisation.hpp"

namespace korvan::adaptive {

struct LayeredStructure {
  LayerData layers;                              // lengths in units of layer 1's thickness
  std::array<InterfaceContact, 4> interfaces{};  // interfaces 1 to 4
};

// The layers of a problem and the interface conditions its slip values
// select.
LayeredStructure layeredStructureOf(const NormalisedProblem& problem,
                                    const std::array<double, 4>& lambda);

// Coefficients A, B, C, D of layers 1 to 4 and B, D of layer 5 (A5 = C5 = 0).
struct LayeredCoefficients {
  std::array<std::array<double, 4>, 5> layer{};  // [k][0..3] = A, B, C, D of layer k + 1
};

// Solves the 18 conditions for a unit vertical pressure at the surface
// (m > 0). Allocates nothing.
LayeredCoefficients solveLayeredSystem(double m, const LayeredStructure& structure);

}  // namespace korvan::adaptive
