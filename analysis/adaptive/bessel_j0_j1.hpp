#pragma once

// J0 and J1 at one argument, as the adaptive integration needs them at every
// transform point, with one sine and one cosine for both orders
// (sine_cosine.hpp). Up to largeBesselArgument they are Boost.Math's
// rational approximations (bessel_rationals.hpp; from 8 on, its modulus and
// phase of each order), above it the Hankel asymptotic expansion. Boost's
// own functions take a sine and a cosine for each order from the C library,
// four calls at one argument, and its form for large arguments takes some
// ten times as long (docs/building.md measures them); bessel_j0_j1_test
// holds both orders to long double over a dense table.

#include <boost/math/constants/constants.hpp>
#include <cmath>
#include <numbers>

#include "analysis/adaptive/bessel_rationals.hpp"
#include "analysis/adaptive/sine_cosine.hpp"

namespace korvan::adaptive {

struct BesselJ0J1 {
  double j0, j1;
};

// Below Boost's own switch to its asymptotic form (about 90.5 for orders 0
// and 1), where its rational approximations are fast.
inline constexpr double largeBesselArgument = 90.0;

namespace detail_bessel {

// The expansion's coefficients for order n (mu = 4 n^2): the term k is
// c_k / z^k at z = 8 x, c_k = prod_{j<=k} (mu - (2j - 1)^2) / k!, and
//   P = 1 - c_2 y + c_4 y^2 - ...,  Q = (c_1 - c_3 y + c_5 y^2 - ...) / z,  y = 1 / z^2.
// Above largeBesselArgument the term 10 is below 1e-17: five of each.
struct HankelCoefficients {
  double p[6], q[5];
};
constexpr HankelCoefficients hankelCoefficients(double mu) {
  HankelCoefficients h{};
  double c = 1.0;
  h.p[0] = 1.0;
  for (int k = 1; k <= 10; ++k) {
    const double odd = 2.0 * k - 1.0;
    c *= (mu - odd * odd) / k;
    const double sign = (k + 1) / 2 % 2 == 1 ? 1.0 : -1.0;  // k = 1, 2: +, -; 3, 4: -, +; ...
    if (k % 2 == 1) {
      h.q[k / 2] = sign * c;
    } else {
      h.p[k / 2] = -sign * c;
    }
  }
  return h;
}
inline constexpr HankelCoefficients order0 = hankelCoefficients(0.0);
inline constexpr HankelCoefficients order1 = hankelCoefficients(4.0);

// sqrt(pi x / 2) J_n(x) = P cos chi - Q sin chi, chi = x - (2n + 1) pi / 4,
// written with s = sin x and c = cos x, times sqrt(2).
inline double hankelSum(const HankelCoefficients& h, double z, double y, double cosChi,
                        double sinChi) {
  double p = h.p[5];
  for (int i = 4; i >= 0; --i) p = p * y + h.p[i];
  double q = h.q[4];
  for (int i = 3; i >= 0; --i) q = q * y + h.q[i];
  return p * cosChi - q / z * sinChi;
}

// What both orders' expansions take of the argument a = |x| > 90.
struct HankelArgument {
  double amplitude, z, y, s, c;
};
inline HankelArgument hankelArgument(double a) {
  const double z = 8.0 * a;
  const SineCosine sc = sineCosine(a);
  return {1.0 / std::sqrt(std::numbers::pi * a), z, 1.0 / (z * z), sc.sin, sc.cos};
}
// sqrt(2) cos chi1 = s - c, sqrt(2) sin chi1 = -(s + c).
inline double hankelJ1(const HankelArgument& h) {
  return h.amplitude * hankelSum(order1, h.z, h.y, h.s - h.c, -(h.s + h.c));
}

inline BesselJ0J1 middleJ0J1(double a) {
  const double y = 8.0 / a;
  const double y2 = y * y;
  const SineCosine sc = sineCosine(a);
  const double s = sc.sin, c = sc.cos;
  const double rc0 = middleJ0.rc(y2), rs0 = middleJ0.rs(y2);
  const double rc1 = middleJ1.rc(y2), rs1 = middleJ1.rs(y2);
  const double factor0 = boost::math::constants::one_div_root_pi<double>() / std::sqrt(a);
  const double factor1 = 1.0 / (std::sqrt(a) * boost::math::constants::root_pi<double>());
  return {factor0 * (rc0 * (c + s) - y * rs0 * (s - c)),
          factor1 * (rc1 * (s - c) + y * rs1 * (s + c))};
}

// Below 8: Boost.Math's rational approximations of each order.
inline constexpr double smallBesselArgument = 8.0;

}  // namespace detail_bessel

inline BesselJ0J1 besselJ0J1(double x) {
  const double a = std::abs(x);
  BesselJ0J1 j;
  if (!(a > detail_bessel::smallBesselArgument)) {
    j = {detail_bessel::smallArgumentJ0(a), detail_bessel::smallArgumentJ1(a)};
  } else if (!(a > largeBesselArgument)) {
    j = detail_bessel::middleJ0J1(a);
  } else {
    // sqrt(2 / (pi x)) with the 1 / sqrt(2) of the sums:
    // sqrt(2) cos chi0 = c + s, sqrt(2) sin chi0 = s - c.
    const detail_bessel::HankelArgument h = detail_bessel::hankelArgument(a);
    j = {h.amplitude *
             detail_bessel::hankelSum(detail_bessel::order0, h.z, h.y, h.c + h.s, h.s - h.c),
         detail_bessel::hankelJ1(h)};
  }
  // J0 is even and J1 odd.
  return {j.j0, x < 0.0 ? -j.j1 : j.j1};
}

// J1 alone (of the loads' radii), as besselJ0J1 gives it.
inline double besselJ1(double x) {
  const double a = std::abs(x);
  double j1;
  if (!(a > detail_bessel::smallBesselArgument)) {
    j1 = detail_bessel::smallArgumentJ1(a);
  } else if (!(a > largeBesselArgument)) {
    j1 = detail_bessel::middleJ0J1(a).j1;
  } else {
    j1 = detail_bessel::hankelJ1(detail_bessel::hankelArgument(a));
  }
  return x < 0.0 ? -j1 : j1;
}

}  // namespace korvan::adaptive
