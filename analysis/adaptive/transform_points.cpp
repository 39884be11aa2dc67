#include "analysis/adaptive/transform_points.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/adaptive/bessel_j0_j1.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/transform/integrand_spread.hpp"

namespace korvan::adaptive {

namespace {

// The slowest decay any position may claim: beyond its layer a position's
// factors may not decay at all, and its tail then shows in its error.
constexpr double smallestUsableDecayDepth = 0.25;

template <typename T, std::size_t N>
int slotOf(std::array<T, N>& slots, int& count, T value) {
  for (int s = 0; s < count; ++s) {
    if (slots[s] == value) return s;
  }
  slots[count] = value;
  return count++;
}

bool sameForm(const DepthForm& a, const DepthForm& b) {
  return a.layer == b.layer && a.z == b.z;
}

// The loads and positions: formOf(layer, z) gives a position's depth form.
template <class FormOf>
void prepareLoadsAndPositions(const NormalisedProblem& normalised, double deepestInterface,
                              double tolerance, FormOf formOf, TransformProblem& p) {
  // Every slot in use is written below, and only those are read: the
  // tables (some 60 kB) are not cleared first.
  p.tolerance = tolerance;
  p.positionCount = positionsOf(normalised);
  p.loadCount = loadedAreasOf(normalised);
  p.formCount = 0;
  p.radiusCount = 0;
  p.distanceCount = 0;
  p.end = 0.0;
  p.largestDistance = 0.0;
  p.largestRadius = 0.0;
  p.deepest = deepestInterface;
  p.smallestDecayDepth = 0.0;

  for (int j = 0; j < p.loadCount; ++j) {
    p.radiusOf[j] = slotOf(p.radii, p.radiusCount, normalised.radius[j]);
    p.loadScale[j] = normalised.pressure[j] * normalised.radius[j];
    p.largestRadius = std::max(p.largestRadius, normalised.radius[j]);
  }
  for (int i = 0; i < p.positionCount; ++i) {
    const DepthForm form = formOf(normalised.positionLayer[i], normalised.positionZ[i]);
    int f = 0;
    while (f < p.formCount && !sameForm(p.forms[f], form)) ++f;
    if (f == p.formCount) {
      p.forms[p.formCount++] = form;
      p.formEnd[f] = 0.0;
    }
    p.formOf[i] = f;
    p.endOf[i] = endOfDecay(form.decayDepth, tolerance);
    p.formEnd[f] = std::max(p.formEnd[f], p.endOf[i]);
    p.end = std::max(p.end, p.endOf[i]);
    p.deepest = std::max(p.deepest, normalised.positionZ[i]);
    const double d = std::max(form.decayDepth, smallestUsableDecayDepth);
    p.smallestDecayDepth = i == 0 ? d : std::min(p.smallestDecayDepth, d);
    for (int j = 0; j < p.loadCount; ++j) {
      const PairGeometry g = pairGeometry(normalised, i, j);
      PairPlacement& pair = p.pairs[i][j];
      pair.distance = g.distance;
      pair.direction = angleFactorsOf(g.angle);
      const int slotsBefore = p.distanceCount;
      pair.distanceSlot = slotOf(p.distances, p.distanceCount, g.distance);
      if (p.distanceCount > slotsBefore) p.distanceEnd[pair.distanceSlot] = 0.0;
      p.distanceEnd[pair.distanceSlot] = std::max(p.distanceEnd[pair.distanceSlot], p.endOf[i]);
      p.largestDistance = std::max(p.largestDistance, g.distance);
    }
  }
}

}  // namespace

double endOfDecay(double decayDepth, double tolerance) {
  const double d = std::max(decayDepth, smallestUsableDecayDepth);
  const double target = -std::log(0.01 * tolerance);
  double m = target / d;
  for (int pass = 0; pass < 8; ++pass) m = (target + 3.0 * std::log1p(d * m)) / d;
  return m;
}

void prepareTransformProblem(const NormalisedProblem& normalised,
                             const std::array<double, 4>& lambda, double tolerance,
                             TransformProblem& p) {
  p.structure = layeredStructureOf(normalised, lambda);
  p.stack = nullptr;
  prepareLoadsAndPositions(
      normalised, lambda[3], tolerance,
      [&p](int layer, double z) { return depthFormOf(layer, z, p.structure); }, p);
}

void prepareTransformProblem(const NormalisedProblem& loading, LayerStack& stack, double tolerance,
                             TransformProblem& p) {
  p.stack = &stack;
  const int n = stack.layerCount();
  prepareLoadsAndPositions(
      loading, stack.top(n - 1), tolerance,
      [&stack](int layer, double z) { return depthFormOf(layer, z, stack); }, p);
  // A form's coefficients are reached by the layers down to its own and,
  // for those of a layer's bottom face, the reflections from below it.
  p.stackDepth = 0.0;
  p.stackLayers = 1;
  for (int f = 0; f < p.formCount; ++f) {
    const DepthForm& form = p.forms[f];
    const double face = form.kind == DepthKind::semiInfinite ? form.top : form.bottom;
    p.stackDepth = std::max({p.stackDepth, form.z, face});
    p.stackLayers = std::max(p.stackLayers, form.layer);
  }
}

namespace {

// The integrands of every position at m < p.end, the coefficients of a
// form's layer given by layerCoefficients(layer).
template <class LayerCoefficients>
void evaluatePositions(const TransformProblem& p, double m, double* values,
                       LayerCoefficients layerCoefficients) {
  // Only the slots in use are written and read: no table is cleared per m
  // (a plain array of DepthBrackets would be, for its initialisers).
  union BracketSlot {
    BracketSlot() {}
    DepthBrackets value;
  };
  BracketSlot brackets[maxPositions];
  for (int f = 0; f < p.formCount; ++f) {
    brackets[f].value = m < p.formEnd[f]
                            ? depthBrackets(m, p.forms[f], layerCoefficients(p.forms[f].layer))
                            : DepthBrackets{};
  }
  double j1Radius[maxLoadedAreas];
  for (int s = 0; s < p.radiusCount; ++s) j1Radius[s] = besselJ1(m * p.radii[s]);
  struct BesselPair {
    double j0, j1;
  };
  BesselPair bessel[maxPairs];
  for (int s = 0; s < p.distanceCount; ++s) {
    if (p.distances[s] != 0.0 && m < p.distanceEnd[s]) {
      const BesselJ0J1 j = besselJ0J1(m * p.distances[s]);
      bessel[s] = {j.j0, j.j1};
    } else {
      bessel[s] = {1.0, 0.0};
    }
  }

  for (int i = 0; i < p.positionCount; ++i) {
    double* out = values + i * responseComponentCount;
    if (!(m < p.endOf[i])) {
      std::fill(out, out + responseComponentCount, 0.0);
      continue;
    }
    const DepthForm& form = p.forms[p.formOf[i]];
    const DepthBrackets& g = brackets[p.formOf[i]].value;
    const double compliance = (1.0 + form.nu) / (form.E * m);
    const double cw = compliance * g.Gw;
    const double cu = -compliance * g.Gd;
    const double cs = -0.5 * g.Gs;
    ResponseComponents row{};
    for (int j = 0; j < p.loadCount; ++j) {
      const PairPlacement& pair = p.pairs[i][j];
      const BesselPair& b = bessel[pair.distanceSlot];
      const double L = p.loadScale[j] * j1Radius[p.radiusOf[j]];
      const double L0 = L * b.j0;
      row[verticalDisplacement] += L0 * cw;
      const double S = L0 * cs;
      if (pair.distance != 0.0) {
        const double L1 = L * b.j1;
        const double H = (L1 / (m * pair.distance) - 0.5 * L0) * g.Gd;
        addStressesMeanFirst(row, S, H, pair.direction);
        addRadialDisplacement(row, L1 * cu, pair.direction);
        addVerticalShear(row, -L1 * g.Gt, pair.direction);
      } else {
        addAxialStresses(row, S);
      }
      row[normalStressZ] += L0 * g.Gz;
    }
    std::copy(row.begin(), row.end(), out);
  }
}

}  // namespace

void evaluateTransformPoint(const TransformProblem& p, double m, double* values) {
  if (!(m < p.end)) {
    std::fill(values, values + componentCountOf(p), 0.0);
    return;
  }
  if (p.stack != nullptr) {
    LayerStack& stack = *p.stack;
    stack.solve(m, stack.layersNeeded(m, p.stackDepth, p.stackLayers));
    evaluatePositions(p, m, values, [&stack](int layer) -> const std::array<double, 4>& {
      return stack.coefficients(layer - 1);
    });
    return;
  }
  const LayeredCoefficients coefficients = solveLayeredSystem(m, p.structure);
  evaluatePositions(p, m, values, [&coefficients](int layer) -> const std::array<double, 4>& {
    return coefficients.layer[layer - 1];
  });
}

}  // namespace korvan::adaptive
