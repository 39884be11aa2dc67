#pragma once
// The structures the back-calculation's tests fit: a half-space and three
// to five layers
// with every kind of interface, in US customary units, and a deflectometer
// plate with its sensors.

#include <string>
#include <vector>

#include "korvan/problem.hpp"

namespace korvan::testing {

struct TestStructure {
  std::string name;
  LayeredProblem problem;  // layers and interfaces only
};

inline LayeredProblem structureOf(std::vector<Layer> layers, std::vector<Interface> interfaces) {
  LayeredProblem p;
  p.layers = std::move(layers);
  p.interfaces = std::move(interfaces);
  return p;
}

inline std::vector<TestStructure> testStructures() {
  return {
      {"half-space", structureOf({{2.0e4, 0.4, 0.0}}, {})},
      {"three bonded", structureOf({{4.5e5, 0.35, 5.0}, {4.0e4, 0.4, 10.0}, {1.0e4, 0.45, 0.0}},
                                   {Interface::bonded(), Interface::bonded()})},
      {"three frictionless",
       structureOf({{4.5e5, 0.35, 5.0}, {4.0e4, 0.4, 10.0}, {1.0e4, 0.45, 0.0}},
                   {Interface::fullSlip(), Interface::bonded()})},
      {"four partial slip and spring",
       structureOf({{4.0e5, 0.3, 4.0}, {1.0e5, 0.35, 6.0}, {3.0e4, 0.4, 12.0}, {8.0e3, 0.45, 0.0}},
                   {Interface::partialSlip(0.6), Interface::spring(2.0e4), Interface::bonded()})},
      {"five of every kind", structureOf({{6.0e5, 0.3, 4.0},
                                          {2.0e5, 0.35, 4.0},
                                          {5.0e4, 0.35, 8.0},
                                          {2.0e4, 0.4, 16.0},
                                          {7.0e3, 0.45, 0.0}},
                                         {Interface::spring(5.0e4), Interface::fullSlip(),
                                          Interface::partialSlip(0.8), Interface::bonded()})},
  };
}

// A 300 mm plate (5.91 in) and nine sensors out to 72 in.
inline constexpr double plateRadius = 5.91;
inline const std::vector<double> sensorOffsets{0.0, 8.0, 12.0, 18.0, 24.0, 36.0, 48.0, 60.0, 72.0};

}  // namespace korvan::testing
