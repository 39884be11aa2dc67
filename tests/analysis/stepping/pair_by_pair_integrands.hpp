#pragma once
// The integrands of one value of m pair by pair, each (position, loaded
// area) pair by its whole integrand routine and summed per position: the
// reference that the planned passes of the stepping must give bit for bit.

#include <array>

#include "analysis/layers/bottom_layer_coefficients.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/response_table.hpp"
#include "analysis/stepping/pair_table.hpp"
#include "analysis/transform/bessel.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan::testing {

// What every pair at this m shares.
struct TransformPoint {
  double m = 0.0;
  const LayerCoefficients* coefficients = nullptr;
  const std::array<double, maxLoadedAreas>* besselJ1Radius = nullptr;  // J1(m * a_j)
  // B5, D5; needed, and formed, only when some position lies inside layer 5.
  const BottomLayerCoefficients* bottomLayer = nullptr;
};

// Layer k's own four coefficients (k = 2, 3, 4).
inline InteriorLayerTerm interiorLayer(const NormalisedProblem& normalised,
                                       const InterfaceDepths& lambda, const LayerCoefficients& c,
                                       int layer) {
  InteriorLayerTerm term;
  term.top = lambda[layer - 2];
  term.bottom = lambda[layer - 1];
  term.poissonRatio = normalised.poissonRatio[layer - 1];
  term.modulus = normalised.modulus[layer - 1];
  switch (layer) {
    case 2:
      term.A = c.A2;
      term.B = c.B2;
      term.C = c.C2;
      term.D = c.D2;
      break;
    case 3:
      term.A = c.A3;
      term.B = c.B3;
      term.C = c.C3;
      term.D = c.D3;
      break;
    default:
      term.A = c.A4;
      term.B = c.B4;
      term.C = c.C4;
      term.D = c.D4;
      break;
  }
  return term;
}

inline SemiInfiniteLayerTerm semiInfiniteLayer(const NormalisedProblem& normalised,
                                               const InterfaceDepths& lambda,
                                               const BottomLayerCoefficients& bottom) {
  SemiInfiniteLayerTerm term;
  term.top = lambda[3];
  term.poissonRatio = normalised.poissonRatio[4];
  term.modulus = normalised.modulus[4];
  term.B = bottom.B5;
  term.D = bottom.D5;
  return term;
}

inline bool insideSemiInfiniteLayer(const NormalisedProblem& problem, int position) {
  return problem.positionZ[position] != 0.0 && problem.positionLayer[position] == layerCount;
}

// Adds the integrand of every loaded area to the rows of positions 1 to
// positionCount. A position at depth 0 takes the surface correction
// whatever its layer; below the surface, layer 1 the top-layer correction,
// layers 2 to 4 the whole interior response, layer 5 the whole response of
// the semi-infinite layer (point.bottomLayer must then be set). A layer
// number outside 1 to 5 receives nothing.
inline void addPositionIntegrands(const NormalisedProblem& normalised,
                                  const InterfaceDepths& lambda, const PairTable& pairs,
                                  const TransformPoint& point,
                                  ResponseTable& currentIntegrandTable) {
  const double m = point.m;
  const LayerCoefficients& c = *point.coefficients;
  const double lambda1 = lambda[0];
  const double nu1 = normalised.poissonRatio[0];
  const int loadCount = loadedAreasOf(normalised);

  for (int i = 0; i < positionsOf(normalised); ++i) {
    ResponseComponents& row = currentIntegrandTable.rows[i];
    const double z = normalised.positionZ[i];
    const int layer = normalised.positionLayer[i];
    const bool atSurface = z == 0.0;
    if (!atSurface && (layer < 1 || layer > layerCount)) continue;
    const bool semiInfinite = insideSemiInfiniteLayer(normalised, i);
    const InteriorLayerTerm interior = (!atSurface && layer >= 2 && !semiInfinite)
                                           ? interiorLayer(normalised, lambda, c, layer)
                                           : InteriorLayerTerm{};
    const SemiInfiniteLayerTerm bottom =
        semiInfinite ? semiInfiniteLayer(normalised, lambda, *point.bottomLayer)
                     : SemiInfiniteLayerTerm{};

    for (int j = 0; j < loadCount; ++j) {
      const LoadTerm load{normalised.pressure[j], normalised.radius[j], (*point.besselJ1Radius)[j]};
      const PairPlacement& placement = pairs[i][j];
      const BesselPair bessel = besselJ0J1(m, placement.distance);
      const PairTerm pair{placement.distance, placement.direction, bessel.j0, bessel.j1};
      if (atSurface) {
        surfaceCorrectionIntegrand(row, m, load, pair, lambda1, nu1, c.A1, c.C1);
      } else if (layer == 1) {
        topLayerCorrectionIntegrand(row, m, load, pair, z, lambda1, nu1, c.A1, c.C1);
      } else if (semiInfinite) {
        semiInfiniteLayerIntegrand(row, m, load, pair, z, bottom);
      } else {
        interiorLayerIntegrand(row, m, load, pair, z, interior);
      }
    }
  }
}

}  // namespace korvan::testing
