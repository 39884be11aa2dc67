#pragma once
// Problems the adaptive integration was not tuned to, made by a fixed
// generator: 1 to 12 loads spread over up to 60 in, positions near and
// up to some 300 in from them, from the surface to deep in layer 5, each
// interface bonded, partially slipping or in full slip. The same seed
// gives the same problems on every machine (integer arithmetic only).

#include <array>
#include <cstdint>

#include "analysis/problem/problem.hpp"
#include "tests/analysis/adaptive/seeded_draws.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan::testing {

class ProblemGenerator : private SeededDraws {
 public:
  explicit ProblemGenerator(std::uint64_t seed)
      : SeededDraws(seed * 2862933555777941757ull + 3037000493ull) {}

  // Every draw in its own statement: the order of a call's arguments is
  // not fixed, and the problems must not depend on the compiler.
  Problem next() {
    std::array<double, 5> E{}, nu{};
    E[0] = pick({200000, 500000, 1000000, 2000000});
    E[1] = pick({20000, 50000, 100000});
    E[2] = pick({10000, 20000, 40000});
    E[3] = pick({5000, 10000, 20000});
    E[4] = pick({3000, 8000, 15000});
    nu[0] = pick({.25, .35, .40});
    nu[1] = pick({.30, .35, .40});
    nu[2] = pick({.35, .40, .45});
    nu[3] = pick({.40, .45});
    nu[4] = pick({.40, .45, .49});
    Problem p = layeredProblem(E, nu);
    p.thickness[0] = pick({1.0, 2.0, 4.0, 8.0});
    p.thickness[1] = pick({6.0, 12.0, 20.0});
    p.thickness[2] = pick({6.0, 10.0, 16.0});
    p.thickness[3] = pick({12.0, 20.0, 40.0});
    // Bonded, partial slip at interface 1 or 2, or full slip.
    switch (below(4)) {
      case 0:
        p.slip = {1.0, 1.0, 1.0};
        break;
      case 1:
        p.slip[0] = pick({1.5, 3.0, 10.0, 100.0});
        p.slip[1] = 1.0;
        p.slip[2] = pick({1.0, 5.0});
        break;
      case 2:
        p.slip = {1.0, pick({2.0, 8.0, 50.0}), 1.0};
        break;
      default:
        p.slip = {0.0, 0.0, 1.0};
        break;
    }
    const int loads = 1 + below(12);
    const double load = pick({4500, 9000, 25000});
    const double radius = pick({3.0, 5.35, 8.0, 12.0});
    for (int j = 0; j < loads; ++j) {
      const double x = 5.0 * below(13);
      const double y = 5.0 * below(7);
      addLoad(p, load, radius, x, y);
    }
    const int positions = 4 + below(9);
    for (int i = 0; i < positions; ++i) {
      const double x = pick({0.0, 3.0, 10.0, 30.0, 60.0, 120.0, 200.0, 290.0});
      const double y = pick({0.0, 2.0, 17.0, 45.0});
      const int layer = 1 + below(5);
      double top = 0.0;
      for (int k = 0; k + 1 < layer; ++k) top += p.thickness[k];
      const double thick = layer < 5 ? p.thickness[layer - 1] : pick({10.0, 60.0, 200.0});
      // The top, the bottom or inside of the layer.
      const double z = top + thick * pick({0.0, 0.5, 1.0});
      addPosition(p, z == 0.0 ? 1 : layer, x, y, z);
    }
    return p;
  }
};

}  // namespace korvan::testing
