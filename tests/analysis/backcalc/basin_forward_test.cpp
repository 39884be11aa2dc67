// The forward basin of the back-calculation: its deflections are those of
// korvan's own analysis of the same structure (accurate mode, the vertical
// displacement at the surface), and its derivatives with respect to each
// layer's log modulus those of central differences of whole analyses, for
// three- to five-layer structures with every kind of interface.

#include "analysis/backcalc/basin_forward.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/input/layered_conversion.hpp"
#include "backcalc_structures.hpp"
#include "korvan/analysis.hpp"

namespace korvan {
namespace {

using testing::plateRadius;
using testing::sensorOffsets;

constexpr double pressure = 80.0;  // psi

// The surface deflections (mils, downward) of korvan's accurate mode.
std::vector<double> analysedBasin(LayeredProblem p) {
  p.loadedAreas = {LoadedArea::withPressure(pressure, plateRadius, 0.0, 0.0)};
  p.positions.clear();
  for (const double r : sensorOffsets) p.positions.push_back({r, 0.0, 0.0, 1});
  const Result<Results> results =
      analyse(p, AnalysisChoice{.mode = AnalysisMode::accurate, .tolerance = 1e-12});
  EXPECT_TRUE(results.ok()) << results.error().message;
  std::vector<double> w;
  for (const PositionResult& position : results->positions) {
    w.push_back(-position.displacementMils[2]);
  }
  return w;
}

struct ForwardBasin {
  std::vector<double> w;                // mils
  std::vector<std::vector<double>> dw;  // [layer][sensor], mils per unit of ln E
  double largestError = 0.0;            // mils
};

ForwardBasin forwardBasin(const LayeredProblem& p, double relativeAllowance,
                          double cutTolerance = 0.0) {
  GeneralProblem general;
  EXPECT_FALSE(input::toGeneralProblem(p, general).has_value());
  const NormalisedGeneralProblem normalised = normaliseGeneralProblem(general);
  const double L = normalised.loading.lengthUnit;
  std::vector<double> offsets;
  for (const double r : sensorOffsets) offsets.push_back(r / L);
  backcalc::BasinForward forward;
  forward.prepare(normalised, plateRadius / L, offsets);
  const double softest = *std::min_element(normalised.modulus.begin(), normalised.modulus.end());
  const std::vector<double> allowance(offsets.size(),
                                      relativeAllowance * 2.0 * plateRadius / L / softest);
  const backcalc::BasinRun run = forward.run(normalised.modulus, allowance, cutTolerance);
  EXPECT_EQ(run.stop, adaptive::QuadratureStop::toleranceReached);
  const double toMils = pressure * L * 1000.0;
  ForwardBasin basin;
  basin.dw.assign(forward.layerCount(), {});
  for (int s = 0; s < forward.sensorCount(); ++s) {
    basin.w.push_back(forward.deflection(s) * toMils);
    basin.largestError = std::max(basin.largestError, forward.error(s) * toMils);
    for (int j = 0; j < forward.layerCount(); ++j) {
      basin.dw[j].push_back(forward.derivative(s, j) * toMils);
    }
  }
  return basin;
}

TEST(BasinForward, DeflectionsAreThoseOfTheAnalysis) {
  for (const testing::TestStructure& s : testing::testStructures()) {
    const std::vector<double> expected = analysedBasin(s.problem);
    const ForwardBasin basin = forwardBasin(s.problem, 1e-10);
    ASSERT_EQ(basin.w.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(basin.w[i], expected[i], 1e-7 * expected[0])
          << s.name << " sensor at " << sensorOffsets[i];
    }
    // The estimate bounds the error and is near the allowance asked for.
    EXPECT_LT(basin.largestError, 1e-8 * expected[0]) << s.name;
  }
}

// A thin top layer over thick ones: at the m the surface needs, exp(-m h)
// of the layers below underflows (h over 700 of layer 1's thickness), and
// the solves stop at the layers whose reflections reach the surface.
TEST(BasinForward, LargeTransformParametersStaySound) {
  const LayeredProblem thin = testing::structureOf(
      {{6.0e5, 0.35, 0.5}, {5.0e4, 0.4, 400.0}, {2.0e4, 0.4, 600.0}, {1.0e4, 0.45, 0.0}},
      {Interface::bonded(), Interface::spring(1.0e3), Interface::fullSlip()});
  const std::vector<double> expected = analysedBasin(thin);
  const ForwardBasin basin = forwardBasin(thin, 1e-10);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(basin.w[i], expected[i], 1e-7 * expected[0]) << "sensor at " << sensorOffsets[i];
    for (const std::vector<double>& dw : basin.dw) EXPECT_TRUE(std::isfinite(dw[i]));
  }
}

// At a tolerance fit for noisy readings, and from the coarse first cut the
// fit starts from, the deflections are still within the estimate.
TEST(BasinForward, LooserAllowanceHoldsItsEstimate) {
  for (const testing::TestStructure& s : testing::testStructures()) {
    const std::vector<double> expected = analysedBasin(s.problem);
    const ForwardBasin basin = forwardBasin(s.problem, 1e-5, 1e-4);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_LE(std::fabs(basin.w[i] - expected[i]), basin.largestError + 1e-9 * expected[0])
          << s.name << " sensor at " << sensorOffsets[i];
    }
  }
}

TEST(BasinForward, DerivativesAgreeWithCentralDifferencesOfAnalyses) {
  const double h = 1e-3;  // in ln E
  for (const testing::TestStructure& s : testing::testStructures()) {
    const ForwardBasin basin = forwardBasin(s.problem, 1e-11);
    for (std::size_t j = 0; j < s.problem.layers.size(); ++j) {
      LayeredProblem up = s.problem, down = s.problem;
      up.layers[j].modulus *= std::exp(h);
      down.layers[j].modulus *= std::exp(-h);
      const std::vector<double> wUp = analysedBasin(up), wDown = analysedBasin(down);
      std::vector<double> difference;
      double scale = 0.0;
      for (std::size_t i = 0; i < wUp.size(); ++i) {
        difference.push_back((wUp[i] - wDown[i]) / (2.0 * h));
        scale = std::max(scale, std::fabs(difference.back()));
      }
      for (std::size_t i = 0; i < wUp.size(); ++i) {
        EXPECT_NEAR(basin.dw[j][i], difference[i], 1e-6 * scale + 1e-9 * basin.w[0])
            << s.name << " d/d ln E" << j + 1 << " at sensor " << sensorOffsets[i];
      }
    }
  }
}

}  // namespace
}  // namespace korvan
