#pragma once
// The brackets inside layer 1 (its surface excluded): the correction that
// the layers below add to a half-space of layer 1's material, with B1 and
// D1 eliminated by the surface conditions. The fixed stepping and the
// adaptive integration form their exponentials each in its own way and
// share these expressions, whose order of operations both keep.

namespace korvan {

struct TopLayerBracketValues {
  double Gw = 0.0, Gs = 0.0, Gz = 0.0, Gd = 0.0, Gt = 0.0;
};

// At t = m z from A1, C1 and the two exponentials: Ea = exp(-m (lambda1 - z)),
// which decays upward from interface 1, and Eb = exp(-m (lambda1 + z)), the
// image below it.
inline TopLayerBracketValues topLayerBracketValues(double t, double nu, double A1, double C1,
                                                   double Ea, double Eb) {
  TopLayerBracketValues g;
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

}  // namespace korvan
