#include "analysis/adaptive/half_space_parts.hpp"

#include <cmath>
#include <numbers>

#include "analysis/adaptive/adaptive_kronrod.hpp"
#include "analysis/transform/angle_factors.hpp"
#include "analysis/transform/half_space_load_response.hpp"
#include "analysis/transform/integrand_spread.hpp"

namespace korvan::adaptive {

namespace {

constexpr double pi = std::numbers::pi;

// The nine results Q1 .. Q9 of one load (0-based) that the components are
// formed from, as in the closed form on the load's axis.
using LoadResponse = HalfSpaceLoadResponse;

LoadResponse onAxisResponse(double z, double a, double p) {
  LoadResponse Q{};
  const double s = std::sqrt(z * z + a * a);
  Q[5] = p * (a * a) / (s + z);  // p (s - z) without the cancellation
  Q[0] = Q[5] / s;
  Q[1] = p * (a * a) * z / (s * s * s);
  Q[2] = Q[0] / 2.0;
  Q[3] = Q[1] / 2.0;
  Q[6] = z * Q[0];
  return Q;
}

// The kernels over the chord coordinate x = -a cos t, t in (0, pi), with
// dx = a sin t dt folded in so that the square-root ends of the chord
// half-length q vanish smoothly.
std::array<double, 3> chordKernels(double t, double z, double a, double R) {
  const double x = -a * std::cos(t);
  const double q = a * std::sin(t);
  const double gap = R - x;
  const double S1 = z * z + gap * gap;
  const double S2 = S1 + q * q;
  const double rootS2 = std::sqrt(S2);
  const double jacobian = q;  // dx/dt = a sin t
  const double k1 = 2.0 * z * q / (S1 * rootS2);
  const double k2 =
      2.0 * z * q / (S2 * rootS2) - gap * gap * q * 2.0 * z * (1.0 / S2 + 2.0 / S1) / (rootS2 * S1);
  // ln((q + sqrt S2) / (sqrt S2 - q)) with sqrt S2 - q = S1 / (sqrt S2 + q).
  const double k6 = 2.0 * std::log(q + rootS2) - std::log(S1);
  return {k1 * jacobian, k2 * jacobian, k6 * jacobian};
}

// The kernels over the angle phi around the load centre.
std::array<double, 3> angleKernels(double phi, double z, double a, double R) {
  const double s = std::sin(phi);
  const double halfSine = std::sin(0.5 * phi);
  const double rho2 = (a - R) * (a - R) + 4.0 * a * R * halfSine * halfSine;
  const double d2 = rho2 + z * z;
  const double d = std::sqrt(d2);
  const double k3 = s * s / (d * (d + z));  // (1 - z/d) / rho^2
  const double k4 = s * s / (d2 * d);
  const double k5 = s * s / (d2 * d2 * d);
  return {k3, k4, k5};
}

CircleIntegrals circleIntegrals(double z, double a, double R, double relativeTolerance) {
  constexpr std::array<double, 3> noFloor{0.0, 0.0, 0.0};
  const auto chord = integrateAdaptively<3>([&](double t) { return chordKernels(t, z, a, R); }, 0.0,
                                            pi, relativeTolerance, noFloor);
  const auto angle = integrateAdaptively<3>([&](double phi) { return angleKernels(phi, z, a, R); },
                                            0.0, pi, relativeTolerance, noFloor);
  CircleIntegrals c;
  c.value = {chord.value[0], chord.value[1], angle.value[0],
             angle.value[1], angle.value[2], chord.value[2]};
  c.error = {chord.error[0], chord.error[1], angle.error[0],
             angle.error[1], angle.error[2], chord.error[2]};
  c.stop = worseOf(chord.stop, angle.stop);
  return c;
}

// Linear in the six integrals.
LoadResponse offAxisResponse(const std::array<double, 6>& I, double z, double a, double p,
                             double R) {
  LoadResponse Q{};
  Q[0] = p * I[0] / (2.0 * pi);
  Q[1] = p * I[1] / (2.0 * pi) + Q[0];
  Q[2] = p * I[2] * (a * a) / pi;
  Q[3] = p * I[3] * (a * a) * z / pi;
  Q[4] = R * (a * a) * z * z * 3.0 / pi * p * I[4];
  Q[5] = p * I[5] / (2.0 * pi);
  Q[6] = z * Q[0];
  Q[7] = Q[2] * R;
  Q[8] = Q[3] * R;
  return Q;
}

// Linear in Q.
ResponseComponents componentsOf(const LoadResponse& Q, const PlanOffset& offset,
                                const HalfSpaceMaterial& m) {
  const double nu = m.nu;
  const double E = m.E;
  ResponseComponents row{};
  row[verticalDisplacement] = -2.0 * (1.0 - nu * nu) * Q[5] / E - (1.0 + nu) * Q[6] / E;
  addHalfSpaceStressesAndRadialDisplacement(row, Q, offset, nu, E);
  return row;
}

}  // namespace

void CircleIntegralMemo::reset(double relativeTolerance) {
  count_ = 0;
  tolerance_ = relativeTolerance;
}

const CircleIntegrals& CircleIntegralMemo::integrals(double z, double a, double R) {
  for (int k = 0; k < count_; ++k) {
    const Entry& e = entries_[k];
    if (e.z == z && e.a == a && e.R == R) return e.integrals;
  }
  // Every slot holds a pair of a position and a load, so the table cannot
  // fill; should it, the last slot is taken anew.
  const int slot = count_ < static_cast<int>(entries_.size()) ? count_++ : count_ - 1;
  entries_[slot] = {z, a, R, circleIntegrals(z, a, R, tolerance_)};
  return entries_[slot].integrals;
}

void addSurfaceHalfSpace(ResponseComponents& row, const HalfSpaceLoad& load,
                         const PlanOffset& offset, const HalfSpaceMaterial& material) {
  const double p = load.pressure;
  const double a = load.radius;
  const double nu = material.nu;
  const double E = material.E;
  const double f = 1.0 - nu * nu;
  const double R = offset.distance;
  const AngleFactors direction = angleFactorsOf(offset.angle);
  if (R < a) {
    row[verticalDisplacement] -= 4.0 * p * a * f * std::comp_ellint_2(R / a) / (pi * E);
    if (R != 0.0) {
      addRadialDisplacement(row, p * (1.0 - 2.0 * nu) * (1.0 + nu) * R / (2.0 * E), direction);
    }
    addAxialStresses(row, (1.0 + 2.0 * nu) * p / 2.0);
    row[normalStressZ] += p;
  } else if (R == a) {
    // On the rim the stresses are the means of their values either side.
    row[verticalDisplacement] -= 4.0 * p * a * f / (pi * E);
    addRadialDisplacement(row, p * a * (1.0 + nu) * (1.0 - 2.0 * nu) / (2.0 * E), direction);
    addStressesMeanFirst(row, p * (1.0 + 2.0 * nu) / 4.0, -p * (1.0 - 2.0 * nu) / 4.0, direction);
    row[normalStressZ] += p / 2.0;
  } else {
    const double k = a / R;
    const double K = std::comp_ellint_1(k);
    const double Ek = std::comp_ellint_2(k);
    row[verticalDisplacement] -= 4.0 * p * R * f * (Ek - (1.0 - k * k) * K) / (pi * E);
    addRadialDisplacement(row, p * (a * a) * (1.0 - 2.0 * nu) * (1.0 + nu) / (2.0 * E * R),
                          direction);
    const double H = -p * (a * a) * (1.0 - 2.0 * nu) / (2.0 * (R * R));
    addStressesMeanFirst(row, 0.0, H, direction);
  }
}

QuadratureStop addBuriedHalfSpace(ResponseComponents& row, ResponseComponents& error,
                                  const HalfSpaceLoad& load, const PlanOffset& offset, double z,
                                  const HalfSpaceMaterial& material, CircleIntegralMemo& memo) {
  const double p = load.pressure;
  const double a = load.radius;
  const double R = offset.distance;
  if (R == 0.0) {
    const ResponseComponents part = componentsOf(onAxisResponse(z, a, p), offset, material);
    for (int c = 0; c < responseComponentCount; ++c) row[c] += part[c];
    return QuadratureStop::toleranceReached;
  }
  const CircleIntegrals& integrals = memo.integrals(z, a, R);
  const ResponseComponents part =
      componentsOf(offAxisResponse(integrals.value, z, a, p, R), offset, material);
  for (int c = 0; c < responseComponentCount; ++c) row[c] += part[c];
  // The map from the integrals to the components is linear: each
  // integral's error reaches the components through its own column.
  for (int k = 0; k < 6; ++k) {
    std::array<double, 6> unit{};
    unit[k] = integrals.error[k];
    const ResponseComponents column =
        componentsOf(offAxisResponse(unit, z, a, p, R), offset, material);
    for (int c = 0; c < responseComponentCount; ++c) error[c] += std::fabs(column[c]);
  }
  return integrals.stop;
}

}  // namespace korvan::adaptive
