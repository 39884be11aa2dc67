#pragma once
// The one analysis case in memory: what the problem data file gives and the
// pressures derived on reading. The analysis reads it and returns its
// results apart.
// Arrays are 0-based: modulus[0] is layer 1, load[0] is loaded area 1.

#include <array>
#include <cstdint>
#include <string>

#include "analysis/problem/limits.hpp"

namespace korvan {

struct Problem {
  std::string title = std::string(titleLength, ' ');  // blank-padded to 80

  std::array<double, layerCount> modulus{};        // psi, layers 1 (top) to 5
  std::array<double, layerCount> poissonRatio{};   // layers 1 to 5
  std::array<double, layerCount - 1> thickness{};  // in, layers 1 to 4
  std::array<double, 3> slip{};                    // interfaces 1 to 3

  std::int32_t loadedAreaCount = 0;
  std::array<double, maxLoadedAreas> load{};      // lb
  std::array<double, maxLoadedAreas> radius{};    // in
  std::array<double, maxLoadedAreas> x{};         // in, centre of the circle
  std::array<double, maxLoadedAreas> y{};         // in
  std::array<double, maxLoadedAreas> pressure{};  // psi, load / (radius * radius * pi)

  std::int32_t positionCount = 0;
  std::array<std::int32_t, maxPositions> positionLayer{};  // 1 to 5
  std::array<double, maxPositions> positionX{};            // in
  std::array<double, maxPositions> positionY{};            // in
  std::array<double, maxPositions> positionZ{};            // in, depth below the surface
};

}  // namespace korvan
