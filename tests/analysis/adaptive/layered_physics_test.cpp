// Properties every layered solution has, whatever its layers: the vertical
// stress on any horizontal plane carries the whole load; the interface
// conditions hold on both faces of every interface; loads superpose and
// mirror images give mirrored responses. Checked on bonded, partial-slip
// and full-slip structures.

#include <gtest/gtest.h>

#include <boost/math/quadrature/gauss.hpp>
#include <cmath>
#include <numbers>
#include <string>

#include "analysis/adaptive/work_bound.hpp"
#include "tests/analysis/adaptive/adaptive_test_support.hpp"

namespace korvan {
namespace {

struct StructureCase {
  const char* name;
  std::array<double, 3> slip;
};

// A stiff asphalt over a base, a subbase, a subgrade and a stiffer layer 5.
Problem layeredCase(const StructureCase& c) {
  Problem problem =
      testing::layeredProblem({400000, 40000, 15000, 8000, 20000}, {.35, .40, .40, .45, .40});
  problem.slip = c.slip;
  return problem;
}

class LayeredPhysics : public ::testing::TestWithParam<StructureCase> {};

const StructureCase structures[] = {
    {"bonded", {1.0, 1.0, 1.0}},
    {"partial_slip", {5.0, 1.0, 1.0}},
    {"full_slip", {0.0, 0.0, 1.0}},
};

// The integral of sigma_z over the plane at depth z, from positions on a
// ray at the Gauss points of eight pieces of r that grow geometrically out
// to 250 times the larger of z and the radius. A layered structure spreads
// the load far (sigma_z falls off about as r^-4 there); beyond the last
// piece the stress follows a power of r whose exponent two more positions
// measure, and that tail carries 1e-5 to 1e-4 of the load.
TEST_P(LayeredPhysics, VerticalStressOnAPlaneCarriesTheLoad) {
  constexpr double load = 9000.0;
  constexpr double radius = 6.0;
  using Gauss = boost::math::quadrature::gauss<double, 6>;
  const double edges[] = {0.0, 0.5, 1.0, 2.5, 6.0, 15.0, 40.0, 100.0, 250.0};
  double worst = 0.0;
  for (const double z : {4.0, 12.0}) {
    Problem problem = layeredCase(GetParam());
    testing::addLoad(problem, load, radius, 0.0, 0.0);
    const double b = std::max(radius, z);
    double weights[maxPositions] = {};
    for (int piece = 0; piece + 1 < 9; ++piece) {
      const double r0 = edges[piece] * b;
      const double r1 = edges[piece + 1] * b;
      const auto& x = Gauss::abscissa();
      const auto& w = Gauss::weights();
      for (std::size_t n = 0; n < x.size(); ++n) {
        for (const double sign : {-1.0, 1.0}) {
          const double r = 0.5 * (r0 + r1) + sign * 0.5 * (r1 - r0) * x[n];
          weights[problem.positionCount] = 2.0 * std::numbers::pi * r * 0.5 * (r1 - r0) * w[n];
          testing::addPosition(problem, testing::layerAtDepth(z), r, 0.0, z);
        }
      }
    }
    const int edge = problem.positionCount;
    const double R = edges[8] * b;
    testing::addPosition(problem, testing::layerAtDepth(z), R, 0.0, z);
    testing::addPosition(problem, testing::layerAtDepth(z), 1.4 * R, 0.0, z);
    // 50 positions out to 3000 in under one load take 1250 panels: more
    // than the default bound on the work gives (adaptive/work_bound.hpp).
    static AdaptiveWorkspace workspace;
    AdaptiveResults results;
    const AdaptiveSettings settings{.maxWork = 5 * adaptive::transformWorkBoundAt(1.0e-6)};
    ASSERT_FALSE(analyseAdaptively(problem, settings, workspace, results));
    EXPECT_TRUE(results.summary.toleranceReached)
        << "depth " << z << " panels " << results.summary.panels << " error "
        << results.summary.largestEstimatedError;
    double total = 0.0;
    for (int i = 0; i < edge; ++i) total += weights[i] * results.rows[i].normalStress[2];
    const double atEdge = results.rows[edge].normalStress[2];
    const double exponent =
        std::log(atEdge / results.rows[edge + 1].normalStress[2]) / std::log(1.4);
    const double tail = 2.0 * std::numbers::pi * atEdge * R * R / (exponent - 2.0);
    total += tail;
    // The pressure on the circle, p pi a^2 with the exact pi.
    const double applied = problem.pressure[0] * std::numbers::pi * radius * radius;
    const double difference = std::fabs(total - applied) / applied;
    EXPECT_LT(difference, 2.0e-5) << "depth " << z << " exponent " << exponent << " tail "
                                  << tail / applied;
    worst = std::max(worst, difference);
  }
  testing::recordMeasured("worst_relative_difference", worst);
}

// Interface k (1 to 4) at depth d: positions at the same plan point on
// both faces, at the centre, inside, on and beyond the rim.
TEST_P(LayeredPhysics, InterfaceConditionsHoldOnBothFaces) {
  const StructureCase& c = GetParam();
  Problem problem = layeredCase(c);
  testing::addLoad(problem, 9000.0, 6.0, 0.0, 0.0);
  const double depths[] = {4.0, 16.0, 26.0, 46.0};
  const double plan[][2] = {{0.0, 0.0}, {3.0, 1.0}, {6.0, 0.0}, {8.0, 9.0}, {0.0, 20.0}};
  for (int k = 0; k < 4; ++k) {
    for (const auto& xy : plan) {
      testing::addPosition(problem, k + 1, xy[0], xy[1], depths[k]);
      testing::addPosition(problem, k + 2, xy[0], xy[1], depths[k]);
    }
  }
  const AdaptiveResults results = testing::analyseAccurate(problem);
  EXPECT_TRUE(results.summary.toleranceReached);
  const bool fullSlip = c.slip[0] == 0.0;
  double worst = 0.0;
  const auto check = [&](double value, double expected, double scale, const std::string& what) {
    const double difference = std::fabs(value - expected) / scale;
    EXPECT_LT(difference, 2.0e-6) << what;
    worst = std::max(worst, difference);
  };
  for (int i = 0; i < problem.positionCount; i += 2) {
    const int k = i / 10;  // interface index, 0-based
    const ResponseComponents above = testing::componentsOf(results.rows[i]);
    const ResponseComponents below = testing::componentsOf(results.rows[i + 1]);
    const double stress = std::max(testing::stressScaleOf(above), testing::stressScaleOf(below));
    const double moved =
        std::max(testing::displacementScaleOf(above), testing::displacementScaleOf(below));
    const std::string where = std::string(c.name) + " interface " + std::to_string(k + 1) +
                              " position " + std::to_string(i + 1);
    check(above[normalStressZ], below[normalStressZ], stress, where + " sigma_z");
    check(above[verticalDisplacement], below[verticalDisplacement], moved, where + " u_z");
    const bool slipFree = fullSlip && k < 2;
    if (slipFree) {
      for (const int shear : {shearStressXZ, shearStressYZ}) {
        check(above[shear], 0.0, stress, where + " shear above");
        check(below[shear], 0.0, stress, where + " shear below");
      }
      continue;
    }
    const double s = (!fullSlip && k < 3) ? c.slip[k] : 1.0;
    for (const int shear : {shearStressXZ, shearStressYZ}) {
      check(above[shear], below[shear], stress, where + " shear");
    }
    for (const int horizontal : {displacementX, displacementY}) {
      check(above[horizontal], s * below[horizontal], moved, where + " horizontal displacement");
    }
  }
  testing::recordMeasured("worst_relative_difference", worst);
}

// Two loads at once give the sum of each alone; a position mirrored in the
// plane x = 0 of a load on it gives the mirrored response.
TEST_P(LayeredPhysics, LoadsSuperposeAndMirrorImagesMirror) {
  const double plan[][2] = {{0.0, 0.0}, {5.0, 2.0}, {-5.0, 2.0}, {13.0, -4.0}, {-13.0, -4.0}};
  const double depths[] = {0.0, 3.0, 10.0, 30.0, 60.0};
  const auto withLoads = [&](bool first, bool second) {
    Problem problem = layeredCase(GetParam());
    if (first) testing::addLoad(problem, 9000.0, 6.0, 0.0, 0.0);
    if (second) testing::addLoad(problem, 5000.0, 4.0, 14.0, 7.0);
    for (const double z : depths) {
      for (const auto& xy : plan)
        testing::addPosition(problem, testing::layerAtDepth(z), xy[0], xy[1], z);
    }
    return problem;
  };
  const Problem both = withLoads(true, true);
  const AdaptiveResults together = testing::analyseAccurate(both);
  const AdaptiveResults first = testing::analyseAccurate(withLoads(true, false));
  const AdaptiveResults second = testing::analyseAccurate(withLoads(false, true));
  double worst = 0.0;
  for (int i = 0; i < both.positionCount; ++i) {
    const ResponseComponents a = testing::componentsOf(first.rows[i]);
    const ResponseComponents b = testing::componentsOf(second.rows[i]);
    ResponseComponents sum{};
    for (int c = 0; c < responseComponentCount; ++c) sum[c] = a[c] + b[c];
    const double difference =
        testing::relativeDifference(testing::componentsOf(together.rows[i]), sum);
    EXPECT_LT(difference, 3.0e-6) << "position " << i + 1;
    worst = std::max(worst, difference);
  }
  // Under the first load alone, x -> -x flips u_x, tau_xz and tau_xy.
  for (int i = 1; i < both.positionCount; i += 5) {
    for (const int pair : {0, 2}) {
      ResponseComponents mirrored = testing::componentsOf(first.rows[i + pair + 1]);
      for (const int odd : {displacementX, shearStressXZ, shearStressXY})
        mirrored[odd] = -mirrored[odd];
      const double difference =
          testing::relativeDifference(testing::componentsOf(first.rows[i + pair]), mirrored);
      EXPECT_LT(difference, 1.0e-6) << "position " << i + pair + 1;
      worst = std::max(worst, difference);
    }
  }
  testing::recordMeasured("worst_relative_difference", worst);
}

INSTANTIATE_TEST_SUITE_P(Structures, LayeredPhysics, ::testing::ValuesIn(structures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan
