#pragma once
// Problems, references and comparisons shared by the accurate analysis's
// tests. Responses are compared the way the analysis claims its accuracy:
// each stress relative to the largest stress of its position, each
// displacement relative to the largest displacement.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <boost/math/quadrature/gauss.hpp>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"
#include "tests/analysis/transform/point_load_reference.hpp"

namespace korvan::testing {

// Keeps a measured accuracy in the test's XML report (--gtest_output).
inline void recordMeasured(const std::string& name, double value) {
  std::ostringstream text;
  text.precision(2);
  text << std::scientific << value;
  ::testing::Test::RecordProperty(name, text.str());
}

// The results of analyse(problem, settings, workspace, results) at the
// tolerance; a refusal fails the test.
template <class P, class Analyse>
AdaptiveResults accurateResultsOf(const P& problem, double tolerance, Analyse analyse) {
  static AdaptiveWorkspace workspace;
  AdaptiveSettings settings;
  settings.tolerance = tolerance;
  AdaptiveResults results;
  const auto refused = analyse(problem, settings, workspace, results);
  EXPECT_FALSE(refused.has_value()) << *refused;
  return results;
}

inline AdaptiveResults analyseAccurate(const Problem& problem, double tolerance = 1.0e-6) {
  return accurateResultsOf(problem, tolerance, analyseAdaptively);
}

// A row's nine components in the table's order (u_z, u_x, u_y, sigma_x,
// sigma_y, sigma_z, tau_yz, tau_xz, tau_xy), displacements in inches.
inline ResponseComponents componentsOf(const ResponseRow& row) {
  return {row.displacement[2], row.displacement[0], row.displacement[1],
          row.normalStress[0], row.normalStress[1], row.normalStress[2],
          row.shearStress[0],  row.shearStress[1],  row.shearStress[2]};
}

inline double stressScaleOf(const ResponseComponents& c) {
  double s = 0.0;
  for (int k = normalStressX; k <= shearStressXY; ++k) s = std::max(s, std::fabs(c[k]));
  return s;
}

inline double displacementScaleOf(const ResponseComponents& c) {
  double s = 0.0;
  for (int k = verticalDisplacement; k <= displacementY; ++k) s = std::max(s, std::fabs(c[k]));
  return s;
}

// The largest difference of two sets of responses of one position, each
// group relative to the reference's largest magnitude in it.
inline double relativeDifference(const ResponseComponents& value,
                                 const ResponseComponents& reference) {
  const double stress = stressScaleOf(reference);
  const double displacement = displacementScaleOf(reference);
  double worst = 0.0;
  for (int k = 0; k < responseComponentCount; ++k) {
    const double scale = k <= displacementY ? displacement : stress;
    worst = std::max(worst, std::fabs(value[k] - reference[k]) / scale);
  }
  return worst;
}

// A homogeneous half-space under a uniform pressure p on a circle of
// radius a, on the circle's axis at depth z, in closed form: compression
// positive, the vertical displacement entry the negative of the downward
// movement (inches).
inline ResponseComponents onAxisClosedForm(double p, double a, double nu, double E, double z) {
  const double s = std::sqrt(a * a + z * z);
  const double c = z * z * z / (s * s * s);
  ResponseComponents r{};
  r[normalStressZ] = p * (1.0 - c);
  r[normalStressX] = r[normalStressY] = 0.5 * p * ((1.0 + 2.0 * nu) - 2.0 * (1.0 + nu) * z / s + c);
  r[verticalDisplacement] = -p * (1.0 + nu) / E * (a * a / s + (1.0 - 2.0 * nu) * (s - z));
  return r;
}

// The point-load solution summed over the loaded circle by Gauss-Legendre
// in the radius and the trapezoidal rule in the angle (spectrally accurate
// for a periodic integrand): far below 1e-9 for depths of a third of the
// radius and more. Lengths in inches, displacements in inches.
inline ResponseComponents circleLoadReference(double p, double a, double nu, double E, double x,
                                              double y, double z) {
  constexpr int angles = 192;
  using Gauss = boost::math::quadrature::gauss<double, 40>;
  ResponseComponents sum{};
  const double dpsi = 2.0 * std::numbers::pi / angles;
  for (int pieces = 0; pieces < 4; ++pieces) {  // four radial pieces
    const double s0 = a * pieces / 4.0;
    const double s1 = a * (pieces + 1) / 4.0;
    const auto& nodes = Gauss::abscissa();
    const auto& weights = Gauss::weights();
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      for (const double sign : {-1.0, 1.0}) {
        if (nodes[n] == 0.0 && sign < 0.0) continue;
        const double s = 0.5 * (s0 + s1) + sign * 0.5 * (s1 - s0) * nodes[n];
        const double ws = 0.5 * (s1 - s0) * weights[n];
        for (int k = 0; k < angles; ++k) {
          const double psi = (k + 0.5) * dpsi;
          const ResponseComponents part = pointLoadResponse(
              p * s * ws * dpsi, nu, E, x - s * std::cos(psi), y - s * std::sin(psi), z);
          for (int c = 0; c < responseComponentCount; ++c) sum[c] += part[c];
        }
      }
    }
  }
  return sum;
}

// A structure of five equal layers: a homogeneous half-space.
inline Problem homogeneousProblem(double E, double nu) {
  return layeredProblem({E, E, E, E, E}, {nu, nu, nu, nu, nu});
}

// The layer that a depth lies in, for the thicknesses 4, 12, 10, 20 in.
inline int layerAtDepth(double z) {
  if (z <= 4.0) return 1;
  if (z <= 16.0) return 2;
  if (z <= 26.0) return 3;
  if (z <= 46.0) return 4;
  return 5;
}

}  // namespace korvan::testing
