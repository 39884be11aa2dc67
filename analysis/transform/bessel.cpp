/*
 * Evaluates J0 and J1 according to the size of the argument. Up to besselSeriesLimit the ascending
 * series is summed term by term through continueSeries; above it a cosine or sine of decaying
 * amplitude takes over. Distances and loaded-area radii share the series but round differently in
 * the large-argument form, so the two routes are not interchangeable bit for bit.
 */
#include "analysis/transform/bessel.hpp"

#include <cmath>

#include "analysis/transform/bessel_series.hpp"
#include "analysis/transform/transform_constants.hpp"

namespace korvan {

SeriesSum besselJ0Series(double x) {
  const double h = x / 2.0;
  // t(k) = -t(k-1) (h/k)^2
  return continueSeries({1.0, 0}, 1.0, 0.0,
                        [h](double term, double k) { return -term * (h / k) * (h / k); });
}

SeriesSum besselJ1Series(double x) {
  const double h = x / 2.0;
  // t(k) = -t(k-1) h^2 / (k (k+1))
  SeriesSum sum = continueSeries(
      {1.0, 0}, 1.0, 0.0, [h](double term, double k) { return -(term / k) * h * h / (k + 1.0); });
  sum.value = x * sum.value / 2.0;
  return sum;
}

BesselPair besselJ0J1(double m, double r) {
  if (r == 0.0) return {1.0, 0.0};
  const double x = m * r;
  if (x > besselSeriesLimit) {
    // Leading term of the large-argument expansion only.
    const double amplitude = std::sqrt(1.0 / (x / 2.0) / literalPi);
    // The float literal differs slightly from literalPi / 4.0 in besselJ1OfRadius. besselLanes
    // repeats it, so both must change together to keep the paths identical.
    const double phase = x - 0.785398f;
    const double j0 = std::cos(phase) * amplitude;
    const double j1 = std::sin(phase) * amplitude;
    return {j0, j1};
  }
  return {besselJ0Series(x).value, besselJ1Series(x).value};
}

double besselJ1OfRadius(double m, double radius) {
  const double x = radius * m;
  if (x > besselSeriesLimit)
    return std::sin(x - literalPi / 4.0) * std::sqrt((2.0 / literalPi) / x);
  return besselJ1Series(x).value;
}

void besselJ1Array(std::int32_t count, double m, const std::array<double, maxLoadedAreas>& radii,
                   std::array<double, maxLoadedAreas>& out) {
  const std::int32_t n = count < maxLoadedAreas ? count : maxLoadedAreas;
  for (std::int32_t j = 0; j < n; ++j) out[j] = besselJ1OfRadius(m, radii[j]);
}

}  // namespace korvan
