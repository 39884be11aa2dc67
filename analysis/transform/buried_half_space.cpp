// The response of a half-space of layer 1's material to uniform pressure on
// circles at positions inside layer 1 below the surface, added to their
// integrated corrections: closed forms on a load's axis, elsewhere point-load
// solutions integrated over the circle by Simpson's rule.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "analysis/transform/buried_half_space_plan.hpp"
#include "analysis/transform/half_space.hpp"
#include "analysis/transform/half_space_kernel_points.hpp"
#include "analysis/transform/half_space_load_response.hpp"
#include "analysis/transform/integrand_spread.hpp"
#include "analysis/transform/plan_offset.hpp"
#include "analysis/transform/transform_constants.hpp"

namespace korvan {
namespace {

// Simpson's rule needs an even number of panels. With 500 of them the weights 4, 2, 4, ... over
// the 499 interior points both begin and end with 4.
constexpr double panelCount = buriedPanelCount;
// Interior grid points of the 500 panels; the accumulated coordinate ends the
// loop after exactly this many, the count only guards against a degenerate
// radius whose step is 0.
constexpr int interiorPointLimit = 499;

using LoadResponse = HalfSpaceLoadResponse;

// Closed form for a position straight below the load's centre, where s is the distance to the
// circle's edge. With z = 3, a = 4 and p = 1, s is 5, so Q[5] = 2, Q[0] = 0.4, Q[1] = 48 / 125 =
// 0.384 and Q[6] = 1.2. Entries 4, 7 and 8 are not assigned: off the axis they carry a factor R,
// which is 0 here.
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
CircleIntegrals circleIntegrals(const BuriedHalfSpacePlan& plan,
                                const BuriedHalfSpacePlan::Circle& circle) {
  const double z = circle.z;
  const double a = circle.a;
  const double R = circle.R;
  const double hx = 2.0 * a / panelCount;
  const double hphi = literalPi / panelCount;
  double x = -a;
  std::array<double, 6> sums{};
  double weight = 4.0;
  for (int point = 0; point < interiorPointLimit; ++point) {
    x = x + hx;
    // The test sits half a step before a, so rounding gathered in x can't let the end point a in
    // as an extra point.
    if (a - hx / 2.0 < x) break;
    const ChordPoint chord = chordPoint(x, z, a, R);
    // The angle grid has the same 499 interior points as the chord grid, so one index serves both:
    // x is about -a + (point + 1) hx where phi is about (point + 1) hphi.
    const AnglePoint angle = anglePointFrom(plan.sinSquared[point], plan.cosPhi[point], a, R);
    sums[0] += weight * chordKernel1(chord, z);
    sums[1] += weight * chordKernel2(chord, z);
    sums[2] += weight * angleKernel3(angle, z);
    sums[3] += weight * angleKernel4(angle, z);
    sums[4] += weight * angleKernel5(angle, z);
    sums[5] += weight * chordKernel6(chord);
    weight = weight == 4.0 ? 2.0 : 4.0;
  }
  // Each sum takes the step of its own variable: hx for kernels 1, 2 and 6, hphi for kernels 3, 4
  // and 5.
  return {sums[0] * hx / 3.0,   sums[1] * hx / 3.0,   sums[2] * hphi / 3.0,
          sums[3] * hphi / 3.0, sums[4] * hphi / 3.0, sums[5] * hx / 3.0};
}

LoadResponse offAxisResponse(double z, double a, double p, double R, const CircleIntegrals& I) {
  const double I1 = I[0];
  const double I2 = I[1];
  const double I3 = I[2];
  const double I4 = I[3];
  const double I5 = I[4];
  const double I6 = I[5];
  LoadResponse Q{};
  Q[0] = p * I1 / (2.0 * literalPi);
  // Reads Q[0], so it has to follow the line that sets it.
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

bool sameCircle(const BuriedHalfSpacePlan::Circle& a, const BuriedHalfSpacePlan::Circle& b) {
  // Comparing bits rather than values means a pair reuses integrals only when its inputs are
  // identical, so sharing can't change a result. Values differing in the last bit, or 0.0 and
  // -0.0, count as different circles.
  return std::bit_cast<std::uint64_t>(a.z) == std::bit_cast<std::uint64_t>(b.z) &&
         std::bit_cast<std::uint64_t>(a.a) == std::bit_cast<std::uint64_t>(b.a) &&
         std::bit_cast<std::uint64_t>(a.R) == std::bit_cast<std::uint64_t>(b.R);
}

void addLoadResponse(ResponseComponents& row, const LoadResponse& Q, const PlanOffset& offset,
                     double nu, double E) {
  row[verticalDisplacement] =
      row[verticalDisplacement] - 2.0 * (1.0 - nu * nu) * Q[5] / E - (1.0 + nu) * Q[6] / E;
  addHalfSpaceStressesAndRadialDisplacement(row, Q, offset, nu, E);
}

// Layer numbers start at 1 here, while i is 0-based. Planning and adding both use this test, so
// they agree on which positions have circles.
bool insideTopLayer(const NormalisedProblem& problem, int i) {
  return problem.positionLayer[i] == 1 && problem.positionZ[i] != 0.0;
}

}  // namespace

void planBuriedHalfSpace(const NormalisedProblem& normalised, std::span<const int> positions,
                         BuriedHalfSpacePlan& plan) {
  plan.circleCount = 0;
  for (const int i : positions) {
    // Cleared before the layer test, so a reused plan keeps no old indices for a listed position
    // that is now skipped. Rows of unlisted positions are left as they were.
    plan.circleOf[i].fill(-1);
    if (!insideTopLayer(normalised, i)) continue;
    const double z = normalised.positionZ[i];
    for (std::int32_t j = 0; j < normalised.loadedAreaCount && j < maxLoadedAreas; ++j) {
      const PlanOffset offset = planOffset(normalised.x[j], normalised.y[j],
                                           normalised.positionX[i], normalised.positionY[i]);
      // The adding step makes the same exact comparison with 0, so a pair left at -1 here takes
      // the closed form there and never indexes the integrals.
      if (offset.distance == 0.0) continue;
      const BuriedHalfSpacePlan::Circle circle{z, normalised.radius[j], offset.distance};
      // Linear search for an identical circle; c ends at circleCount when there is none, and the
      // circle is then appended. Two loads of equal radius at the same distance on either side of
      // a position share one entry.
      int c = 0;
      while (c < plan.circleCount && !sameCircle(plan.circles[c], circle)) ++c;
      if (c == plan.circleCount) plan.circles[plan.circleCount++] = circle;
      plan.circleOf[i][j] = static_cast<std::int16_t>(c);
    }
  }
  // Without circles no integral reads the angle grid, so its sines and cosines are not formed.
  if (plan.circleCount == 0) return;
  // The grid of phi, accumulated as the integration loop has always
  // accumulated it.
  const double hphi = literalPi / panelCount;
  double phi = 0.0;
  for (int point = 0; point < buriedGridPoints; ++point) {
    // Advanced before use, so entry 0 belongs to pi / 500 and entry 249 to about pi / 2, where
    // sin^2 is near 1 and cos near 0.
    phi = phi + hphi;
    const double s = std::sin(phi);
    plan.sinSquared[point] = s * s;
    plan.cosPhi[point] = std::cos(phi);
  }
}

void integrateCircles(const BuriedHalfSpacePlan& plan, int first, int end,
                      CircleIntegralTable& integrals, KernelPath path) {
  // Resolved once for the whole range, so every circle in it takes the same path.
  const KernelPath runnable = runnableKernelPath(path);
  for (int c = first; c < end; ++c) {
    integrals[c] = runnable == KernelPath::scalar
                       ? circleIntegrals(plan, plan.circles[c])
                       : circleIntegralsInLanes(plan, plan.circles[c], runnable);
  }
}

// Needs the integrals of every circle the listed positions refer to. Call it once per position
// after the integration: it rescales the displacements already in the row, so a second call would
// scale them again as well as add the loads twice.
void addBuriedHalfSpaceResponse(const NormalisedProblem& normalised, std::span<const int> positions,
                                const BuriedHalfSpacePlan& plan,
                                const CircleIntegralTable& integrals,
                                ResponseTable& integralTable) {
  const double nu = normalised.poissonRatio[0];
  const double E = normalised.modulus[0];
  for (const int i : positions) {
    if (!insideTopLayer(normalised, i)) continue;
    const double z = normalised.positionZ[i];
    ResponseComponents& row = integralTable.rows[i];
    // Layer 1's elastic factor, which the integrands leave out.
    row[verticalDisplacement] = row[verticalDisplacement] * (1.0 + nu) / E;
    // The horizontal corrections also change sign here, unlike the vertical one. All three are
    // scaled before the load loop because the load responses added there already contain nu and E.
    row[displacementX] = -row[displacementX] * (1.0 + nu) / E;
    row[displacementY] = -row[displacementY] * (1.0 + nu) / E;
    for (std::int32_t j = 0; j < normalised.loadedAreaCount && j < maxLoadedAreas; ++j) {
      const double p = normalised.pressure[j];
      const double a = normalised.radius[j];
      const PlanOffset offset = planOffset(normalised.x[j], normalised.y[j],
                                           normalised.positionX[i], normalised.positionY[i]);
      const int c = plan.circleOf[i][j];
      // c is -1 on the axis, and the conditional then leaves integrals[c] unevaluated.
      const LoadResponse Q = offset.distance == 0.0
                                 ? onAxisResponse(z, a, p)
                                 : offAxisResponse(z, a, p, offset.distance, integrals[c]);
      addLoadResponse(row, Q, offset, nu, E);
    }
  }
}

// Runs the three steps in order for all positions, on the default scalar path.
void addBuriedHalfSpaceResponse(const NormalisedProblem& problem, ResponseTable& integralTable) {
  std::array<int, maxPositions> every{};
  int count = 0;
  for (std::int32_t i = 0; i < problem.positionCount && i < maxPositions; ++i) every[count++] = i;
  const std::span<const int> positions(every.data(), count);
  BuriedHalfSpacePlan plan;
  planBuriedHalfSpace(problem, positions, plan);
  // Not initialised: integrateCircles fills the first circleCount entries, and the plan's indices
  // refer to no others.
  CircleIntegralTable integrals;
  integrateCircles(plan, 0, plan.circleCount, integrals);
  addBuriedHalfSpaceResponse(problem, positions, plan, integrals, integralTable);
}

}  // namespace korvan
