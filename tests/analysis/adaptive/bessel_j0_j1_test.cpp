#include "analysis/adaptive/bessel_j0_j1.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/math/special_functions/bessel.hpp>
#include <cmath>
#include <limits>
#include <numbers>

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
