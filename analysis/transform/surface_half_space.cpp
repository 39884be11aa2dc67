// The closed-form surface response of a half-space of layer 1's material to
// uniform pressure on circles, added to the integrated corrections of the
// surface positions. The elliptic integrals of the classical solution are
// written through 2F1(a, 1/2; c; x).

#include <array>
#include <cmath>

#include "analysis/transform/half_space.hpp"
#include "analysis/transform/integrand_spread.hpp"
#include "analysis/transform/plan_offset.hpp"
#include "analysis/transform/transform_constants.hpp"

namespace korvan {
namespace {

// Turns each surface row of the integral table from a bare integral into the full response at that
// point. The row is first scaled and its surface tractions cleared, then every loaded circle adds
// its closed-form share, by one of three formulas chosen by comparing radius with plan distance.
// The scaling must come before the first load and run once per row, because it multiplies whatever
// the row already holds.
struct HalfSpaceMaterial {
  double nu = 0.0;
  double E = 0.0;
  double f = 0.0;  // 1 - nu^2
};

// The integration gives the corrections without layer 1's elastic factor
// and without the surface tractions; finish them first.
void finishSurfaceCorrections(ResponseComponents& row, const HalfSpaceMaterial& material) {
  const double factor = 4.0 * material.f / material.E;
  row[verticalDisplacement] = factor * row[verticalDisplacement];
  row[displacementX] = -factor * row[displacementX];
  row[displacementY] = -factor * row[displacementY];
  // Assigned, not scaled, so the vertical stress at the surface ends as just the sum of the
  // pressures added below.
  row[normalStressZ] = 0.0;
  row[shearStressYZ] = 0.0;
  row[shearStressXZ] = 0.0;
}

void addInsideLoad(ResponseComponents& row, const HalfSpaceMaterial& material, double p, double a,
                   const PlanOffset& offset) {
  const double nu = material.nu;
  const double E = material.E;
  const double R = offset.distance;
  // The argument stays below 1 because a > R here. At the centre it is 0, the series gives 1 and
  // the deflection term is 2 p a (1 - nu^2) / E.
  const double Fh = hypergeometricHalf(-0.5, 1.0, (R / a) * (R / a));
  row[verticalDisplacement] = row[verticalDisplacement] - 2.0 * p * a * Fh * material.f / E;
  if (R != 0.0) {
    const double S = p * (1.0 - 2.0 * nu) * (1.0 + nu) * R / (2.0 * E);
    addRadialDisplacement(row, S, angleFactorsOf(offset.angle));
  }
  // Equal in x and y, so no direction is needed: p = 1 and nu = 0.35 add 0.85 to both.
  row[normalStressX] += (1.0 + 2.0 * nu) * p / 2.0;
  row[normalStressY] += (1.0 + 2.0 * nu) * p / 2.0;
  row[normalStressZ] += p;
}

// On the rim the stresses are the means of their values either side.
void addOnRim(ResponseComponents& row, const HalfSpaceMaterial& material, double p, double a,
              const PlanOffset& offset) {
  const double nu = material.nu;
  const double E = material.E;
  // The inside formula at R = a, where 2F1(-1/2, 1/2; 1; 1) = 2/pi, so no series is summed at the
  // edge of its domain.
  row[verticalDisplacement] =
      row[verticalDisplacement] - 4.0 * p * a * material.f / (E * literalPi);
  const double S = p * a * (1.0 + nu) * (1.0 - 2.0 * nu) / (2.0 * E);
  const AngleFactors direction = angleFactorsOf(offset.angle);
  addRadialDisplacement(row, S, direction);
  const double Sm = p * (1.0 + 2.0 * nu) / 4.0;
  const double H = -p * (1.0 - 2.0 * nu) / 4.0;
  addStressesMeanFirst(row, Sm, H, direction);
  row[normalStressZ] += p / 2.0;
}

void addOutsideLoad(ResponseComponents& row, const HalfSpaceMaterial& material, double p, double a,
                    const PlanOffset& offset) {
  const double nu = material.nu;
  const double E = material.E;
  const double R = offset.distance;
  // The ratio is inverted against the inside case to keep the argument below 1: R = 2a gives 0.25.
  const double Fh = hypergeometricHalf(0.5, 2.0, (a / R) * (a / R));
  row[verticalDisplacement] = row[verticalDisplacement] - p * (a * a) * Fh * material.f / (E * R);
  const double S = p * (a * a) * (1.0 - 2.0 * nu) * (1.0 + nu) / (2.0 * E * R);
  addRadialDisplacement(row, S, angleFactorsOf(offset.angle));
  // Outside there is no mean part: what x gains y loses, and the vertical stress gets nothing.
  const double H = -p * (a * a) * (1.0 - 2.0 * nu) / (2.0 * (R * R));
  const double hCos = H * std::cos(2.0 * offset.angle);
  row[normalStressX] += hCos;
  row[normalStressY] -= hCos;
  row[shearStressXY] += H * std::sin(2.0 * offset.angle);
}

}  // namespace

void addSurfaceHalfSpaceResponse(const NormalisedProblem& problem, ResponseTable& integralTable) {
  std::array<int, maxPositions> every{};
  int count = 0;
  for (std::int32_t i = 0; i < problem.positionCount && i < maxPositions; ++i) every[count++] = i;
  addSurfaceHalfSpaceResponse(problem, std::span<const int>(every.data(), count), integralTable);
}

// Each index must be a valid row and appear once per call, since a repeat would rescale the
// finished row and add the loads again.
void addSurfaceHalfSpaceResponse(const NormalisedProblem& problem, std::span<const int> positions,
                                 ResponseTable& integralTable) {
  const double nu = problem.poissonRatio[0];
  const HalfSpaceMaterial material{nu, problem.modulus[0], 1.0 - nu * nu};
  for (const int i : positions) {
    // Rows of positions below the surface are left untouched.
    if (problem.positionZ[i] != 0.0) continue;
    ResponseComponents& row = integralTable.rows[i];
    finishSurfaceCorrections(row, material);
    for (std::int32_t j = 0; j < problem.loadedAreaCount && j < maxLoadedAreas; ++j) {
      const double p = problem.pressure[j];
      const double a = problem.radius[j];
      const PlanOffset offset =
          planOffset(problem.x[j], problem.y[j], problem.positionX[i], problem.positionY[i]);
      // Only exact equality counts as the rim. If either value is NaN, no branch is taken.
      if (a > offset.distance) {
        addInsideLoad(row, material, p, a, offset);
      } else if (a == offset.distance) {
        addOnRim(row, material, p, a, offset);
      } else if (a < offset.distance) {
        addOutsideLoad(row, material, p, a, offset);
      }
    }
  }
}

}  // namespace korvan
