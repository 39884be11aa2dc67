#pragma once
// The bound on the transform integration's work, in what a transform point
// costs rather than in panels alone: a point of a problem with 20 loads and
// 50 positions costs some hundred times one of a single load and position,
// and a bound of 2048 panels let such a problem run for a second. The bound
// is in units of work, not of time, so that where it is reached (and so the
// values) does not depend on the machine; its size is chosen so that a
// problem that uses it all stays well within 50 ms on one core
// (docs/adaptive-integration.md gives the measurement).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "analysis/adaptive/kronrod_rule.hpp"
#include "analysis/adaptive/transform_points.hpp"

namespace korvan::adaptive {

// The work of one transform point, in units of one load's sum at one
// position (some 8 ns): the sums over the pairs, what each position and
// each load adds besides (the brackets of its depth, the Bessel functions
// of its distances and its radius), and the layered solve, a stack's
// growing with its layers up to twelve. The weights were fitted to the
// times of the generated corner problems (bench/corner_times). The solve
// of a deeper stack is not counted further: a structure of hundreds of
// layers takes the panels that twelve would, and its time grows with its
// layers as before.
inline std::int64_t workOfTransformPoint(const TransformProblem& problem) {
  const std::int64_t pairs = std::int64_t{problem.positionCount} * problem.loadCount;
  const std::int64_t solve =
      problem.stack != nullptr ? 40 + 8 * std::min(problem.stackLayers, 12) : 80;
  return pairs + 2 * problem.positionCount + 4 * problem.loadCount + solve;
}

// The bound on the work at a tolerance: at 1e-6 and looser, some 1100
// panels of a single load and position, 400 of one load and 50 positions,
// 75 of 20 loads and 50 positions (the gear of bench/bench_accurate needs
// 43); tighter tolerances, which a user asks for knowing that they cost,
// get more in proportion (from 1e-8 on, the bound on the panels alone
// holds).
inline std::int64_t transformWorkBoundAt(double tolerance) {
  constexpr double atOneInAMillion = 2.0e6;
  constexpr double largest = 1.0e12;
  return static_cast<std::int64_t>(
      std::min(largest, atOneInAMillion * std::max(1.0, 1.0e-6 / tolerance)));
}

// The panels that the problem's bound on the work (maxWork) leaves it, at
// most maxPanels and at least 2.
inline int panelsWithinWork(const TransformProblem& problem, int maxPanels) {
  const std::int64_t panelWork = kronrodPoints * workOfTransformPoint(problem);
  const std::int64_t panels = problem.maxWork / std::max<std::int64_t>(panelWork, 1);
  return static_cast<int>(std::clamp<std::int64_t>(panels, 2, std::max(maxPanels, 2)));
}

}  // namespace korvan::adaptive
