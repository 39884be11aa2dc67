#pragma once
// The ascending series of J0 and J1 that the Bessel routines use up to the
// argument 16, with the number of terms each needed.

#include "analysis/transform/power_series.hpp"

namespace korvan {

// Largest argument that takes the series; above it the leading term of the
// large-argument expansion is used.
inline constexpr double besselSeriesLimit = 16.0;

// J0(x) = sum over k of (-1)^k (x/2)^(2k) / (k!)^2.
SeriesSum besselJ0Series(double x);

// J1(x) = (x/2) * sum over k of (-1)^k (x/2)^(2k) / (k! (k+1)!).
SeriesSum besselJ1Series(double x);

// J1(radius * m) as besselJ1Array forms it for one loaded area.
double besselJ1OfRadius(double m, double radius);

}  // namespace korvan
