// Principal stresses and strains and the shear strains of a position: hand
// cases (uniaxial, hydrostatic, pure shear, repeated eigenvalues), and the
// sign convention of the computed shear stresses, which decides the
// principal values of a point off the axes of a load.

#include "analysis/results/derived_values.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>

#include "analysis/stepping/fixed_stepping.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan {
namespace {

using Triple = std::array<double, 3>;

struct PrincipalCase {
  const char* name;
  Triple normal;  // sigma x, y, z
  Triple shear;   // tau yz, xz, xy
  Triple principal;
};
void PrintTo(const PrincipalCase& row, std::ostream* out) {
  *out << row.name;
}

constexpr double modulus = 1000.0;
constexpr double poissonRatio = 0.25;

// The normal strains as the analysis forms them, by Hooke's law.
Triple hookeStrains(const Triple& stress) {
  return {(stress[0] - (stress[1] + stress[2]) * poissonRatio) / modulus,
          (stress[1] - (stress[0] + stress[2]) * poissonRatio) / modulus,
          (stress[2] - (stress[0] + stress[1]) * poissonRatio) / modulus};
}

void expectNear(const Triple& actual, const Triple& expected, double tolerance) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], tolerance) << "component " << c;
}

class PrincipalValues : public ::testing::TestWithParam<PrincipalCase> {};

TEST_P(PrincipalValues, StressesByHandAndStrainsByHookesLawOnThem) {
  const PrincipalCase& row = GetParam();
  ResponseRow response;
  response.normalStress = row.normal;
  response.shearStress = row.shear;
  response.normalStrain = hookeStrains(row.normal);
  const DerivedValues derived = deriveValues(response, modulus, poissonRatio);

  expectNear(derived.principalStress, row.principal, 1e-12);
  // An isotropic layer has the principal axes of its stresses: the
  // principal strains are Hooke's law applied to the principal stresses.
  expectNear(derived.principalStrain, hookeStrains(row.principal), 1e-15);
  // gamma = tau / G, G = E / (2 (1 + nu)) = 400.
  for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(derived.shearStrain[c], row.shear[c] / 400.0);
}

// On the axis of a single load: the principal stresses are the normal
// stresses to the last bit, whatever their size.
TEST(PrincipalValuesWithoutShear, AreTheNormalComponentsExactly) {
  const Triple normal{7.892763219772844, 42.28838298562243, 7.892763219772844};
  EXPECT_EQ(principalValues(normal, {0.0, -0.0, 0.0}),
            (Triple{42.28838298562243, 7.892763219772844, 7.892763219772844}));
}

INSTANTIATE_TEST_SUITE_P(
    HandCases, PrincipalValues,
    ::testing::Values(
        PrincipalCase{"UniaxialCompression", {0, 0, 100}, {0, 0, 0}, {100, 0, 0}},
        PrincipalCase{"UniaxialTension", {0, -100, 0}, {0, 0, 0}, {0, 0, -100}},
        PrincipalCase{"Hydrostatic", {50, 50, 50}, {0, 0, 0}, {50, 50, 50}},
        PrincipalCase{"NormalsOnlyAreSorted", {-10, -30, 5}, {0, 0, 0}, {5, -10, -30}},
        PrincipalCase{"PureShearXY", {0, 0, 0}, {0, 0, 30}, {30, 0, -30}},
        PrincipalCase{"PureShearYZ", {0, 0, 0}, {-30, 0, 0}, {30, 0, -30}},
        // centre 30, radius sqrt(20^2 + 15^2) = 25 in the x-z plane
        PrincipalCase{"MohrCircleInXZ", {50, 20, 10}, {0, 15, 0}, {55, 20, 5}},
        // equal shears t on every face: 2t once and -t twice
        PrincipalCase{"EqualShearsRepeatedRoot", {0, 0, 0}, {10, 10, 10}, {20, -10, -10}},
        PrincipalCase{"AxisymmetricRepeatedRoot", {20, 20, 80}, {0, 0, 0}, {80, 20, 20}},
        // hydrostatic 7 plus equal shears -3: 7 + 3 twice, 7 - 6 once
        PrincipalCase{"ShiftedRepeatedRoot", {7, 7, 7}, {-3, -3, -3}, {10, 10, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The computed shear stresses carry the sign convention of the normal
// stresses (compression positive for the whole tensor): then the principal
// stresses at a point do not depend on the direction in which it lies from
// the load. With the shear stresses of the other convention the point at
// (3, 4) would differ from the point at (5, 0) by about 2 psi.
TEST(PrincipalValuesOfTheAnalysis, DoNotDependOnTheDirectionFromTheLoad) {
  Problem problem =
      testing::layeredProblem({500000, 50000, 20000, 15000, 10000}, {.35, .40, .45, .45, .45});
  testing::addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
  testing::addPosition(problem, 1, 5.0, 0.0, 2.0);
  testing::addPosition(problem, 1, 3.0, 4.0, 2.0);
  testing::addPosition(problem, 2, 5.0, 0.0, 6.0);
  testing::addPosition(problem, 2, -3.0, 4.0, 6.0);
  const SteppingResults problemSolved = analyseProblem(problem);
  ASSERT_EQ(problemSolved.refusal, std::nullopt);
  for (int pair = 0; pair < 2; ++pair) {
    SCOPED_TRACE(pair);
    const int onAxis = 2 * pair;
    const int k = problem.positionLayer[onAxis] - 1;
    const DerivedValues axis =
        deriveValues(problemSolved.rows[onAxis], problem.modulus[k], problem.poissonRatio[k]);
    const DerivedValues off =
        deriveValues(problemSolved.rows[onAxis + 1], problem.modulus[k], problem.poissonRatio[k]);
    ASSERT_GT(axis.principalStress[0] - axis.principalStress[2], 1.0);
    expectNear(off.principalStress, axis.principalStress, 1e-9);
    expectNear(off.principalStrain, axis.principalStrain, 1e-15);
  }
}

}  // namespace
}  // namespace korvan
