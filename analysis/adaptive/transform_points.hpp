#pragma once
// The integrands of every position at one value m of the transform
// parameter, for the whole problem at once: one solve of the layered
// system, the brackets of each distinct depth, J1(m a) of each distinct
// radius and J0, J1(m r) of each distinct plan distance, then the sums over
// the loads at each distinct plan point (five of them: J0, and J1 along each
// of the direction factors), and each position's nine components as its
// depth's brackets times those sums. A position takes part only up to the m beyond which its
// integrand has decayed below the tolerance.

#include <array>
#include <cstdint>

#include "analysis/adaptive/depth_brackets.hpp"
#include "analysis/adaptive/layer_stack.hpp"
#include "analysis/adaptive/layered_system.hpp"
#include "analysis/adaptive/panel_error_estimate.hpp"
#include "analysis/problem/limits.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/response_table.hpp"
#include "analysis/transform/angle_factors.hpp"

namespace korvan::adaptive {

inline constexpr int maxPairs = maxPositions * maxLoadedAreas;

// A load as a plan point sees it. On the load's axis the inverse distance
// and the direction's factors are 0, so that only the load's axial terms
// remain.
struct PlanPair {
  int distanceSlot = 0;
  double inverseDistance = 0.0;
  AngleFactors direction;
};

// Everything about a problem that does not change with m, in units of
// layer 1's thickness.
struct TransformProblem {
  // The five layers of the data file's structures, or, when stack is set,
  // the stack's layers (its storage is the workspace's, solved at each m).
  LayeredStructure structure;
  LayerStack* stack = nullptr;
  // What a stack's solve at m needs: the layers down to the deepest
  // position's layer, and those whose reflections reach its depth
  // (LayerStack::layersNeeded).
  double stackDepth = 0.0;
  int stackLayers = 0;
  double tolerance = 0.0;  // the relative tolerance the problem is integrated to
  PanelErrorEstimate panelError = PanelErrorEstimate::bounding;
  // The bound on the integration's work (adaptive/work_bound.hpp).
  std::int64_t maxWork = 0;
  int positionCount = 0;
  int loadCount = 0;

  std::array<DepthForm, maxPositions> forms{};  // distinct depth forms
  int formCount = 0;
  std::array<int, maxPositions> formOf{};  // position -> form

  std::array<double, maxLoadedAreas> radii{};  // distinct radii
  int radiusCount = 0;
  std::array<int, maxLoadedAreas> radiusOf{};      // load -> radius slot
  std::array<double, maxLoadedAreas> loadScale{};  // pressure * radius

  std::array<double, maxPairs> distances{};  // distinct plan distances
  int distanceCount = 0;
  // The distinct plan points of the positions: the sums over the loads
  // are the same at every depth below one.
  std::array<std::array<PlanPair, maxLoadedAreas>, maxPositions> planPairs{};
  int planCount = 0;
  std::array<int, maxPositions> planOf{};     // position -> plan point
  std::array<int, maxPositions> planFirst{};  // plan point -> its first position

  // A position contributes for m below its end; a form, radius or distance
  // is needed below the largest end of the positions that use it.
  std::array<double, maxPositions> endOf{};
  std::array<double, maxPositions> formEnd{};
  std::array<double, maxPairs> distanceEnd{};
  std::array<double, maxPositions> planEnd{};
  double end = 0.0;  // the largest of them all

  double largestDistance = 0.0;
  double largestRadius = 0.0;
  double smallestDecayDepth = 0.0;
  double deepest = 0.0;  // the largest of the deepest interface and the depths of the positions
};

// The problem's lengths must be normalised; lambda are the interface
// depths of its five layers. The ends follow from each position's decay
// depth and the tolerance.
void prepareTransformProblem(const NormalisedProblem& normalised,
                             const std::array<double, 4>& lambda, double tolerance,
                             TransformProblem& problem);

// The same for the loads and positions of `loading` (its layer fields not
// read) over a prepared stack of two layers or more.
void prepareTransformProblem(const NormalisedProblem& loading, LayerStack& stack, double tolerance,
                             TransformProblem& problem);

// The m beyond which exp(-d m) (1 + d m)^3, an envelope of every bracket
// at decay depth d (at least a quarter of layer 1's thickness), stays
// below a hundredth of the relative tolerance.
double endOfDecay(double decayDepth, double tolerance);

// Stride of one value vector: nine components per position.
inline int componentCountOf(const TransformProblem& problem) {
  return problem.positionCount * responseComponentCount;
}

// Writes the integrands of all positions at m (> 0) into values[0 ..
// 9 * positionCount), position by position in the table's component
// order; a position past its end gets zeros.
void evaluateTransformPoint(const TransformProblem& problem, double m, double* values);

}  // namespace korvan::adaptive
