#pragma once
// The fixed capacities of the generator's working data. Nothing is stored
// beyond them; counts outside them are refused where they are typed or read.

#include <cstddef>

namespace korvan::prep {

inline constexpr int layerCount = 5;
inline constexpr int interfaceCount = 3;  // interfaces under layers 1 to 3 carry a slip value
inline constexpr int maxLoadedAreas = 20;
inline constexpr int maxPositions = 50;
inline constexpr int maxAircraft = 30;
inline constexpr int maxOffsetPoints = 6;
inline constexpr int depthsPerOffsetPoint = 8;
inline constexpr std::size_t titleLength = 72;
inline constexpr std::size_t aircraftNameLength = 20;

static_assert(maxOffsetPoints * depthsPerOffsetPoint <= maxPositions);

}  // namespace korvan::prep
