#pragma once
// Where a position lies in plan relative to a load centre.

#include <cmath>

namespace korvan {

struct PlanOffset {
  double distance = 0.0;
  double angle = 0.0;  // from +x, in (-pi, pi]; 0 at the centre itself
};

inline PlanOffset planOffset(double loadX, double loadY, double positionX, double positionY) {
  const double dx = loadX - positionX;
  const double dy = loadY - positionY;
  const double distance = std::sqrt(dx * dx + dy * dy);
  if (loadX == positionX && loadY == positionY) return {distance, 0.0};
  return {distance, std::atan2(positionY - loadY, positionX - loadX)};
}

}  // namespace korvan
