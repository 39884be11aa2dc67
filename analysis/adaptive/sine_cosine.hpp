#pragma once

// sin x and cos x together from one argument reduction, as the Bessel
// functions of the adaptive integration need them at every transform point.
// The C library's sin, cos and sincos each reduce the argument anew and
// save and restore the rounding mode around their work; here the reduction
// by pi/2 is done once, in three parts of pi/2 whose products with the
// quadrant count are exact (Cody and Waite), and both kernels are Taylor
// polynomials on [-pi/4, pi/4] carried past double's precision. Above
// reductionLimit the three parts no longer suffice and the library does it.
// No branch depends on the quadrant (bessel_j0_j1_test compares both with
// long double).

#include <cmath>
#include <cstdint>

namespace korvan::adaptive {

struct SineCosine {
  double sin, cos;
};

namespace detail_sine_cosine {

// pi/2 in three parts: the first two of 33 significant bits each, so that
// k times either is exact for k < 2^20, and the rest. pi/2 - part1 is
// part1Tail; it serves the first step's correction.
inline constexpr double twoOverPi = 6.36619772367581382433e-01;
inline constexpr double part1 = 1.57079632673412561417e+00;  // 0x3FF921FB54400000
inline constexpr double part2 = 6.07710050630396597660e-11;  // 0x3DD0B4611A600000
inline constexpr double part2Tail = 2.02226624879595063154e-21;
// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below
// 2^51 to the nearest integer, in the current (nearest) rounding.
inline constexpr double roundingShift = 6755399441055744.0;

// The factors of the reduced sine s and cosine c in sin x and cos x, by
// quadrant.
inline constexpr double sOfSin[4] = {1.0, 0.0, -1.0, 0.0};
inline constexpr double cOfSin[4] = {0.0, 1.0, 0.0, -1.0};
inline constexpr double cOfCos[4] = {1.0, 0.0, -1.0, 0.0};
inline constexpr double sOfCos[4] = {0.0, -1.0, 0.0, 1.0};

// 1 / n! for the kernels, n = 3, 5, ... 17 and n = 4, 6, ... 16: on
// |r| <= pi/4 the first terms left out (r^19 / 19!, r^18 / 18!) are below
// 1e-19 of the results.
constexpr double inverseFactorial(int n) {
  double f = 1.0;
  for (int k = 2; k <= n; ++k) f *= k;
  return 1.0 / f;
}

// p(z) = t[0] z^(n-1) + ... + t[n-1] by Horner's rule, t[0] first.
template <int N>
inline double horner(const double (&t)[N], double z) {
  double p = t[0];
  for (int i = 1; i < N; ++i) p = p * z + t[i];
  return p;
}

// sin r = r - r^3 (1/3! - r^2/5! + ...), cos r = 1 - r^2/2 + r^4 (1/4! - ...).
inline constexpr double sineTerms[] = {
    -inverseFactorial(17), inverseFactorial(15), -inverseFactorial(13), inverseFactorial(11),
    -inverseFactorial(9),  inverseFactorial(7),  -inverseFactorial(5),  inverseFactorial(3)};
inline constexpr double cosineTerms[] = {
    inverseFactorial(16), -inverseFactorial(14), inverseFactorial(12), -inverseFactorial(10),
    inverseFactorial(8),  -inverseFactorial(6),  inverseFactorial(4)};

// sin(r + tail) for |r| <= pi/4 and |tail| far below ulp(r); the tail
// enters as cos(r) tail, about tail.
inline double sineKernel(double r, double tail) {
  const double z = r * r;
  return r - (r * z * horner(sineTerms, z) - tail);
}

// cos(r + tail) for |r| <= pi/4: 1 - r^2 / 2 formed so that its rounding
// error is kept (w + ((1 - w) - h) is 1 - h to a few units of 1e-32).
inline double cosineKernel(double r, double tail) {
  const double z = r * r;
  const double h = 0.5 * z;
  const double w = 1.0 - h;
  return w + (((1.0 - w) - h) + (z * z * horner(cosineTerms, z) - r * tail));
}

}  // namespace detail_sine_cosine

// Up to here the reduction keeps the reduced argument within a few units
// of 1e-16 absolute (the quadrant count below 2^17).
inline constexpr double reductionLimit = 1.0e5;

inline SineCosine sineCosine(double x) {
  using namespace detail_sine_cosine;
  if (!(std::abs(x) <= reductionLimit)) return {std::sin(x), std::cos(x)};
  const double k = (x * twoOverPi + roundingShift) - roundingShift;
  // x - k part1 is exact (Sterbenz); the second part and its tail follow
  // with the rounding error of the subtraction carried along.
  const double r1 = x - k * part1;
  const double w = k * part2;
  const double r2 = r1 - w;
  const double w2 = k * part2Tail - ((r1 - r2) - w);
  const double r = r2 - w2;
  const double tail = (r2 - r) - w2;
  const double s = sineKernel(r, tail);
  const double c = cosineKernel(r, tail);
  // Quadrant q: sin x = s, c, -s, -c and cos x = c, -s, -c, s, taken by
  // factors of 0 and +-1 (exact) rather than by branches, which the
  // arguments' quadrants would defeat.
  const auto q = static_cast<std::uint32_t>(static_cast<std::int64_t>(k)) & 3u;
  return {sOfSin[q] * s + cOfSin[q] * c, cOfCos[q] * c + sOfCos[q] * s};
}

}  // namespace korvan::adaptive
