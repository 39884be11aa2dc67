#pragma once
// J0 and J1 for many arguments at one m, several side by side in the lanes
// of the chosen kernel path. Each lane runs the scalar routines' series, with
// their recurrences, divisions and stop rule, and is masked once its own
// series has stopped; above the series limit each lane takes the scalar
// routines' asymptotic form. The results are those of besselJ0J1 and
// besselJ1Array, bit for bit, on every path.

#include "analysis/problem/limits.hpp"
#include "analysis/transform/kernel_path.hpp"

namespace korvan {

// At most one argument for every (position, loaded area) pair and one for
// every loaded area.
inline constexpr int maxBesselArgumentsPerPass = maxPositions * maxLoadedAreas + maxLoadedAreas;

// Where the factors go, one entry per argument.
struct BesselFactorOutputs {
  double* j0 = nullptr;                   // J0(m r); not written for a radius
  double* j1 = nullptr;                   // J1(m r), or J1(a m)
  double* offAxisBelowSurface = nullptr;  // J1/(m r) - J0/2, 0 where r is 0; not for a radius
  double* offAxisAtSurface = nullptr;     // J0 - 2 J1/(m r), 0 where r is 0; not for a radius
};

// The first distanceCount of the count arguments are plan distances r: J0
// and J1 of m r as besselJ0J1(m, r) gives them, and the off-axis factors of
// integrand_parts.hpp formed from them. The others are loaded-area radii a:
// J1(a m) as besselJ1Array gives it. Distances and radii share the series;
// they differ in the asymptotic form. count is at most
// maxBesselArgumentsPerPass.
void formBesselFactors(KernelPath path, double m, const double* arguments, int distanceCount,
                       int count, const BesselFactorOutputs& out);

// The same at pointCount values of m at once (pointCount * count at most
// maxBesselArgumentsPerPass): the factors at ms[p] go to the entries
// p * count to p * count + count - 1.
void formBesselFactorsAtPoints(KernelPath path, const double* ms, int pointCount,
                               const double* arguments, int distanceCount, int count,
                               const BesselFactorOutputs& out);

}  // namespace korvan
