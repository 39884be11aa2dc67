#include "analysis/transform/half_space.hpp"
#include "analysis/transform/hypergeometric_series.hpp"

namespace korvan {

SeriesSum hypergeometricHalfSeries(double alpha, double c, double x) {
  const double first = alpha * x * 0.5 / c;
  // t(n) = t(n-1) (alpha + n - 1)(n - 1/2) x / ((c + n - 1) n)
  return continueSeries({1.0 + first, 1}, first, 1.0, [alpha, c, x](double term, double n) {
    return term * (alpha + n - 1.0) * (n - 0.5) * x / ((c + n - 1.0) * n);
  });
}

double hypergeometricHalf(double alpha, double c, double x) {
  return hypergeometricHalfSeries(alpha, c, x).value;
}

}  // namespace korvan
