// The response of a half-space of layer 1's material to uniform pressure on
// circles at positions inside layer 1 below the surface, added to their
// integrated corrections: closed forms on a load's axis, elsewhere point-load
// solutions integrated over the circle by Simpson's rule.

#include <array>
#include <cmath>

#include "analysis/transform/half_space.hpp"
#include "analysis/transform/half_space_kernel_points.hpp"
#include "analysis/transform/integrand_spread.hpp"
#include "analysis/transform/plan_offset.hpp"
#include "analysis/transform/transform_constants.hpp"

namespace korvan {
namespace {

constexpr double panelCount = 500.0;
// Interior grid points of the 500 panels; the accumulated coordinate ends the
// loop after exactly this many, the count only guards against a degenerate
// radius whose step is 0.
constexpr int interiorPointLimit = 499;

// Q1 ... Q9 of one load at one position, 0-based.
using LoadResponse = std::array<double, 9>;

LoadResponse onAxisResponse(double z, double a, double p) {
  LoadResponse Q{};
  const double s = std::sqrt(z * z + a * a);
  Q[5] = p * (s - z);
  Q[0] = Q[5] / s;
  Q[1] = p * (a * a) * z / std::sqrt(std::pow(z * z + a * a, 3.0));
  Q[2] = Q[0] / 2.0;
  Q[3] = Q[1] / 2.0;
  Q[6] = z * Q[0];
  return Q;
}

// Three integrals over the chord coordinate x in (-a, a) and three over the
// angle phi in (0, pi), on one grid index each, by the composite Simpson rule
// on the interior points: every kernel vanishes at both ends.
LoadResponse offAxisResponse(double z, double a, double p, double R) {
  const double hx = 2.0 * a / panelCount;
  const double hphi = literalPi / panelCount;
  double x = -a;
  double phi = 0.0;
  std::array<double, 6> sums{};
  double weight = 4.0;
  for (int point = 0; point < interiorPointLimit; ++point) {
    x = x + hx;
    phi = phi + hphi;
    if (a - hx / 2.0 < x) break;
    const ChordPoint chord = chordPoint(x, z, a, R);
    const AnglePoint angle = anglePoint(phi, a, R);
    sums[0] += weight * chordKernel1(chord, z);
    sums[1] += weight * chordKernel2(chord, z);
    sums[2] += weight * angleKernel3(angle, z);
    sums[3] += weight * angleKernel4(angle, z);
    sums[4] += weight * angleKernel5(angle, z);
    sums[5] += weight * chordKernel6(chord);
    weight = weight == 4.0 ? 2.0 : 4.0;
  }
  const double I1 = sums[0] * hx / 3.0;
  const double I2 = sums[1] * hx / 3.0;
  const double I3 = sums[2] * hphi / 3.0;
  const double I4 = sums[3] * hphi / 3.0;
  const double I5 = sums[4] * hphi / 3.0;
  const double I6 = sums[5] * hx / 3.0;

  LoadResponse Q{};
  Q[0] = p * I1 / (2.0 * literalPi);
  Q[1] = p * I2 / (2.0 * literalPi) + Q[0];
  Q[2] = p * I3 * (a * a) / literalPi;
  Q[3] = p * I4 * (a * a) * z / literalPi;
  Q[4] = R * (a * a) * z * z * 3.0 / literalPi * p * I5;
  Q[5] = p * I6 / (2.0 * literalPi);
  Q[6] = z * Q[0];
  Q[7] = Q[2] * R;
  Q[8] = Q[3] * R;
  return Q;
}

void addLoadResponse(ResponseComponents& row, const LoadResponse& Q, const PlanOffset& offset,
                     double nu, double E) {
  row[verticalDisplacement] =
      row[verticalDisplacement] - 2.0 * (1.0 - nu * nu) * Q[5] / E - (1.0 + nu) * Q[6] / E;
  const double Sm = (1.0 + 2.0 * nu) * Q[0] / 2.0 - Q[1] / 2.0;
  if (offset.distance != 0.0) {
    const double H = (Q[0] / 2.0 - Q[2]) * (1.0 - 2.0 * nu) + Q[3] - Q[1] / 2.0;
    const AngleFactors direction = angleFactorsOf(offset.angle);
    addStressesDifferenceFirst(row, Sm, H, direction);
    const double U = (1.0 - 2.0 * nu) * (1.0 + nu) * Q[7] / E - (1.0 + nu) * Q[8] / E;
    addRadialDisplacement(row, U, direction);
    addVerticalShear(row, Q[4], direction);
  } else {
    addAxialStresses(row, Sm);
  }
  row[normalStressZ] += Q[0] + Q[1];
}

}  // namespace

void addBuriedHalfSpaceResponse(const Problem& problem, ResponseTable& integralTable) {
  const double nu = problem.poissonRatio[0];
  const double E = problem.modulus[0];
  for (std::int32_t i = 0; i < problem.positionCount && i < maxPositions; ++i) {
    if (problem.positionLayer[i] != 1 || problem.positionZ[i] == 0.0) continue;
    const double z = problem.positionZ[i];
    ResponseComponents& row = integralTable.rows[i];
    // Layer 1's elastic factor, which the integrands leave out.
    row[verticalDisplacement] = row[verticalDisplacement] * (1.0 + nu) / E;
    row[displacementX] = -row[displacementX] * (1.0 + nu) / E;
    row[displacementY] = -row[displacementY] * (1.0 + nu) / E;
    for (std::int32_t j = 0; j < problem.loadedAreaCount && j < maxLoadedAreas; ++j) {
      const double p = problem.pressure[j];
      const double a = problem.radius[j];
      const PlanOffset offset =
          planOffset(problem.x[j], problem.y[j], problem.positionX[i], problem.positionY[i]);
      const LoadResponse Q = offset.distance == 0.0 ? onAxisResponse(z, a, p)
                                                    : offAxisResponse(z, a, p, offset.distance);
      addLoadResponse(row, Q, offset, nu, E);
    }
  }
}

}  // namespace korvan
