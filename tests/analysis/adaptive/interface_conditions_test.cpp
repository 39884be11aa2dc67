// Each interface of a general structure meets its own condition: a
// frictionless one carries no shear on either face while the vertical
// stress and displacement stay continuous and the horizontal displacement
// jumps; a shear spring carries K times the jump and lies between full slip
// (K = 0) and bonding (K without bound), approaching bonding as 1/K and
// full slip as K ln(1/K).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/analysis/adaptive/general_structure_support.hpp"

namespace korvan {
namespace {

using testing::analyseStack;

constexpr double surfaceThickness = 4.0;
constexpr double baseBottom = 16.0;

// Asphalt, a base and a subgrade with the interfaces given; one wheel, and
// at three plan points pairs of positions on the two faces of each
// interface (the upper face first) and one at the surface.
GeneralProblem threeLayers(InterfaceModel first, InterfaceModel second) {
  GeneralProblem problem = testing::stackOf(
      {{400000, .35, surfaceThickness}, {40000, .40, baseBottom - surfaceThickness}, {8000, .45}},
      {first, second});
  testing::addLoad(problem.loading, 9000.0, 5.35, 0.0, 0.0);
  for (const auto& xy : {std::array<double, 2>{3.0, 0.0}, {5.35, 2.0}, {12.0, -7.0}}) {
    testing::addPosition(problem.loading, 1, xy[0], xy[1], surfaceThickness);
    testing::addPosition(problem.loading, 2, xy[0], xy[1], surfaceThickness);
    testing::addPosition(problem.loading, 2, xy[0], xy[1], baseBottom);
    testing::addPosition(problem.loading, 3, xy[0], xy[1], baseBottom);
    testing::addPosition(problem.loading, 1, xy[0], xy[1], 0.0);
  }
  return problem;
}

constexpr int positionsPerPoint = 5;

// The scales that the responses at a plan point are judged against: the
// largest stress and the largest displacement over its positions.
struct Scales {
  double stress = 0.0;
  double displacement = 0.0;
};

Scales scalesAt(const AdaptiveResults& results, int point) {
  Scales s;
  for (int i = point * positionsPerPoint; i < (point + 1) * positionsPerPoint; ++i) {
    const ResponseComponents c = testing::componentsOf(results.rows[i]);
    s.stress = std::max(s.stress, testing::stressScaleOf(c));
    s.displacement = std::max(s.displacement, testing::displacementScaleOf(c));
  }
  return s;
}

// The faces of interface k (0-based) at a plan point: rows of the upper
// and the lower face.
struct Faces {
  const ResponseRow& upper;
  const ResponseRow& lower;
};

Faces facesOf(const AdaptiveResults& results, int point, int k) {
  const int first = point * positionsPerPoint + 2 * k;
  return {results.rows[first], results.rows[first + 1]};
}

TEST(FrictionlessInterface, AloneCarriesNoShearAndKeepsVerticalContact) {
  constexpr double tolerance = 1.0e-8;
  for (const int k : {0, 1}) {
    const GeneralProblem problem =
        k == 0 ? threeLayers(testing::frictionless, testing::bondedInterface)
               : threeLayers(testing::bondedInterface, testing::frictionless);
    const AdaptiveResults results = analyseStack(problem, tolerance);
    ASSERT_TRUE(results.summary.toleranceReached);
    for (int point = 0; point < 3; ++point) {
      const Scales s = scalesAt(results, point);
      const Faces faces = facesOf(results, point, k);
      const auto within = [](double value, double scale) {
        return std::fabs(value) <= 10.0 * tolerance * scale;
      };
      for (const ResponseRow* face : {&faces.upper, &faces.lower}) {
        EXPECT_TRUE(within(face->shearStress[0], s.stress)) << k << ' ' << point;
        EXPECT_TRUE(within(face->shearStress[1], s.stress)) << k << ' ' << point;
      }
      EXPECT_TRUE(within(faces.upper.normalStress[2] - faces.lower.normalStress[2], s.stress));
      EXPECT_TRUE(
          within(faces.upper.displacement[2] - faces.lower.displacement[2], s.displacement));
      // The faces slide apart: by far more than the tolerance.
      const double jump = std::hypot(faces.upper.displacement[0] - faces.lower.displacement[0],
                                     faces.upper.displacement[1] - faces.lower.displacement[1]);
      EXPECT_GT(jump, 1.0e-3 * s.displacement) << k << ' ' << point;
      // The bonded interface of the same structure keeps its faces together.
      const Faces other = facesOf(results, point, 1 - k);
      EXPECT_TRUE(
          within(other.upper.displacement[0] - other.lower.displacement[0], s.displacement));
      EXPECT_TRUE(within(other.upper.shearStress[1] - other.lower.shearStress[1], s.stress));
    }
  }
}

// The shear that the spring carries on both faces is K times the jump of
// the horizontal displacement, resisting it: the stress on the upper face
// pulls the upper layer back where it slides ahead. The rows' stresses are
// positive in compression and their displacements are the negatives of the
// movements, so in the rows tau_xz = K (u_x below - u_x above).
TEST(ShearSpring, CarriesKTimesTheJumpOnBothFaces) {
  constexpr double tolerance = 1.0e-9;
  for (const double K : {300.0, 3.0e4, 3.0e6}) {
    const AdaptiveResults results =
        analyseStack(threeLayers(testing::springInterface(K), testing::bondedInterface), tolerance);
    ASSERT_TRUE(results.summary.toleranceReached);
    for (int point = 0; point < 3; ++point) {
      const Scales s = scalesAt(results, point);
      const Faces faces = facesOf(results, point, 0);
      for (int axis = 0; axis < 2; ++axis) {
        // shearStress[1] is tau_xz, [0] tau_yz.
        const double jump = faces.lower.displacement[axis] - faces.upper.displacement[axis];
        for (const ResponseRow* face : {&faces.upper, &faces.lower}) {
          EXPECT_NEAR(face->shearStress[1 - axis], K * jump, 1.0e-6 * s.stress)
              << "K " << K << ", point " << point << ", axis " << axis;
        }
      }
    }
  }
}

// The largest difference over the positions of two structures' results.
double differenceOf(const AdaptiveResults& a, const AdaptiveResults& b, int positions) {
  return testing::largestDifference(a, b, positions);
}

// K from 1e-4 to 1e9 psi/in: the responses move from full slip's to
// bonding's, and K = 0 is full slip. Towards bonding the distance falls as
// 1/K. Towards full slip it falls as K ln(1/(a K)), first order but for a
// logarithm: the spring holds the longest waves, those of m below about K
// (1 + nu) / E of the upper layer, as if bonded, and what those add
// falls only as their range shrinks. So ten times K gives ten times the
// distance near bonding and a little less than ten times, nearer ten the
// smaller K, near full slip.
TEST(ShearSpring, ApproachesFullSlipAndBonding) {
  constexpr double tolerance = 1.0e-10;
  const GeneralProblem slipping = threeLayers(testing::frictionless, testing::bondedInterface);
  const GeneralProblem bonded = threeLayers(testing::bondedInterface, testing::bondedInterface);
  const int n = slipping.loading.positionCount;
  const AdaptiveResults fullSlip = analyseStack(slipping, tolerance);
  const AdaptiveResults bonding = analyseStack(bonded, tolerance);
  const auto withSpring = [&](double K) {
    return analyseStack(threeLayers(testing::springInterface(K), testing::bondedInterface),
                        tolerance);
  };
  EXPECT_LT(differenceOf(withSpring(0.0), fullSlip, n), 1.0e-12);

  const double soft[] = {1.0e-4, 1.0e-3, 1.0e-2, 1.0e-1};
  const double stiff[] = {1.0e6, 1.0e7, 1.0e8, 1.0e9};
  double previousRatio = 10.0;
  for (int step = 0; step + 1 < 4; ++step) {
    const double nearSlip = differenceOf(withSpring(soft[step]), fullSlip, n);
    const double nextSlip = differenceOf(withSpring(soft[step + 1]), fullSlip, n);
    const double ratio = nextSlip / nearSlip;
    EXPECT_GT(ratio, 8.5) << "K " << soft[step];
    EXPECT_LT(ratio, previousRatio) << "K " << soft[step];
    previousRatio = ratio;
    const double nearBond = differenceOf(withSpring(stiff[step]), bonding, n);
    const double nextBond = differenceOf(withSpring(stiff[step + 1]), bonding, n);
    EXPECT_NEAR(nearBond / nextBond, 10.0, 0.1) << "K " << stiff[step];
    testing::recordMeasured("full_slip_ratio_per_decade_from_K_" + std::to_string(step), ratio);
    testing::recordMeasured("bonding_distance_times_K_" + std::to_string(step),
                            nearBond * stiff[step]);
  }
  // Between the two, the surface deflection under the wheel lies between
  // theirs and falls as the spring stiffens.
  double previous = fullSlip.rows[4].displacement[2];
  for (const double K : {1.0, 1.0e2, 1.0e4, 1.0e6}) {
    const double deflection = withSpring(K).rows[4].displacement[2];
    EXPECT_GT(deflection, previous) << "K " << K;  // upward positive: less deflection
    EXPECT_LT(deflection, bonding.rows[4].displacement[2]) << "K " << K;
    previous = deflection;
  }
}

}  // namespace
}  // namespace korvan
