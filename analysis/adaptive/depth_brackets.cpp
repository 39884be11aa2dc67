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

// The decay depth of a form whose layer, faces and depth are set.
double decayDepthOf(const DepthForm& form) {
  switch (form.kind) {
    case DepthKind::topLayer:
      // The reflection from interface 1: exp(-m (2 lambda1 - z)).
      return 2.0 * form.bottom - form.z;
    case DepthKind::semiInfinite:
      return form.z;
    case DepthKind::interior:
      break;
  }
  return std::min(form.z, 2.0 * form.bottom - form.z);
}

}  // namespace

DepthForm depthFormOf(int positionLayer, double z, const LayeredStructure& structure) {
  const LayerData& layers = structure.layers;
  DepthForm form;
  // A position at depth 0 lies on layer 1's surface whatever its layer.
  form.layer = z == 0.0 ? 1 : std::clamp(positionLayer, 1, 5);
  form.kind = form.layer == 1   ? DepthKind::topLayer
              : form.layer == 5 ? DepthKind::semiInfinite
                                : DepthKind::interior;
  form.z = z;
  const int k = form.layer - 1;
  form.top = k == 0 ? 0.0 : layers.interfaceDepth[k - 1];
  form.bottom = k < 4 ? layers.interfaceDepth[k] : 0.0;
  form.nu = layers.poissonRatio[k];
  form.E = layers.modulus[k];
  form.decayDepth = decayDepthOf(form);
  return form;
}

DepthForm depthFormOf(int positionLayer, double z, const LayerStack& stack) {
  const int n = stack.layerCount();
  DepthForm form;
  form.layer = z == 0.0 ? 1 : std::clamp(positionLayer, 1, n);
  form.kind = form.layer == 1   ? DepthKind::topLayer
              : form.layer == n ? DepthKind::semiInfinite
                                : DepthKind::interior;
  form.z = z;
  const int k = form.layer - 1;
  form.top = stack.top(k);
  form.bottom = k + 1 < n ? stack.top(k + 1) : 0.0;
  form.origin = form.top;
  form.nu = stack.poissonRatio(k);
  form.E = stack.modulus(k);
  form.decayDepth = decayDepthOf(form);
  return form;
}

DepthBrackets depthBrackets(double m, const DepthForm& form, const std::array<double, 4>& c) {
  const double nu = form.nu;
  const double z = form.z;
  const double t = m * (z - form.origin);
  const double A = c[0], B = c[1], C = c[2], D = c[3];
  if (form.kind == DepthKind::topLayer) {
    // B1 and D1 eliminated by the surface conditions, the half-space of
    // layer 1's material taken away: only A1 and C1 remain.
    const double lambda1 = form.bottom;
    const double Ea = std::exp(-m * (lambda1 - z));
    const double Eb = std::exp(-m * (lambda1 + z));
    return finiteOrZero(topLayerBracketValues(t, nu, A, C, Ea, Eb));
  }
  const double Eb = std::exp(-m * (z - form.top));
  if (form.kind == DepthKind::semiInfinite) {
    return finiteOrZero(semiInfiniteLayerBracketValues(t, nu, B, D, Eb));
  }
  const double Ea = std::exp(-m * (form.bottom - z));
  return finiteOrZero(interiorLayerBracketValues(t, nu, A, B, C, D, Ea, Eb));
}

}  // namespace korvan::adaptive
