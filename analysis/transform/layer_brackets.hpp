#pragma once
// The brackets of the layered solution at one depth: of the vertical
// displacement (Gw), the mean horizontal stress (Gs), the vertical stress
// (Gz), the radial displacement and stress difference (Gd) and the
// vertical-radial shear (Gt), from the coefficients of the depth's layer.
// The fixed stepping and the adaptive integration form their exponentials
// each in its own way (and cut them off each in its own way) and share
// these expressions, whose order of operations both keep: the fixed
// stepping's bits depend on it.

namespace korvan {

struct LayerBracketValues {
  double Gw = 0.0, Gs = 0.0, Gz = 0.0, Gd = 0.0, Gt = 0.0;
};

// Inside layer 1 (its surface excluded): the correction that the layers
// below add to a half-space of layer 1's material, with B1 and D1
// eliminated by the surface conditions.
// At t = m z from A1, C1 and the two exponentials: Ea = exp(-m (lambda1 - z)),
// which decays upward from interface 1, and Eb = exp(-m (lambda1 + z)), the
// image below it.
inline LayerBracketValues topLayerBracketValues(double t, double nu, double A1, double C1,
                                                double Ea, double Eb) {
  LayerBracketValues g;
  g.Gw = ((3.0 - 4.0 * nu + 2.0 * t) * A1 -
          (2.0 - 8.0 * nu * (1.0 - nu) + (1.0 - 4.0 * nu) * t) * C1) *
             Eb -
         (2.0 - 4.0 * nu - t) * C1 * Ea + A1 * Ea;
  g.Gs = ((3.0 + 4.0 * nu - 2.0 * t) * A1 -
          (1.0 - 4.0 * nu * (1.0 + 2.0 * nu) - (1.0 - 4.0 * nu) * t) * C1) *
             Eb +
         (1.0 + 4.0 * nu + t) * C1 * Ea + A1 * Ea;
  g.Gz = ((1.0 - 2.0 * nu - 4.0 * nu * t + t) * Eb - (1.0 - 2.0 * nu - t) * Ea) * C1 -
         (1.0 + 2.0 * t) * A1 * Eb + A1 * Ea;
  g.Gd = ((3.0 - 4.0 * nu - 2.0 * t) * A1 -
          (1.0 - 8.0 * nu * (1.0 - nu) - (1.0 - 4.0 * nu) * t) * C1) *
             Eb +
         (1.0 + t) * C1 * Ea + A1 * Ea;
  g.Gt = ((2.0 * nu + t) * Ea - (t - 4.0 * nu * t + 2.0 * nu) * Eb) * C1 -
         (1.0 - 2.0 * t) * A1 * Eb + A1 * Ea;
  return g;
}

// Inside a layer of finite thickness (2, 3 or 4), at t = m z, from its
// coefficients and Ea = exp(-m (zb - z)), which decays upward from its
// bottom zb, and Eb = exp(-m (z - zt)), which decays downward from its top
// zt.
inline LayerBracketValues interiorLayerBracketValues(double t, double nu, double A, double B,
                                                     double C, double D, double Ea, double Eb) {
  LayerBracketValues g;
  g.Gw = A * Ea - (2.0 - 4.0 * nu - t) * C * Ea - (2.0 - 4.0 * nu + t) * D * Eb - B * Eb;
  g.Gs = (1.0 + 4.0 * nu + t) * C * Ea - (1.0 + 4.0 * nu - t) * D * Eb + A * Ea + B * Eb;
  g.Gz = (A - (1.0 - 2.0 * nu - t) * C) * Ea + (1.0 - 2.0 * nu + t) * D * Eb + B * Eb;
  g.Gd = (1.0 + t) * C * Ea - (1.0 - t) * D * Eb + A * Ea + B * Eb;
  g.Gt = (2.0 * nu + t) * C * Ea + (2.0 * nu - t) * D * Eb + A * Ea - B * Eb;
  return g;
}

// Inside the semi-infinite layer 5 below its top zt: the interior form
// without the A, C terms, which would grow without bound with depth; each
// bracket keeps the interior form's order of terms.
inline LayerBracketValues semiInfiniteLayerBracketValues(double t, double nu, double B, double D,
                                                         double Eb) {
  LayerBracketValues g;
  g.Gw = -(2.0 - 4.0 * nu + t) * D * Eb - B * Eb;
  g.Gs = -(1.0 + 4.0 * nu - t) * D * Eb + B * Eb;
  g.Gz = (1.0 - 2.0 * nu + t) * D * Eb + B * Eb;
  g.Gd = -(1.0 - t) * D * Eb + B * Eb;
  g.Gt = (2.0 * nu - t) * D * Eb - B * Eb;
  return g;
}

}  // namespace korvan
