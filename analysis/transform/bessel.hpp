#pragma once
// Bessel functions of the first kind, orders 0 and 1, as the transform
// integrands use them.

#include <array>
#include <cstdint>

#include "analysis/problem/limits.hpp"

namespace korvan {

struct BesselPair {
  double j0 = 1.0;
  double j1 = 0.0;
};

// J0(m*r) and J1(m*r); exactly (1, 0) when r is 0.
BesselPair besselJ0J1(double m, double r);

// out[j] = J1(radii[j] * m) for j < count; nothing is written when count < 1.
void besselJ1Array(std::int32_t count, double m, const std::array<double, maxLoadedAreas>& radii,
                   std::array<double, maxLoadedAreas>& out);

}  // namespace korvan
