/*
 * Evaluates, at one value of m, what each loaded area contributes to the integrand of each
 * position, and adds it to that position's row. fillPairTable has to run first, because
 * addPositionIntegrands takes distances and direction factors from the table it leaves. Depth and
 * layer number pick one of four kernels per position, and the layer data a kernel needs is
 * gathered once, ahead of the loop over loads. hasSemiInfiniteLayerPositions applies the same test
 * as that choice, so a caller can tell beforehand whether B5 and D5 must be formed.
 */
#include "analysis/stepping/position_integrands.hpp"

#include "analysis/transform/bessel.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan {

namespace {

// Layer k's own four coefficients (k = 2, 3, 4).
InteriorLayerTerm interiorLayer(const NormalisedProblem& normalised, const InterfaceDepths& lambda,
                                const LayerCoefficients& c, int layer) {
  InteriorLayerTerm term;
  // Interfaces are indexed from 0 at the bottom of layer 1: layer 3 lies between lambda[1] and
  // lambda[2], with its elastic constants at index 2.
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

SemiInfiniteLayerTerm semiInfiniteLayer(const NormalisedProblem& normalised,
                                        const InterfaceDepths& lambda,
                                        const BottomLayerCoefficients& bottom) {
  SemiInfiniteLayerTerm term;
  // The fourth interface is the deepest, so this layer has a top but no bottom.
  term.top = lambda[3];
  term.poissonRatio = normalised.poissonRatio[4];
  term.modulus = normalised.modulus[4];
  term.B = bottom.B5;
  term.D = bottom.D5;
  return term;
}

bool insideSemiInfiniteLayer(const NormalisedProblem& problem, int position) {
  return problem.positionZ[position] != 0.0 && problem.positionLayer[position] == layerCount;
}

}  // namespace

bool hasSemiInfiniteLayerPositions(const NormalisedProblem& problem) {
  for (int i = 0; i < positionsOf(problem); ++i) {
    if (insideSemiInfiniteLayer(problem, i)) return true;
  }
  return false;
}

void fillPairTable(const NormalisedProblem& normalised, PairTable& pairs) {
  // Only entries for positions and loads in use are written; the rest of the table keeps its
  // contents.
  for (int i = 0; i < positionsOf(normalised); ++i) {
    for (int j = 0; j < loadedAreasOf(normalised); ++j) {
      const PairGeometry geometry = pairGeometry(normalised, i, j);
      pairs[i][j] = PairPlacement{geometry.distance, angleFactorsOf(geometry.angle)};
    }
  }
}

void addPositionIntegrands(const NormalisedProblem& normalised, const InterfaceDepths& lambda,
                           const PairTable& pairs, const TransformPoint& point,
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
    // Must precede interiorLayer: layer 7, say, would otherwise index lambda[5] and
    // poissonRatio[6], beyond layer 5's data. Surface positions are exempt, as their kernel uses
    // layer 1's constants only.
    if (!atSurface && (layer < 1 || layer > layerCount)) continue;
    const bool semiInfinite = insideSemiInfiniteLayer(normalised, i);
    const InteriorLayerTerm interior = (!atSurface && layer >= 2 && !semiInfinite)
                                           ? interiorLayer(normalised, lambda, c, layer)
                                           : InteriorLayerTerm{};
    // point.bottomLayer is dereferenced only in the semi-infinite case, so it may stay null
    // otherwise.
    const SemiInfiniteLayerTerm bottom =
        semiInfinite ? semiInfiniteLayer(normalised, lambda, *point.bottomLayer)
                     : SemiInfiniteLayerTerm{};

    for (int j = 0; j < loadCount; ++j) {
      const LoadTerm load{normalised.pressure[j], normalised.radius[j], (*point.besselJ1Radius)[j]};
      const PairPlacement& placement = pairs[i][j];
      const BesselPair bessel = besselJ0J1(m, placement.distance);
      const PairTerm pair{placement.distance, placement.direction, bessel.j0, bessel.j1};
      // Tested before the layer number, which may be anything at depth 0.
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

}  // namespace korvan
