#pragma once
// What the layered solution gives at one depth: the brackets of the
// vertical displacement (Gw), the mean horizontal stress (Gs), the vertical
// stress (Gz), the radial displacement and stress difference (Gd) and the
// vertical-radial shear (Gt). The loads enter afterwards only through their
// Bessel factors, so a depth's brackets serve every load.
//
// Inside layer 1 (the surface included) the brackets are the correction
// that the layers below add to a half-space of layer 1's material; in
// layers 2 to 5 they are the whole response.

#include "analysis/adaptive/layered_system.hpp"
#include "analysis/transform/layer_brackets.hpp"

namespace korvan::adaptive {

// Where a position's brackets come from: the layer whose equations hold
// there (1 for every position at depth 0) and the depth, both fixed for a
// problem.
struct DepthForm {
  int layer = 1;        // 1 to 5
  double z = 0.0;       // depth below the surface, in units of layer 1's thickness
  double top = 0.0;     // depth of the layer's top face
  double bottom = 0.0;  // depth of its bottom face (layers 1 to 4)
  double nu = 0.0;
  double E = 0.0;
  // The slowest exponential decay in m of the brackets: the distance the
  // load's influence travels to the depth (and, for a correction or the A,
  // C terms, back from the face below).
  double decayDepth = 0.0;
};

DepthForm depthFormOf(int positionLayer, double z, const LayeredStructure& structure);

// The formulas of the fixed stepping's integrands, the exponentials formed
// here without a cut-off.
using DepthBrackets = LayerBracketValues;

DepthBrackets depthBrackets(double m, const DepthForm& form, const LayeredCoefficients& c);

}  // namespace korvan::adaptive
