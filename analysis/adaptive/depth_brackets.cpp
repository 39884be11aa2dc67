#include "analysis/adaptive/depth_brackets.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/transform/layer_brackets.hpp"

namespace korvan::adaptive {

namespace {

// A depth outside its layer makes a factor grow with m; where it overflows
// it meets a coefficient that has underflowed, and 0 * inf must not become
// a NaN in the integrals.
DepthBrackets finiteOrZero(const DepthBrackets& g) {
  return std::isfinite(g.Gw + g.Gs + g.Gz + g.Gd + g.Gt) ? g : DepthBrackets{};
}

}  // namespace

DepthForm depthFormOf(int positionLayer, double z, const LayeredStructure& structure) {
  const LayerData& layers = structure.layers;
  DepthForm form;
  // A position at depth 0 lies on layer 1's surface whatever its layer.
  form.layer = z == 0.0 ? 1 : std::clamp(positionLayer, 1, 5);
  form.z = z;
  const int k = form.layer - 1;
  form.top = k == 0 ? 0.0 : layers.interfaceDepth[k - 1];
  form.bottom = k < 4 ? layers.interfaceDepth[k] : 0.0;
  form.nu = layers.poissonRatio[k];
  form.E = layers.modulus[k];
  if (form.layer == 1) {
    // The reflection from interface 1: exp(-m (2 lambda1 - z)).
    form.decayDepth = 2.0 * form.bottom - z;
  } else if (form.layer == 5) {
    form.decayDepth = z;
  } else {
    form.decayDepth = std::min(z, 2.0 * form.bottom - z);
  }
  return form;
}

DepthBrackets depthBrackets(double m, const DepthForm& form, const LayeredCoefficients& c) {
  const double nu = form.nu;
  const double z = form.z;
  const double t = m * z;
  DepthBrackets g;
  if (form.layer == 1) {
    // B1 and D1 eliminated by the surface conditions, the half-space of
    // layer 1's material taken away: only A1 and C1 remain.
    const double A1 = c.layer[0][0];
    const double C1 = c.layer[0][2];
    const double lambda1 = form.bottom;
    const double Ea = std::exp(-m * (lambda1 - z));
    const double Eb = std::exp(-m * (lambda1 + z));
    return finiteOrZero(topLayerBracketValues(t, nu, A1, C1, Ea, Eb));
  }
  const auto& k = c.layer[form.layer - 1];
  const double A = k[0], B = k[1], C = k[2], D = k[3];
  const double Eb = std::exp(-m * (z - form.top));
  if (form.layer == 5) {
    g = semiInfiniteLayerBracketValues(t, nu, B, D, Eb);
  } else {
    const double Ea = std::exp(-m * (form.bottom - z));
    g = interiorLayerBracketValues(t, nu, A, B, C, D, Ea, Eb);
  }
  return finiteOrZero(g);
}

}  // namespace korvan::adaptive
