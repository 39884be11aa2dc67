#pragma once
// Where each position lies from each load centre: formed once per problem
// for every pass of the stepping.

#include <array>

#include "analysis/problem/normalisation.hpp"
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

}  // namespace korvan
