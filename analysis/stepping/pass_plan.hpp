#pragma once
// One pass of the stepping with the work that does not change with m laid
// out once per problem: positions at the same depth of the same layer share
// the brackets of their integrand, pairs at the same plan distance share
// J0(m r), J1(m r) and the off-axis factors, loaded areas of the same radius
// share J1(m a). Every pair still adds its own contribution, loaded area
// after loaded area, exactly as the pair-by-pair pass does, so the table
// gets the same bits.

#include <array>
#include <cstdint>
#include <span>

#include "analysis/layers/bottom_layer_coefficients.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/response_table.hpp"
#include "analysis/stepping/pair_table.hpp"
#include "analysis/transform/angle_factors.hpp"
#include "analysis/transform/bessel_lanes.hpp"
#include "analysis/transform/integrand_parts.hpp"
#include "analysis/transform/kernel_path.hpp"

namespace korvan {

inline constexpr int maxPairs = maxPositions * maxLoadedAreas;
inline constexpr int maxBesselArguments = maxBesselArgumentsPerPass;

enum class IntegrandForm : std::uint8_t { surface, topLayer, interiorLayer, semiInfiniteLayer };

// Positions that share their brackets: one form, one layer, one depth.
struct DepthGroup {
  IntegrandForm form = IntegrandForm::surface;
  int layer = 1;
  double z = 0.0;
};

struct PlannedPair {
  AngleFactors direction;
  double distance = 0.0;
  std::int16_t load = 0;
  std::int16_t distanceIndex = 0;  // into PassPlan::distances
};

struct PlannedPosition {
  std::int16_t row = 0;  // in the pass's table
  std::int16_t group = 0;
  std::int16_t firstPair = 0;  // loadCount pairs, loaded area 1 first
};

// Only the entries below the counts are set: a plan is laid out afresh for
// every problem, and its arrays are left unset rather than cleared.
struct PassPlan {
  int loadCount = 0;
  std::array<double, maxLoadedAreas> pressureTimesRadius;
  std::array<std::int8_t, maxLoadedAreas> loadRadius;  // into the radii of besselArguments
  // The distinct plan distances in ascending order, then the distinct
  // radii.
  int distanceCount = 0;
  int besselArgumentCount = 0;
  std::array<double, maxBesselArguments> besselArguments;
  int groupCount = 0;
  std::array<DepthGroup, maxPositions> groups;
  bool needsBottomLayer = false;  // a group lies inside layer 5
  int positionCount = 0;
  std::array<PlannedPosition, maxPositions> positions;
  std::array<PlannedPair, maxPairs> pairs;
  InterfaceDepths lambda{};
  std::array<double, layerCount> poissonRatio{};
  std::array<double, layerCount> modulus{};
};

// Lays out the pass for the given positions (0-based, ascending); row k of
// the pass's table belongs to positions[k]. Positions that get no integrand
// (below the surface in a layer outside 1 to 5) are left out and their rows
// stay as they are.
void planPass(const NormalisedProblem& normalised, const InterfaceDepths& lambda,
              const PairTable& pairs, std::span<const int> positions, PassPlan& plan);

// What one pass forms before the pairs add their contributions.
// What one pass forms before the pairs add their contributions; every entry
// read is written first in the same pass.
struct PassScratch {
  std::array<double, maxLoadedAreas> loadTransform;  // L = p a J1(m a)
  std::array<double, maxBesselArguments> j0, j1, offAxisBelowSurface, offAxisAtSurface;
  struct Brackets {
    SurfaceBrackets surface;
    TopLayerBrackets topLayer;
    InteriorFormBrackets interior;
  };
  std::array<Brackets, maxPositions> brackets;
};

// How many values of m formPlannedBessel takes at once for this plan:
// several when the plan has few Bessel arguments, so that they fill the
// lanes; 1 when one value of m fills them already.
int besselPointsPerCall(const PassPlan& plan);

// The Bessel factors of the plan at pointCount (at most
// besselPointsPerCall) values of m; point p's go to the entries from
// p * plan.besselArgumentCount on.
void formPlannedBessel(const PassPlan& plan, const double* ms, int pointCount, KernelPath path,
                       PassScratch& scratch);

// Adds every planned pair's integrand at m, the m of point `point` of the
// last formPlannedBessel, into the table.
void addPlannedPairs(const PassPlan& plan, int point, double m,
                     const LayerCoefficients& coefficients,
                     const BottomLayerCoefficients& bottomLayer, PassScratch& scratch,
                     ResponseTable& table);

// Both in one: adds every planned pair's integrand at m into the table. bottomLayer is
// read only when plan.needsBottomLayer.
void addPlannedIntegrands(const PassPlan& plan, double m, const LayerCoefficients& coefficients,
                          const BottomLayerCoefficients& bottomLayer, KernelPath path,
                          PassScratch& scratch, ResponseTable& table);

}  // namespace korvan
