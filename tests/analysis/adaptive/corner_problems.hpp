#pragma once
// Problems made to find the adaptive integration's slow corners, from a
// fixed generator: 2 to 10 layers with thin (0.5 to 2 in) or thick tops,
// every interface kind (bonded, partial slip, frictionless, shear springs),
// 1 to 20 loads, 1 to 50 positions from the surface and just below it to
// 300 in deep, some of them naming another layer than the one holding
// their depth, and now and then a load thousands of inches away. Half the
// structures are of the data file's five-layer form, so that the fixed
// stepping can analyse them too. The same seed gives the same problems on
// every machine (integer arithmetic only).

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/problem/general_problem.hpp"
#include "tests/analysis/adaptive/seeded_draws.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan::testing {

class CornerGenerator : private SeededDraws {
 public:
  explicit CornerGenerator(std::uint64_t seed)
      : SeededDraws(seed * 6364136223846793005ull + 1442695040888963407ull) {
    raw();
  }

  // Every draw in its own statement: the order of a call's arguments is
  // not fixed, and the problems must not depend on the compiler.
  GeneralProblem next() {
    GeneralProblem g;
    const bool fiveLayerForm = below(2) == 0;
    const int layers = fiveLayerForm ? 5 : 2 + below(9);
    const bool thinTop = below(2) == 0;
    double modulus = pick({150000, 400000, 1000000, 3000000});
    for (int k = 0; k < layers; ++k) {
      LayerModel layer;
      layer.modulus = modulus;
      layer.poissonRatio = pick({.20, .30, .35, .40, .45});
      if (k == 0) {
        layer.thickness = thinTop ? pick({0.5, 1.0, 2.0}) : pick({4.0, 8.0, 14.0});
      } else {
        layer.thickness = pick({3.0, 6.0, 12.0, 24.0});
      }
      g.layers.push_back(layer);
      const double fall = pick({1.0, 2.0, 5.0, 20.0});
      modulus = std::max(modulus / fall, 2000.0);
    }
    for (int k = 0; k + 1 < layers; ++k) g.interfaces.push_back(interfaceAt(k, fiveLayerForm));
    if (fiveLayerForm && below(4) == 0) {
      // The data file's full slip: interfaces 1 and 2 together.
      g.interfaces[0] = {ContactKind::fullSlip, 0.0};
      g.interfaces[1] = {ContactKind::fullSlip, 0.0};
      g.interfaces[2] = {ContactKind::bonded, 1.0};
    }
    if (fiveLayerForm) g.interfaces[3] = {ContactKind::bonded, 1.0};

    Problem& p = g.loading;
    const int loads = loadCount();
    const double load = pick({4500, 9000, 25000});
    const double radius = pick({3.0, 5.35, 8.0, 12.0});
    const bool farLoad = below(8) == 0;
    for (int j = 0; j < loads; ++j) {
      double x = 6.0 * below(11);
      const double y = 7.0 * below(6);
      if (farLoad && j == loads - 1) x = pick({2000.0, 6000.0, 20000.0});
      addLoad(p, load, radius, x, y);
    }
    const int positions = positionCount();
    const bool shallowRow = below(4) == 0;
    for (int i = 0; i < positions; ++i) {
      const double x = pick({0.0, 3.0, 10.0, 24.0, 60.0, 150.0});
      const double y = pick({0.0, 2.0, 14.0, 40.0});
      const double z = shallowRow ? pick({0.0, 0.05, 0.2, 0.5}) : depthIn(g);
      int layer = layerHolding(g, z);
      // Now and then a position names another layer than its depth's:
      // its values are then of that layer's material carried on.
      if (z > 0.0 && below(10) == 0) layer = 1 + below(layers);
      addPosition(p, layer, x, y, z);
    }
    return g;
  }

 private:
  // The five-layer form has bonded or partially slipping interfaces (the
  // data file's slip above 0); the others any kind.
  InterfaceModel interfaceAt(int k, bool fiveLayerForm) {
    const int kind = below(fiveLayerForm ? 2 : 4);
    if (kind == 0 || (fiveLayerForm && k == 3)) return {ContactKind::bonded, 1.0};
    if (kind == 1) return {ContactKind::partialSlip, pick({0.5, 1.5, 3.0, 10.0, 100.0})};
    if (kind == 2) return {ContactKind::fullSlip, 0.0};
    return {ContactKind::spring, pick({10.0, 1000.0, 100000.0})};
  }

  // Few, some or many loads: 1, 2 to 4, 5 to 13 (the gear sizes), 14 to 20.
  int loadCount() {
    switch (below(4)) {
      case 0:
        return 1;
      case 1:
        return 2 + below(3);
      case 2:
        return 5 + below(9);
      default:
        return 14 + below(7);
    }
  }

  int positionCount() {
    switch (below(3)) {
      case 0:
        return 1 + below(8);
      case 1:
        return 9 + below(16);
      default:
        return 25 + below(26);
    }
  }

  // The surface, just below it, a layer's top, middle or bottom, or deep.
  double depthIn(const GeneralProblem& g) {
    const int layers = static_cast<int>(g.layers.size());
    switch (below(4)) {
      case 0:
        return pick({0.0, 0.05, 0.3});
      case 1:
        return pick({100.0, 200.0, 300.0});
      default: {
        const int layer = 1 + below(layers - 1);
        double top = 0.0;
        for (int k = 0; k + 1 < layer; ++k) top += g.layers[k].thickness;
        return top + g.layers[layer - 1].thickness * pick({0.0, 0.5, 1.0});
      }
    }
  }

  // The layer that holds depth z (the upper one on an interface).
  static int layerHolding(const GeneralProblem& g, double z) {
    double bottom = 0.0;
    for (std::size_t k = 0; k + 1 < g.layers.size(); ++k) {
      bottom += g.layers[k].thickness;
      if (z <= bottom) return static_cast<int>(k) + 1;
    }
    return static_cast<int>(g.layers.size());
  }
};

}  // namespace korvan::testing
