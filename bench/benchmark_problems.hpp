#pragma once
// The problems the benchmarks share: the two-layer check example, a
// four-wheel gear with 48 positions and 20 loaded areas with 50 positions,
// on one five-layer structure; two wheels on structures of any number of
// layers. They are built with the helpers of the
// driver's tests.

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/problem.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan::bench {

using testing::addLoad;
using testing::addPosition;

// Five layers (4, 12, 10, 20 in over the semi-infinite layer), all
// interfaces bonded; no loads, no positions.
inline Problem checkStructure() {
  return testing::layeredProblem({500000, 50000, 20000, 15000, 10000}, {.35, .40, .45, .45, .45});
}

// The example: one load, two positions.
inline Problem twoLayerCheck() {
  Problem p = checkStructure();
  addLoad(p, 9000, 5.35, 0, 0);
  addPosition(p, 1, 0, 0, 0);
  addPosition(p, 2, 0, 0, 4);
  return p;
}

// Where one wheel's positions lie: a layer and a depth.
struct PositionDepth {
  int layer = 1;
  double z = 0.0;
};

// One wheel of 9000 lb on 5.35 in and 16 positions: four offsets from its
// centre along x at each of four depths.
inline Problem oneWheelSixteenPositions(const std::array<double, 4>& offsets,
                                        const std::array<PositionDepth, 4>& depths) {
  Problem p = checkStructure();
  addLoad(p, 9000, 5.35, 0, 0);
  for (const PositionDepth& d : depths) {
    for (const double x : offsets) addPosition(p, d.layer, x, 0.0, d.z);
  }
  return p;
}

// A dual-tandem gear: four wheels, 12 plan points between and under them at
// four depths (surface, bottom of layer 1, inside layers 2 and 3).
inline Problem fourWheelGear() {
  Problem p = checkStructure();
  for (const double x : {0.0, 27.0}) {
    for (const double y : {0.0, 55.0}) addLoad(p, 45000, 8.0, x, y);
  }
  const double planX[] = {0.0, 13.5, 27.0};
  const double planY[] = {0.0, 13.75, 27.5, 41.25};
  const struct {
    int layer;
    double z;
  } depths[] = {{1, 0.0}, {1, 4.0}, {2, 10.0}, {3, 20.0}};
  for (const auto& d : depths) {
    for (const double x : planX) {
      for (const double y : planY) addPosition(p, d.layer, x, y, d.z);
    }
  }
  return p;
}

// 20 wheels on a 4 x 5 grid 30 in apart, 50 positions over the grid in
// layers 1 to 4; the widest pair spans far more than 2.5 top-layer
// thicknesses.
inline Problem twentyByFifty() {
  Problem p = checkStructure();
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 5; ++column) addLoad(p, 20000, 6.0, 30.0 * column, 30.0 * row);
  }
  const struct {
    int layer;
    double z;
  } depths[] = {{1, 0.0}, {1, 2.0}, {2, 8.0}, {3, 20.0}, {4, 35.0}};
  for (int k = 0; k < 50; ++k) {
    const auto& d = depths[k % 5];
    addPosition(p, d.layer, 12.0 * (k % 10), 9.0 * (k / 10), d.z);
  }
  return p;
}

// Two wheels of 9000 lb on 5.35 in, 13.5 in apart, and 16 positions (the
// surface, the bottom of the asphalt, 12 and 30 in deep; under a wheel, at
// its rim, between the wheels and 24 in out) on a structure of `layers`
// layers: one is a half-space of 30000 psi; more are 4 in of asphalt over
// the 46 in down to the subgrade in layers - 2 equal layers, whose moduli
// fall geometrically from 60000 to 12000 psi, and the subgrade of 8000
// psi. Every interface bonded.
inline GeneralProblem gradedStructureUnderTwoWheels(long layers) {
  const int n = static_cast<int>(layers);
  GeneralProblem g;
  constexpr double asphalt = 4.0, graded = 46.0;
  const int sublayers = std::max(n - 2, 0);
  if (n == 1) {
    g.layers.push_back({30000.0, 0.40, 0.0});
  } else {
    g.layers.push_back({500000.0, 0.35, asphalt});
    for (int k = 0; k < sublayers; ++k) {
      const double f = sublayers == 1 ? 0.0 : static_cast<double>(k) / (sublayers - 1);
      g.layers.push_back({60000.0 * std::pow(0.2, f), 0.40, graded / sublayers});
    }
    g.layers.push_back({8000.0, 0.45, 0.0});
  }
  g.interfaces.assign(g.layers.size() - 1, InterfaceModel{});
  const auto layerAt = [&](double z) {
    if (n == 1 || z <= asphalt) return 1;
    if (sublayers == 0 || z >= asphalt + graded) return n;
    return 2 + std::min(sublayers - 1,
                        static_cast<int>(std::ceil((z - asphalt) / (graded / sublayers))) - 1);
  };
  Problem& p = g.loading;
  addLoad(p, 9000, 5.35, 0, 0);
  addLoad(p, 9000, 5.35, 13.5, 0);
  for (const double z : {0.0, 4.0, 12.0, 30.0}) {
    for (const double x : {0.0, 5.35, 6.75, 24.0}) addPosition(p, layerAt(z), x, 0.0, z);
  }
  return g;
}

}  // namespace korvan::bench
