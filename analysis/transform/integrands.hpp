#pragma once
// The integrand of one loaded area at one position and one value of m,
// added into that position's row of the current integrand table.

#include "analysis/problem/response_table.hpp"
#include "analysis/transform/angle_factors.hpp"

namespace korvan {

// Loaded area j at the current m: p(j), a(j) and J1(m * a(j)).
struct LoadTerm {
  double pressure = 0.0;
  double radius = 0.0;
  double besselJ1Radius = 0.0;
};

// The position relative to the load centre: r, the factors of the direction
// theta, J0(m*r), J1(m*r).
struct PairTerm {
  double distance = 0.0;
  AngleFactors direction;
  double besselJ0 = 1.0;
  double besselJ1 = 0.0;
};

// A pair at distance r in direction theta, its angle factors formed here.
inline PairTerm pairTerm(double r, double theta, double j0, double j1) {
  return PairTerm{
      .distance = r, .direction = angleFactorsOf(theta), .besselJ0 = j0, .besselJ1 = j1};
}

// A position in layer k = 2, 3 or 4: its top and bottom depths and the
// layer's constants and coefficients Ak, Bk, Ck, Dk at the current m.
struct InteriorLayerTerm {
  double top = 0.0;     // lambda(k-1)
  double bottom = 0.0;  // lambda(k)
  double poissonRatio = 0.0;
  double modulus = 0.0;
  double A = 0.0, B = 0.0, C = 0.0, D = 0.0;
};

// A position in the semi-infinite layer 5: the depth of its top (lambda4),
// its constants and its two coefficients B5, D5 at the current m. With no
// bottom face the layer has no A5, C5 terms.
struct SemiInfiniteLayerTerm {
  double top = 0.0;  // lambda4
  double poissonRatio = 0.0;
  double modulus = 0.0;
  double B = 0.0, D = 0.0;
};

// Depth 0: the correction that the layers below add to a half-space of
// layer 1's material.
void surfaceCorrectionIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                                const PairTerm& pair, double lambda1, double nu1, double A1,
                                double C1);

// Inside layer 1 (z > 0): the same correction.
void topLayerCorrectionIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                                 const PairTerm& pair, double z, double lambda1, double nu1,
                                 double A1, double C1);

// Inside layer 2, 3 or 4 (z > 0): the whole response.
void interiorLayerIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                            const PairTerm& pair, double z, const InteriorLayerTerm& layer);

// Inside layer 5 (z > 0): the whole response, the interior form with only
// the factor that decays downward from the layer's top.
void semiInfiniteLayerIntegrand(ResponseComponents& row, double m, const LoadTerm& load,
                                const PairTerm& pair, double z, const SemiInfiniteLayerTerm& layer);

}  // namespace korvan
