#pragma once
// The layered solution at one value m of the transform parameter, from
// the eighteen boundary and interface conditions, solved from the bottom
// up: each layer's A and C (the waves its bottom face sends back up) follow
// from its B and D (those that come down from its top) by a reflection of
// two by two, found at each interface from the one below by a system of
// four conditions (partial pivoting); the surface's two conditions then
// give B1 and D1, and the transmissions carry them down.
//
// The coefficients use the scaled form of the layer equations: inside layer
// i the A, C terms carry exp(-m (lambda_i - lambda)) and the B, D terms
// exp(-m (lambda - lambda_{i-1})), so every factor is at most 1, and the
// reflections and transmissions stay bounded: nothing overflows at large
// m. No factor is cut off: a small one underflows gracefully. Every step
// is a small elimination of its own conditions, not a closed form: the
// closed forms of a full-slip structure subtract nearly equal terms at
// small m (their errors grow like 1/m^4 there). docs/adaptive-integration.md
// sets it beside the elimination of the whole system that it replaced.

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
