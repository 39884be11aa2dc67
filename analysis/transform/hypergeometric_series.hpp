#pragma once
// The Gauss hypergeometric series 2F1(alpha, 1/2; c; x) with the number of
// terms it needed; hypergeometricHalf gives its value.

#include "analysis/transform/power_series.hpp"

namespace korvan {

// 2F1(alpha, 1/2; c; x) = sum over n of (alpha)_n (1/2)_n / ((c)_n n!) x^n,
// for |x| < 1; the first two terms are always added.
SeriesSum hypergeometricHalfSeries(double alpha, double c, double x);

}  // namespace korvan
