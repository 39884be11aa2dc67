#pragma once
// The integrands split where the loaded areas part: the brackets of a
// position's depth at one m, the same for every loaded area, and the
// additions of one (position, loaded area) pair. Each integrand routine is
// its two parts one after the other; the driver forms the brackets once per
// depth and m, and the Bessel factors once per plan distance and m, and
// hands them to every pair that shares them. Every expression keeps the
// order of its operations, so both ways give the same bits.

#include "analysis/layers/exponential_cut_off.hpp"
#include "analysis/problem/response_table.hpp"
#include "analysis/transform/angle_factors.hpp"
#include "analysis/transform/integrand_spread.hpp"
#include "analysis/transform/layer_brackets.hpp"

namespace korvan {

// What every pair at one plan distance r > 0 shares at one m besides J0(m r)
// and J1(m r): the factor of the stress difference H.
// Below the surface: J1/(m r) - J0/2.
inline double offAxisFactorBelowSurface(double mr, double j0, double j1) {
  return j1 / mr - j0 / 2.0;
}

// At the surface: J0 - 2 J1/(m r).
inline double offAxisFactorAtSurface(double mr, double j0, double j1) {
  return j0 - 2.0 * j1 / mr;
}

// The pair itself: r, the factors of its direction, J0(m r), J1(m r) and the
// off-axis factor of its form (not used when r is 0).
struct PairFactors {
  double distance = 0.0;
  const AngleFactors* direction = nullptr;
  double besselJ0 = 1.0;
  double besselJ1 = 0.0;
  double offAxis = 0.0;
};

// ---- depth 0 ---------------------------------------------------------------

struct SurfaceBrackets {
  double m = 0.0;
  double Es = 0.0;                  // exp(-m lambda1), cut off
  double Q = 0.0;                   // A1 + 2 nu C1
  double displacementFactor = 0.0;  // A1 - (1 - 2 nu) C1
  double meanFactor = 0.0;          // -2 (1 + nu)
  double differenceFactor = 0.0;    // -2 (1 - nu)
};

inline SurfaceBrackets surfaceBrackets(double m, double lambda1, double nu, double A1, double C1) {
  return SurfaceBrackets{.m = m,
                         .Es = cutOffExp(-m * lambda1),
                         .Q = A1 + 2.0 * nu * C1,
                         .displacementFactor = A1 - (1.0 - 2.0 * nu) * C1,
                         .meanFactor = -2.0 * (1.0 + nu),
                         .differenceFactor = -2.0 * (1.0 - nu)};
}

// L = p a J1(m a) is the transform of the loaded area.
inline void addSurfacePair(ResponseComponents& row, const SurfaceBrackets& b, double L,
                           const PairFactors& pair) {
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  row[verticalDisplacement] += b.displacementFactor * L * b.Es * J0r / b.m;
  const double S = b.meanFactor * L * b.Q * b.Es * J0r;
  if (pair.distance != 0.0) {
    const double H = b.differenceFactor * pair.offAxis * L * b.Q * b.Es;
    addStressesMeanFirst(row, S, H, *pair.direction);
    const double U = b.Q * L * J1r * b.Es / b.m;
    addRadialDisplacement(row, U, *pair.direction);
  } else {
    addAxialStresses(row, S);
  }
}

// ---- inside layer 1 --------------------------------------------------------

struct TopLayerBrackets {
  double m = 0.0;
  double Gw = 0.0, Gs = 0.0, Gz = 0.0;  // needed at every position
  double Gd = 0.0, Gt = 0.0;            // needed off the load's axis only
};

inline TopLayerBrackets topLayerBrackets(double m, double z, double lambda1, double nu, double A1,
                                         double C1) {
  const double t = m * z;
  const double Ea = cutOffExp(-m * (lambda1 - z));  // decays upward from interface 1
  const double Eb = cutOffExp(-m * (lambda1 + z));  // the image below interface 1
  const LayerBracketValues g = topLayerBracketValues(t, nu, A1, C1, Ea, Eb);
  TopLayerBrackets b;
  b.m = m;
  b.Gw = g.Gw;
  b.Gs = g.Gs;
  b.Gz = g.Gz;
  b.Gd = g.Gd;
  b.Gt = g.Gt;
  return b;
}

inline void addTopLayerPair(ResponseComponents& row, const TopLayerBrackets& b, double L,
                            const PairFactors& pair) {
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  row[verticalDisplacement] += L * J0r * b.Gw / b.m;
  const double S = -0.5 * L * b.Gs * J0r;
  if (pair.distance != 0.0) {
    const double H = pair.offAxis * L * b.Gd;
    addStressesDifferenceFirst(row, S, H, *pair.direction);
    const double U = L * J1r * b.Gd / b.m;
    addRadialDisplacement(row, U, *pair.direction);
    const double T = -L * J1r * b.Gt;
    addVerticalShear(row, T, *pair.direction);
  } else {
    addAxialStresses(row, S);
  }
  row[normalStressZ] += L * J0r * b.Gz;
}

// ---- inside layers 2 to 5: the interior form -------------------------------

// The brackets of the interior form with the layer's elastic factor
// (1 + nu)/E taken apart as 1 + nu and E m.
struct InteriorFormBrackets {
  double onePlusNu = 0.0;
  double Em = 0.0;
  double Gw = 0.0, Gs = 0.0, Gz = 0.0;  // needed at every position
  double Gd = 0.0, Gt = 0.0;            // needed off the load's axis only
  bool addsNothing = false;             // the semi-infinite layer's factor is cut off
};

// A layer of finite thickness (2, 3 or 4) from top zt to bottom zb.
inline InteriorFormBrackets interiorLayerBrackets(double m, double z, double zt, double zb,
                                                  double nu, double E, double A, double B, double C,
                                                  double D) {
  const double t = m * z;
  const double Ea = cutOffExp(-m * (zb - z));  // decays upward from the bottom
  const double Eb = cutOffExp(-m * (z - zt));  // decays downward from the top
  const LayerBracketValues g = interiorLayerBracketValues(t, nu, A, B, C, D, Ea, Eb);
  InteriorFormBrackets b;
  b.onePlusNu = 1.0 + nu;
  b.Em = E * m;
  b.Gw = g.Gw;
  b.Gs = g.Gs;
  b.Gz = g.Gz;
  b.Gd = g.Gd;
  b.Gt = g.Gt;
  return b;
}

// The semi-infinite layer 5 below its top zt.
inline InteriorFormBrackets semiInfiniteLayerBrackets(double m, double z, double zt, double nu,
                                                      double E, double B, double D) {
  InteriorFormBrackets b;
  const double Eb = cutOffExp(-m * (z - zt));  // decays downward from the top
  // Cut off: every bracket is a multiple of Eb and the pair adds nothing.
  // Leaving now also keeps t = m z, which may overflow at absurd depths,
  // from meeting the zero factor.
  if (Eb == 0.0) {
    b.addsNothing = true;
    return b;
  }
  const LayerBracketValues g = semiInfiniteLayerBracketValues(m * z, nu, B, D, Eb);
  b.onePlusNu = 1.0 + nu;
  b.Em = E * m;
  b.Gw = g.Gw;
  b.Gs = g.Gs;
  b.Gz = g.Gz;
  b.Gd = g.Gd;
  b.Gt = g.Gt;
  return b;
}

inline void addInteriorFormPair(ResponseComponents& row, const InteriorFormBrackets& b, double L,
                                const PairFactors& pair) {
  if (b.addsNothing) return;
  const double J0r = pair.besselJ0;
  const double J1r = pair.besselJ1;
  row[verticalDisplacement] += L * b.onePlusNu * J0r * b.Gw / b.Em;
  const double S = -L * J0r * b.Gs / 2.0;
  if (pair.distance != 0.0) {
    const double H = pair.offAxis * L * b.Gd;
    addStressesMeanFirst(row, S, H, *pair.direction);
    const double U = -L * J1r * b.onePlusNu * b.Gd / b.Em;
    addRadialDisplacement(row, U, *pair.direction);
    const double T = -L * J1r * b.Gt;
    addVerticalShear(row, T, *pair.direction);
  } else {
    addAxialStresses(row, S);
  }
  row[normalStressZ] += L * J0r * b.Gz;
}

}  // namespace korvan
