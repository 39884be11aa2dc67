#pragma once
// J0 and J1 for many arguments at one m, several side by side in the lanes
// of the chosen kernel path. Each lane runs the scalar routines' series, with
// their recurrences, divisions and stop rule, and is masked once its own
// series has stopped; above the series limit each lane takes the scalar
// routines' asymptotic form. The results are those of besselJ0J1 and
// besselJ1Array, bit for bit, on every path.

#include "analysis/transform/kernel_path.hpp"

namespace korvan {

// Where the factors of count distances go.
struct DistanceFactorOutputs {
  double* j0 = nullptr;                   // J0(m r)
  double* j1 = nullptr;                   // J1(m r)
  double* offAxisBelowSurface = nullptr;  // J1/(m r) - J0/2, 0 where r is 0
  double* offAxisAtSurface = nullptr;     // J0 - 2 J1/(m r), 0 where r is 0
};

// For k < count: J0 and J1 of m * r[k] as besselJ0J1(m, r[k]) gives them,
// and the off-axis factors of integrand_parts.hpp formed from them.
void formDistanceFactors(KernelPath path, double m, const double* r, int count,
                         const DistanceFactorOutputs& out);

// For k < count: out[k] = J1(radii[k] * m) as besselJ1Array forms it.
void formRadiusBesselJ1(KernelPath path, double m, const double* radii, int count, double* out);

}  // namespace korvan
