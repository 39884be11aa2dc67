#pragma once
// One value of m: the integrand of every (position, loaded area) pair,
// summed per position into the current integrand table.

#include <array>

#include "analysis/driver/normalisation.hpp"
#include "analysis/driver/response_table.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/problem.hpp"

namespace korvan {

// The pair geometry does not change with m, so it is formed once per
// problem; row i, column j is position i relative to load centre j.
using PairTable = std::array<std::array<PairGeometry, maxLoadedAreas>, maxPositions>;

void fillPairTable(const Problem& normalised, PairTable& pairs);

// What every pair at this m shares.
struct TransformPoint {
  double m = 0.0;
  const LayerCoefficients* coefficients = nullptr;
  const std::array<double, maxLoadedAreas>* besselJ1Radius = nullptr;  // J1(m * a_j)
};

// Adds the integrand of every loaded area to the rows of positions 1 to
// positionCount. A position at depth 0 takes the surface correction
// whatever its layer; below the surface, layer 1 the top-layer correction,
// layers 2 to 4 the whole interior response, and layer 5 nothing yet.
void addPositionIntegrands(const Problem& normalised, const InterfaceDepths& lambda,
                           const PairTable& pairs, const TransformPoint& point,
                           ResponseTable& currentIntegrandTable);

}  // namespace korvan
