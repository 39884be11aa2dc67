#pragma once
// What the layered solution gives at one depth: the brackets of the
// vertical displacement (Gw), the mean horizontal stress (Gs), the vertical
// stress (Gz), the radial displacement and stress difference (Gd) and the
// vertical-radial shear (Gt). The loads enter afterwards only through their
// Bessel factors, so a depth's brackets serve every load.
//
// Inside layer 1 (the surface included) the brackets are the correction
// that the layers below add to a half-space of layer 1's material; in the
// layers below it they are the whole response.

#include <array>
#include <cstdint>

#include "analysis/adaptive/layer_stack.hpp"
#include "analysis/adaptive/layered_system.hpp"
#include "analysis/transform/layer_brackets.hpp"

namespace korvan::adaptive {

// Which form of the brackets holds in a position's layer.
enum class DepthKind : std::int8_t {
  topLayer,      // layer 1 of two or more: the correction, from A1 and C1
  interior,      // a layer of finite thickness below it
  semiInfinite,  // the last layer: B and D only
};

// Where a position's brackets come from: the layer whose equations hold
// there (1 for every position at depth 0) and the depth, both fixed for a
// problem.
struct DepthForm {
  int layer = 1;  // 1 to the number of layers
  DepthKind kind = DepthKind::topLayer;
  double z = 0.0;       // depth below the surface, in units of layer 1's thickness
  double top = 0.0;     // depth of the layer's top face
  double bottom = 0.0;  // depth of its bottom face (not of the last layer)
  // The depth at which the coefficients' polynomial factors are taken at 0:
  // the surface for the five layers' coefficients, the layer's top for a
  // stack's local ones.
  double origin = 0.0;
  double nu = 0.0;
  double E = 0.0;
  // The slowest exponential decay in m of the brackets: the distance the
  // load's influence travels to the depth (and, for a correction or the A,
  // C terms, back from the face below).
  double decayDepth = 0.0;
};

// A position of a five-layer structure (its coefficients in t = m z).
DepthForm depthFormOf(int positionLayer, double z, const LayeredStructure& structure);

// A position of a prepared stack of two layers or more (local coefficients).
DepthForm depthFormOf(int positionLayer, double z, const LayerStack& stack);

// The formulas of the fixed stepping's integrands, the exponentials formed
// here without a cut-off.
using DepthBrackets = LayerBracketValues;

// From A, B, C, D of the form's layer, in the form's origin.
DepthBrackets depthBrackets(double m, const DepthForm& form, const std::array<double, 4>& c);

}  // namespace korvan::adaptive
