#pragma once
// The kernels of the integration over a loaded circle, written on the
// quantities that several of them share, so that the integration loop forms
// each square root once per grid point. The six halfSpaceKernel functions
// are these same formulas.

#include <cmath>

namespace korvan {

// A point x of the chord coordinate, -a < x < a, for a position at depth z
// and plan distance R from the load centre.
struct ChordPoint {
  double q = 0.0;   // sqrt(a^2 - x^2), half the chord
  double S1 = 0.0;  // z^2 + (R - x)^2
  double S2 = 0.0;  // z^2 - 2xR + R^2 + a^2
  double sqrtS2 = 0.0;
  double squaredGap = 0.0;  // (R - x)^2 as R^2 - 2xR + x^2
};

inline ChordPoint chordPoint(double x, double z, double a, double R) {
  ChordPoint point;
  point.q = std::sqrt(a * a - x * x);
  point.S1 = z * z - 2.0 * x * R + x * x + R * R;
  point.S2 = z * z - 2.0 * x * R + R * R + a * a;
  point.sqrtS2 = std::sqrt(point.S2);
  point.squaredGap = R * R - 2.0 * x * R + x * x;
  return point;
}

inline double chordKernel1(const ChordPoint& point, double z) {
  return 2.0 * z * point.q / (point.S1 * point.sqrtS2);
}

inline double chordKernel2(const ChordPoint& point, double z) {
  return 2.0 * z * point.q / std::sqrt(std::pow(point.S2, 3.0)) -
         point.squaredGap * point.q * 2.0 * z * (1.0 / point.S2 + 2.0 / point.S1) /
             (point.sqrtS2 * point.S1);
}

inline double chordKernel6(const ChordPoint& point) {
  return std::log((point.q + point.sqrtS2) / (point.sqrtS2 - point.q));
}

// A point phi of the angle around the load centre, 0 < phi < pi.
struct AnglePoint {
  double sinSquared = 0.0;  // sin^2 phi
  double rho2 = 0.0;        // a^2 - 2aR cos phi + R^2
};

// The same from sin^2 phi and cos phi, which depend on phi alone and so can
// be formed once for every circle.
inline AnglePoint anglePointFrom(double sinSquared, double cosPhi, double a, double R) {
  return {sinSquared, a * a - 2.0 * a * R * cosPhi + R * R};
}

inline AnglePoint anglePoint(double phi, double a, double R) {
  const double s = std::sin(phi);
  return anglePointFrom(s * s, std::cos(phi), a, R);
}

inline double angleKernel3(const AnglePoint& point, double z) {
  return point.sinSquared * (1.0 - z / std::sqrt(z * z + point.rho2)) / point.rho2;
}

inline double angleKernel4(const AnglePoint& point, double z) {
  return point.sinSquared / std::sqrt(std::pow(point.rho2 + z * z, 3.0));
}

inline double angleKernel5(const AnglePoint& point, double z) {
  return point.sinSquared / std::sqrt(std::pow(point.rho2 + z * z, 5.0));
}

}  // namespace korvan
