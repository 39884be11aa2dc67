#pragma once
// The structures and gears of the design tests.

#include <vector>

#include "korvan/korvan.hpp"

namespace korvan::design::testing {

// Four inches of asphalt on a granular base and subbase over the subgrade.
inline PavementProblem structure(double asphaltThickness = 4.0) {
  PavementProblem problem;
  problem.layers = {{{500000, .35, asphaltThickness},
                     {50000, .40, 12},
                     {20000, .45, 10},
                     {15000, .45, 20},
                     {10000, .45, 0}}};
  return problem;
}

inline LoadedArea wheel(double x, double y, double load = 9000, double radius = 5.35) {
  return LoadedArea::withLoad(load, radius, x, y);
}

struct Gear {
  const char* name;
  std::vector<LoadedArea> wheels;
};

inline std::vector<Gear> gears() {
  return {
      {"single", {wheel(0, 0)}},
      {"dual", {wheel(0, 0), wheel(13.5, 0)}},
      {"tandem", {wheel(0, 0), wheel(13.5, 0), wheel(0, 50), wheel(13.5, 50)}},
      {"six_wheel",
       {wheel(0, 0, 40000, 8), wheel(54, 0, 40000, 8), wheel(0, 57, 40000, 8),
        wheel(54, 57, 40000, 8), wheel(0, 114, 40000, 8), wheel(54, 114, 40000, 8)}},
      // Wheels of two radii, one given by its pressure, not in line.
      {"mixed",
       {wheel(0, 0), LoadedArea::withPressure(80, 4.5, 12, 2), wheel(3, 40, 6000),
        wheel(15, 38, 12000, 6)}},
  };
}

inline PavementProblem loaded(const std::vector<LoadedArea>& wheels, double thickness = 4.0) {
  PavementProblem problem = structure(thickness);
  problem.loadedAreas = wheels;
  return problem;
}

}  // namespace korvan::design::testing
