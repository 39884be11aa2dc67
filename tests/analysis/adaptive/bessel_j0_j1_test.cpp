#include "analysis/adaptive/bessel_j0_j1.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/special_functions/bessel.hpp>
#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/adaptive/sine_cosine.hpp"

namespace korvan::adaptive {
namespace {

// Boost.Math's default policy computes J0 and J1 in long double: a reference
// some three digits better than double.
long double referenceJ(int n, double x) {
  return boost::math::cyl_bessel_j(n, static_cast<long double>(x));
}

// The error in units of double's epsilon times the amplitude
// sqrt(2 / (pi |x|)) of the oscillation (at most 1 below the switch).
double errorInAmplitudeUnits(double value, long double reference, double x) {
  const double amplitude = std::min(1.0, std::sqrt(2.0 / (std::numbers::pi * std::abs(x))));
  return static_cast<double>(std::abs(value - reference)) /
         (amplitude * std::numeric_limits<double>::epsilon());
}

TEST(BesselJ0J1, AgreesWithLongDoubleOnBothSidesOfTheSwitchAndFarOut) {
  double worst = 0.0, worstAt = 0.0;
  for (double x : {0.0, 1e-300, 1e-8, 0.5, 2.404825557695773, 3.8317059702075125, 20.0, 89.99, 90.0,
                   90.01, 91.0, 200.0, 1e3, 1e4, 1e5, 1e6}) {
    for (double sign : {1.0, -1.0}) {
      const double at = sign * x;
      const BesselJ0J1 j = besselJ0J1(at);
      for (const auto& [n, value] : {std::pair{0, j.j0}, std::pair{1, j.j1}}) {
        const double error = errorInAmplitudeUnits(value, referenceJ(n, at), at);
        if (error > worst) worst = error, worstAt = at;
      }
    }
  }
  // A dense sweep above the switch, where the expansion is the project's own.
  for (double x = 90.0; x < 3000.0; x += 0.7071067811865476) {
    const BesselJ0J1 j = besselJ0J1(x);
    for (const auto& [n, value] : {std::pair{0, j.j0}, std::pair{1, j.j1}}) {
      const double error = errorInAmplitudeUnits(value, referenceJ(n, x), x);
      if (error > worst) worst = error, worstAt = x;
    }
  }
  EXPECT_LT(worst, 6.0) << "at x = " << worstAt;
}

// Every branch of both orders over a dense table. Up to 8 the values are
// Boost.Math's own (its rational approximations, whose error reaches 7e-15
// of the amplitude near 8: the same to the bit); above it, from 8 to 90
// (Boost's modulus and phase with the project's sine and cosine), above 90
// (the expansion) and across the sine's own switch to the C library at
// reductionLimit, within 1e-15 of the amplitude of long double. The steps
// are irrational, so that the arguments fall in every quadrant.
TEST(BesselJ0J1, HoldsLongDoubleToOneInTenToTheFifteenOverADenseTable) {
  using DoublePolicy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;
  for (double x = 1.0e-3; x <= 8.0; x += 1.0e-3 * std::numbers::sqrt2) {
    const BesselJ0J1 j = besselJ0J1(x);
    ASSERT_EQ(j.j0, boost::math::cyl_bessel_j(0, x, DoublePolicy())) << x;
    ASSERT_EQ(j.j1, boost::math::cyl_bessel_j(1, x, DoublePolicy())) << x;
    ASSERT_EQ(besselJ1(x), j.j1) << x;
  }
  struct Stretch {
    double from, to, step;
  };
  double worst = 0.0, worstAt = 0.0;
  for (const Stretch& s : {Stretch{std::nextafter(8.0, 9.0), 90.0, 1.0e-4 * std::numbers::sqrt3},
                           Stretch{90.0, 2.0e4, 0.61803398874989485},
                           Stretch{reductionLimit - 200.0, reductionLimit + 200.0, 0.0577}}) {
    for (double x = s.from; x < s.to; x += s.step) {
      const BesselJ0J1 j = besselJ0J1(x);
      for (const auto& [n, value] : {std::pair{0, j.j0}, std::pair{1, j.j1}}) {
        const double error = errorInAmplitudeUnits(value, referenceJ(n, x), x);
        if (error > worst) worst = error, worstAt = x;
      }
      ASSERT_EQ(besselJ1(x), j.j1) << x;
    }
  }
  EXPECT_LT(worst * std::numeric_limits<double>::epsilon(), 1.0e-15) << "at x = " << worstAt;
}

// The sine and cosine of one reduction against long double, absolute (the
// Bessel functions combine them so), near multiples of pi / 2 and
// between them, and their signs in every quadrant.
TEST(SineCosine, AgreesWithLongDoubleInEveryQuadrantUpToAndPastTheReduction) {
  double worst = 0.0, worstAt = 0.0;
  const auto compare = [&](double x) {
    const SineCosine sc = sineCosine(x);
    const long double lx = x;
    const double error = static_cast<double>(
        std::max(std::abs(sc.sin - std::sin(lx)), std::abs(sc.cos - std::cos(lx))));
    if (error > worst) worst = error, worstAt = x;
  };
  for (double x = -50.0; x < 50.0; x += 1.0e-3 * std::numbers::sqrt2) compare(x);
  for (int k = -4; k <= 4000; ++k) {
    const double multiple = k * (std::numbers::pi / 2.0);
    for (double d : {-1e-9, 0.0, 1e-9}) compare(multiple + d);
    compare(std::nextafter(multiple, 0.0));
  }
  for (double x = 50.0; x < 2.0 * reductionLimit; x *= 1.0001) compare(x);
  EXPECT_LT(worst, 2.0 * std::numeric_limits<double>::epsilon()) << "at x = " << worstAt;
  EXPECT_EQ(sineCosine(0.0).sin, 0.0);
  EXPECT_EQ(sineCosine(0.0).cos, 1.0);
}

TEST(BesselJ0J1, KeepsTheParityOfEachOrder) {
  for (double x : {0.3, 50.0, 95.0, 12345.678}) {
    const BesselJ0J1 plus = besselJ0J1(x), minus = besselJ0J1(-x);
    EXPECT_EQ(plus.j0, minus.j0) << x;
    EXPECT_EQ(plus.j1, -minus.j1) << x;
    EXPECT_EQ(besselJ1(x), plus.j1) << x;
    EXPECT_EQ(besselJ1(-x), minus.j1) << x;
  }
}

}  // namespace
}  // namespace korvan::adaptive
