/*
 * Adds the integrands of all planned pairs at a value of m while forming each shared quantity
 * once. planPass runs first, once per problem: it sorts positions into depth groups and gathers
 * the distinct distances and radii as Bessel arguments. formPlannedBessel then fills the scratch
 * for one or more values of m, and addPlannedPairs takes one of those points, forms the load
 * transforms and group brackets, and adds the pairs into the table. Both write to the scratch, so
 * it cannot serve two passes at the same time.
 */
#include "analysis/stepping/pass_plan.hpp"

#include <algorithm>
#include <bit>

#include "analysis/transform/bessel_lanes.hpp"

namespace korvan {

namespace {

// Equal inputs are those of equal bits: they give equal results, whatever
// they are.
std::uint64_t bitsOf(double value) {
  return std::bit_cast<std::uint64_t>(value);
}

// Unlike ==, this keeps 0.0 and -0.0 apart and matches a NaN with a NaN of the same bits.
bool sameBits(double a, double b) {
  return bitsOf(a) == bitsOf(b);
}

// The form of a position, as the pair-by-pair pass chooses it; false when
// the position gets no integrand.
bool formOf(double z, int layer, IntegrandForm& form) {
  // Depth is tested before the layer, so a position at the surface is kept whatever its layer
  // number; -0.0 counts as surface too.
  if (z == 0.0) {
    form = IntegrandForm::surface;
    return true;
  }
  if (layer < 1 || layer > layerCount) return false;
  if (layer == 1) {
    form = IntegrandForm::topLayer;
  } else if (layer == layerCount) {
    form = IntegrandForm::semiInfiniteLayer;
  } else {
    form = IntegrandForm::interiorLayer;
  }
  return true;
}

int groupOf(PassPlan& plan, IntegrandForm form, int layer, double z) {
  // The surface form reads neither the layer nor the depth.
  if (form == IntegrandForm::surface) {
    layer = 1;
    z = 0.0;
  }
  for (int g = 0; g < plan.groupCount; ++g) {
    const DepthGroup& group = plan.groups[g];
    if (group.form == form && group.layer == layer && sameBits(group.z, z)) return g;
  }
  // There is at most one group per planned position, so the array of maxPositions groups cannot
  // run over.
  plan.groups[plan.groupCount] = DepthGroup{form, layer, z};
  if (form == IntegrandForm::semiInfiniteLayer) plan.needsBottomLayer = true;
  return plan.groupCount++;
}

// After the distances: the distinct radii.
void planLoads(const NormalisedProblem& normalised, PassPlan& plan) {
  // The radii are written directly behind the distances, so distanceCount must be final by now.
  // With 4 distances and radii 0.5, 0.8, 0.5 the entries 4 and 5 are filled, loadRadius becomes 0,
  // 1, 0 and besselArgumentCount 6.
  double* radii = plan.besselArguments.data() + plan.distanceCount;
  int radiusCount = 0;
  for (int j = 0; j < plan.loadCount; ++j) {
    const double a = normalised.radius[j];
    plan.pressureTimesRadius[j] = normalised.pressure[j] * a;
    int k = 0;
    while (k < radiusCount && !sameBits(radii[k], a)) ++k;
    if (k == radiusCount) radii[radiusCount++] = a;
    // The index counts from the first radius, not from the start of besselArguments.
    plan.loadRadius[j] = static_cast<std::int8_t>(k);
  }
  plan.besselArgumentCount = plan.distanceCount + radiusCount;
}

// Sorts the pairs' distances by their bits (for distances, which are never
// negative, the same as by value), keeps one of each, and points every pair
// at its own.
void planDistances(PassPlan& plan, int pairCount) {
  // Distances 3, 1, 3, 2 become 1, 2, 3 and the pairs get the indices 2, 0, 2, 1. The search
  // always lands on an exact match because each value searched for went into the sorted list.
  std::array<std::uint64_t, maxPairs> sorted;
  for (int p = 0; p < pairCount; ++p) sorted[p] = bitsOf(plan.pairs[p].distance);
  std::sort(sorted.begin(), sorted.begin() + pairCount);
  const auto end = std::unique(sorted.begin(), sorted.begin() + pairCount);
  plan.distanceCount = static_cast<int>(end - sorted.begin());
  for (int d = 0; d < plan.distanceCount; ++d) {
    plan.besselArguments[d] = std::bit_cast<double>(sorted[d]);
  }
  for (int p = 0; p < pairCount; ++p) {
    const auto at = std::lower_bound(sorted.begin(), end, bitsOf(plan.pairs[p].distance));
    plan.pairs[p].distanceIndex = static_cast<std::int16_t>(at - sorted.begin());
  }
}

void formBrackets(const PassPlan& plan, double m, const LayerCoefficients& c,
                  const BottomLayerCoefficients& bottom, PassScratch& scratch) {
  const double lambda1 = plan.lambda[0];
  const double nu1 = plan.poissonRatio[0];
  for (int g = 0; g < plan.groupCount; ++g) {
    const DepthGroup& group = plan.groups[g];
    // Only the member that fits the group's form is written; the others may hold values of an
    // earlier pass, so readers must choose by the same form.
    PassScratch::Brackets& b = scratch.brackets[g];
    switch (group.form) {
      case IntegrandForm::surface:
        b.surface = surfaceBrackets(m, lambda1, nu1, c.A1, c.C1);
        break;
      case IntegrandForm::topLayer:
        b.topLayer = topLayerBrackets(m, group.z, lambda1, nu1, c.A1, c.C1);
        break;
      case IntegrandForm::interiorLayer: {
        // Layers count from 1 and arrays from 0: layer 3 lies between lambda[1] and lambda[2] and
        // has its constants at index 2. formOf admits only layers 2 to 4 here, so the last branch
        // is layer 4.
        const int k = group.layer;
        const double top = plan.lambda[k - 2];
        const double bottomDepth = plan.lambda[k - 1];
        const double nu = plan.poissonRatio[k - 1];
        const double E = plan.modulus[k - 1];
        if (k == 2) {
          b.interior =
              interiorLayerBrackets(m, group.z, top, bottomDepth, nu, E, c.A2, c.B2, c.C2, c.D2);
        } else if (k == 3) {
          b.interior =
              interiorLayerBrackets(m, group.z, top, bottomDepth, nu, E, c.A3, c.B3, c.C3, c.D3);
        } else {
          b.interior =
              interiorLayerBrackets(m, group.z, top, bottomDepth, nu, E, c.A4, c.B4, c.C4, c.D4);
        }
        break;
      }
      // The lowest layer has no lower interface, so only its top, lambda[3], is passed.
      case IntegrandForm::semiInfiniteLayer:
        b.interior = semiInfiniteLayerBrackets(m, group.z, plan.lambda[3], plan.poissonRatio[4],
                                               plan.modulus[4], bottom.B5, bottom.D5);
        break;
    }
  }
}

// The pairs of one position, loaded area 1 first, with the Bessel factors
// from entry `at` on; addPair(L, pair) adds one.
template <typename AddPair>
void addPairs(const PassPlan& plan, const PlannedPosition& position, const PassScratch& scratch,
              int at, const double* offAxis, AddPair&& addPair) {
  // All three factor arrays are moved to the block of the chosen point, after which distanceIndex
  // works the same for every point.
  const double* j0 = scratch.j0.data() + at;
  const double* j1 = scratch.j1.data() + at;
  offAxis += at;
  // The order of the loads must stay: sums in another order can round differently.
  for (int j = 0; j < plan.loadCount; ++j) {
    const PlannedPair& pair = plan.pairs[position.firstPair + j];
    const int d = pair.distanceIndex;
    addPair(scratch.loadTransform[pair.load],
            PairFactors{pair.distance, &pair.direction, j0[d], j1[d], offAxis[d]});
  }
}

}  // namespace

void planPass(const NormalisedProblem& normalised, const InterfaceDepths& lambda,
              const PairTable& pairs, std::span<const int> positions, PassPlan& plan) {
  plan.lambda = lambda;
  plan.poissonRatio = normalised.poissonRatio;
  plan.modulus = normalised.modulus;
  plan.loadCount = loadedAreasOf(normalised);
  // The counts are reset because a plan may be reused; stale array entries beyond them are then
  // out of reach.
  plan.groupCount = 0;
  plan.needsBottomLayer = false;
  plan.positionCount = 0;
  int pairCount = 0;
  for (std::size_t row = 0; row < positions.size(); ++row) {
    const int i = positions[row];
    const double z = normalised.positionZ[i];
    const int layer = normalised.positionLayer[i];
    IntegrandForm form{};
    // A skipped position uses up no plan entry, yet its row number stays taken. For positions 2,
    // 5, 7 with 5 skipped, rows 0 and 2 are filled and row 1 is not touched.
    if (!formOf(z, layer, form)) continue;
    PlannedPosition& planned = plan.positions[plan.positionCount++];
    planned.row = static_cast<std::int16_t>(row);
    planned.group = static_cast<std::int16_t>(groupOf(plan, form, layer, z));
    planned.firstPair = static_cast<std::int16_t>(pairCount);
    // A position's pairs are laid side by side in load order, which is why firstPair alone is
    // enough to find them. Their distanceIndex is still open until planDistances.
    for (int j = 0; j < plan.loadCount; ++j) {
      PlannedPair& pair = plan.pairs[pairCount++];
      pair.direction = pairs[i][j].direction;
      pair.distance = pairs[i][j].distance;
      pair.load = static_cast<std::int16_t>(j);
    }
  }
  // planDistances has to run first, since planLoads appends the radii after the last distance.
  planDistances(plan, pairCount);
  planLoads(normalised, plan);
}

int besselPointsPerCall(const PassPlan& plan) {
  constexpr int pointsAtMost = 8;
  constexpr int lanesToFill = 48;
  // 6 arguments fill 48 lanes with 8 points; 7 arguments give 48 / 7 = 6 points, and 60 give 0,
  // raised to 1. This test also catches a count of zero before the division.
  if (plan.besselArgumentCount * pointsAtMost <= lanesToFill) return pointsAtMost;
  const int points = lanesToFill / plan.besselArgumentCount;
  return points < 1 ? 1 : points;
}

void formPlannedBessel(const PassPlan& plan, const double* ms, int pointCount, KernelPath path,
                       PassScratch& scratch) {
  // Distances and radii go in as one list; distanceCount marks where the radii begin.
  formBesselFactorsAtPoints(
      path, ms, pointCount, plan.besselArguments.data(), plan.distanceCount,
      plan.besselArgumentCount,
      BesselFactorOutputs{scratch.j0.data(), scratch.j1.data(), scratch.offAxisBelowSurface.data(),
                          scratch.offAxisAtSurface.data()});
}

void addPlannedPairs(const PassPlan& plan, int point, double m,
                     const LayerCoefficients& coefficients,
                     const BottomLayerCoefficients& bottomLayer, PassScratch& scratch,
                     ResponseTable& table) {
  // With 4 distances and 2 radii, point 2 starts at entry 12 and its radius values of J1 at entry
  // 16.
  const int at = point * plan.besselArgumentCount;
  const double* radiusJ1 = scratch.j1.data() + at + plan.distanceCount;
  // These transforms depend on m, so they are formed anew for each point, before any pair reads
  // them.
  for (int j = 0; j < plan.loadCount; ++j) {
    scratch.loadTransform[j] = plan.pressureTimesRadius[j] * radiusJ1[plan.loadRadius[j]];
  }
  formBrackets(plan, m, coefficients, bottomLayer, scratch);

  // Contributions are added to what the rows hold, so a table meant for one value of m has to be
  // cleared beforehand.
  for (int p = 0; p < plan.positionCount; ++p) {
    const PlannedPosition& position = plan.positions[p];
    ResponseComponents& row = table.rows[position.row];
    const PassScratch::Brackets& b = scratch.brackets[position.group];
    switch (plan.groups[position.group].form) {
      case IntegrandForm::surface:
        addPairs(
            plan, position, scratch, at, scratch.offAxisAtSurface.data(),
            [&](double L, const PairFactors& pair) { addSurfacePair(row, b.surface, L, pair); });
        break;
      case IntegrandForm::topLayer:
        addPairs(
            plan, position, scratch, at, scratch.offAxisBelowSurface.data(),
            [&](double L, const PairFactors& pair) { addTopLayerPair(row, b.topLayer, L, pair); });
        break;
      case IntegrandForm::interiorLayer:
      case IntegrandForm::semiInfiniteLayer:
        // When the brackets are marked as adding nothing, all pairs of the position are skipped
        // and its row stays unchanged.
        if (b.interior.addsNothing) break;
        addPairs(plan, position, scratch, at, scratch.offAxisBelowSurface.data(),
                 [&](double L, const PairFactors& pair) {
                   addInteriorFormPair(row, b.interior, L, pair);
                 });
        break;
    }
  }
}

void addPlannedIntegrands(const PassPlan& plan, double m, const LayerCoefficients& coefficients,
                          const BottomLayerCoefficients& bottomLayer, KernelPath path,
                          PassScratch& scratch, ResponseTable& table) {
  // The single m is passed as an array of one, so its factors lie at point 0, the point read next.
  formPlannedBessel(plan, &m, 1, path, scratch);
  addPlannedPairs(plan, 0, m, coefficients, bottomLayer, scratch, table);
}

}  // namespace korvan
