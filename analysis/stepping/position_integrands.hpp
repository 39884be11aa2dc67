#pragma once
// One value of m: the integrand of every (position, loaded area) pair,
// summed per position into the current integrand table.

#include <array>

#include "analysis/layers/bottom_layer_coefficients.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/response_table.hpp"
#include "analysis/transform/angle_factors.hpp"

namespace korvan {

// A position relative to one load centre: the plan distance r and the
// factors of the direction theta.
struct PairPlacement {
  double distance = 0.0;
  AngleFactors direction;
};

// Neither the pair geometry nor its angle factors change with m, so they are
// formed once per problem; row i, column j is position i relative to load
// centre j.
using PairTable = std::array<std::array<PairPlacement, maxLoadedAreas>, maxPositions>;

void fillPairTable(const NormalisedProblem& normalised, PairTable& pairs);

// What every pair at this m shares.
struct TransformPoint {
  double m = 0.0;
  const LayerCoefficients* coefficients = nullptr;
  const std::array<double, maxLoadedAreas>* besselJ1Radius = nullptr;  // J1(m * a_j)
  // B5, D5; needed, and formed, only when some position lies inside layer 5.
  const BottomLayerCoefficients* bottomLayer = nullptr;
};

// Whether some position lies inside layer 5 (below the surface), so that
// every pass needs B5 and D5.
bool hasSemiInfiniteLayerPositions(const NormalisedProblem& problem);

// Adds the integrand of every loaded area to the rows of positions 1 to
// positionCount. A position at depth 0 takes the surface correction
// whatever its layer; below the surface, layer 1 the top-layer correction,
// layers 2 to 4 the whole interior response, layer 5 the whole response of
// the semi-infinite layer (point.bottomLayer must then be set). A layer
// number outside 1 to 5 receives nothing.
void addPositionIntegrands(const NormalisedProblem& normalised, const InterfaceDepths& lambda,
                           const PairTable& pairs, const TransformPoint& point,
                           ResponseTable& currentIntegrandTable);

}  // namespace korvan
