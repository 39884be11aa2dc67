#pragma once
// General structures for the accurate analysis's tests: layers and
// interfaces given as lists, loads and positions as for five layers.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "analysis/problem/general_problem.hpp"
#include "tests/analysis/adaptive/adaptive_test_support.hpp"

namespace korvan::testing {

inline constexpr InterfaceModel bondedInterface{ContactKind::bonded, 1.0};
inline constexpr InterfaceModel frictionless{ContactKind::fullSlip, 0.0};
inline InterfaceModel springInterface(double stiffness) {
  return {ContactKind::spring, stiffness};
}
inline InterfaceModel slipInterface(double value) {
  return {ContactKind::partialSlip, value};
}

// Layers (the last one's thickness not read) and interfaces, no loads and
// no positions; every interface bonded when none are given.
inline GeneralProblem stackOf(std::vector<LayerModel> layers,
                              std::vector<InterfaceModel> interfaces = {}) {
  GeneralProblem problem;
  if (interfaces.empty()) interfaces.assign(layers.size() - 1, bondedInterface);
  problem.layers = std::move(layers);
  problem.interfaces = std::move(interfaces);
  return problem;
}

// The layer that depth z lies in (the upper one on an interface).
inline int layerOfDepth(const GeneralProblem& problem, double z) {
  double bottom = 0.0;
  for (std::size_t k = 0; k + 1 < problem.layers.size(); ++k) {
    bottom += problem.layers[k].thickness;
    if (z <= bottom) return static_cast<int>(k) + 1;
  }
  return static_cast<int>(problem.layers.size());
}

// A position at x, y, z in the layer that holds z.
inline void addPositionAt(GeneralProblem& problem, double x, double y, double z) {
  addPosition(problem.loading, layerOfDepth(problem, z), x, y, z);
}

inline AdaptiveResults analyseStack(const GeneralProblem& problem, double tolerance = 1.0e-6) {
  return accurateResultsOf(problem, tolerance, analyseGeneralAdaptively);
}

// The largest relativeDifference over the positions of two results.
inline double largestDifference(const AdaptiveResults& value, const AdaptiveResults& reference,
                                int positionCount) {
  double worst = 0.0;
  for (int i = 0; i < positionCount; ++i) {
    worst = std::max(
        worst, relativeDifference(componentsOf(value.rows[i]), componentsOf(reference.rows[i])));
  }
  return worst;
}

}  // namespace korvan::testing
