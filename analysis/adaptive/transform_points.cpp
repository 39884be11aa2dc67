#include "analysis/adaptive/transform_points.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "analysis/adaptive/bessel_j0_j1.hpp"
#include "analysis/problem/normalisation.hpp"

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

// Two positions on one plan point see every load at the same distance and
// angle (the same bits: -0 and 0 may give angles of opposite sign).
bool samePlanPoint(const NormalisedProblem& problem, int a, int b) {
  return std::bit_cast<std::uint64_t>(problem.positionX[a]) ==
             std::bit_cast<std::uint64_t>(problem.positionX[b]) &&
         std::bit_cast<std::uint64_t>(problem.positionY[a]) ==
             std::bit_cast<std::uint64_t>(problem.positionY[b]);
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
  p.planCount = 0;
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
    int plan = 0;
    while (plan < p.planCount && !samePlanPoint(normalised, p.planFirst[plan], i)) ++plan;
    p.planOf[i] = plan;
    const bool newPlan = plan == p.planCount;
    if (newPlan) {
      p.planFirst[p.planCount++] = i;
      p.planEnd[plan] = 0.0;
    }
    p.planEnd[plan] = std::max(p.planEnd[plan], p.endOf[i]);
    for (int j = 0; j < p.loadCount; ++j) {
      const PairGeometry g = pairGeometry(normalised, i, j);
      const int slotsBefore = p.distanceCount;
      const int slot = slotOf(p.distances, p.distanceCount, g.distance);
      if (p.distanceCount > slotsBefore) p.distanceEnd[slot] = 0.0;
      p.distanceEnd[slot] = std::max(p.distanceEnd[slot], p.endOf[i]);
      p.largestDistance = std::max(p.largestDistance, g.distance);
      if (newPlan) {
        PlanPair& pair = p.planPairs[plan][j];
        pair.distanceSlot = slot;
        if (g.distance != 0.0) {
          pair.inverseDistance = 1.0 / g.distance;
          pair.direction = angleFactorsOf(g.angle);
        } else {
          pair.inverseDistance = 0.0;
          pair.direction = AngleFactors{0.0, 0.0, 0.0, 0.0};
        }
      }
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
  // The displacements' factor (1 + nu) / (E m), one division per form.
  double compliance[maxPositions];
  for (int f = 0; f < p.formCount; ++f) {
    const DepthForm& form = p.forms[f];
    brackets[f].value =
        m < p.formEnd[f] ? depthBrackets(m, form, layerCoefficients(form.layer)) : DepthBrackets{};
    compliance[f] = (1.0 + form.nu) / (form.E * m);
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

  // J1(m a) times each load's pressure and radius.
  double loadFactor[maxLoadedAreas];
  for (int j = 0; j < p.loadCount; ++j) {
    loadFactor[j] = p.loadScale[j] * j1Radius[p.radiusOf[j]];
  }
  // The sums over the loads at each plan point: of L J0, of the radial
  // half-difference h = L (J1 / (m r) - J0 / 2) along cos 2theta and
  // sin 2theta, and of L J1 along cos theta and sin theta.
  struct PlanSums {
    double j0, hCos2, hSin2, j1Cos, j1Sin;
  };
  PlanSums sums[maxPositions];
  const double inverseM = 1.0 / m;
  for (int plan = 0; plan < p.planCount; ++plan) {
    if (!(m < p.planEnd[plan])) continue;  // no position of it reads them
    PlanSums s{0.0, 0.0, 0.0, 0.0, 0.0};
    const PlanPair* pairs = p.planPairs[plan].data();
    for (int j = 0; j < p.loadCount; ++j) {
      const PlanPair& pair = pairs[j];
      const BesselPair& b = bessel[pair.distanceSlot];
      const double L0 = loadFactor[j] * b.j0;
      const double L1 = loadFactor[j] * b.j1;
      const double h = L1 * (pair.inverseDistance * inverseM) - 0.5 * L0;
      s.j0 += L0;
      s.hCos2 += h * pair.direction.cos2Theta;
      s.hSin2 += h * pair.direction.sin2Theta;
      s.j1Cos += L1 * pair.direction.cosTheta;
      s.j1Sin += L1 * pair.direction.sinTheta;
    }
    sums[plan] = s;
  }

  for (int i = 0; i < p.positionCount; ++i) {
    double* out = values + i * responseComponentCount;
    if (!(m < p.endOf[i])) {
      std::fill(out, out + responseComponentCount, 0.0);
      continue;
    }
    const int f = p.formOf[i];
    const DepthBrackets& g = brackets[f].value;
    const PlanSums& s = sums[p.planOf[i]];
    const double mean = -0.5 * g.Gs * s.j0;
    const double difference = g.Gd * s.hCos2;
    out[verticalDisplacement] = compliance[f] * g.Gw * s.j0;
    out[displacementX] = -compliance[f] * g.Gd * s.j1Cos;
    out[displacementY] = -compliance[f] * g.Gd * s.j1Sin;
    out[normalStressX] = mean + difference;
    out[normalStressY] = mean - difference;
    out[normalStressZ] = g.Gz * s.j0;
    out[shearStressYZ] = -g.Gt * s.j1Sin;
    out[shearStressXZ] = -g.Gt * s.j1Cos;
    out[shearStressXY] = g.Gd * s.hSin2;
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
