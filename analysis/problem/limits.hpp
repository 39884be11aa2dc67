#pragma once
// Fixed capacities of a problem: nothing in the analysis is allocated at run
// time, every table has these sizes.

namespace korvan {

inline constexpr int layerCount = 5;
inline constexpr int maxLoadedAreas = 20;
inline constexpr int maxPositions = 50;
inline constexpr int titleLength = 80;

}  // namespace korvan
