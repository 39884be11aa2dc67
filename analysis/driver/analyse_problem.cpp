#include "analysis/driver/analyse_problem.hpp"

#include <array>
#include <cmath>

#include "analysis/driver/fill_results.hpp"
#include "analysis/driver/initial_step.hpp"
#include "analysis/driver/integration_loop.hpp"
#include "analysis/driver/integration_rules.hpp"
#include "analysis/driver/normalisation.hpp"
#include "analysis/driver/position_integrands.hpp"
#include "analysis/driver/problem_checks.hpp"
#include "analysis/driver/zero_term.hpp"
#include "analysis/layers/bottom_layer_coefficients.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/transform/bessel.hpp"
#include "analysis/transform/half_space.hpp"

namespace korvan {

namespace {

constexpr std::string_view stepNotPositive = "THE INITIAL INTEGRATION STEP IS NOT POSITIVE";
// The usual cause: log10(1/a)/2 + 1 <= 0 for a normalised radius a >= 100.
constexpr std::string_view radiusTooLarge =
    "THE INITIAL INTEGRATION STEP IS NOT POSITIVE: A LOADED-AREA RADIUS IS 100 OR MORE TIMES "
    "THE THICKNESS OF LAYER 1";
constexpr double largestUsableRadius = 100.0;
constexpr std::string_view noConvergence = "THE INTEGRATION OVER M DOES NOT CONVERGE";
constexpr std::string_view responsesNotFinite = "THE COMPUTED RESPONSES ARE NOT FINITE NUMBERS";

// Everything one problem needs while it is integrated; it lives on the
// stack of analyseProblem.
struct DriverState {
  InterfaceDepths lambda{};
  LayerData layers;
  SlipValues slip;
  InitialStep initial;
  IntegrationState integration;
  ResponseTable currentIntegrandTable;
  ResponseTable integralTable;
  CoefficientSolution solution;
  bool needsBottomLayer = false;  // some position lies inside layer 5
  BottomLayerCoefficients bottomLayer;
  std::array<double, maxLoadedAreas> besselJ1Radius{};
  PairTable pairs{};
};

// The lengths as given, put back unchanged when a problem is refused after
// its scaling (a scaled value may have overflowed and cannot be restored).
struct GivenGeometry {
  std::array<double, maxLoadedAreas> radius{}, x{}, y{};
  std::array<double, maxPositions> positionX{}, positionY{}, positionZ{};
};

GivenGeometry geometryOf(const Problem& problem) {
  return {problem.radius,    problem.x,         problem.y,
          problem.positionX, problem.positionY, problem.positionZ};
}

void putBack(const GivenGeometry& given, Problem& problem) {
  problem.radius = given.radius;
  problem.x = given.x;
  problem.y = given.y;
  problem.positionX = given.positionX;
  problem.positionY = given.positionY;
  problem.positionZ = given.positionZ;
}

LayerData layerDataOf(const Problem& problem, const InterfaceDepths& lambda) {
  LayerData layers;
  layers.modulus = problem.modulus;
  layers.poissonRatio = problem.poissonRatio;
  layers.interfaceDepth = lambda;
  return layers;
}

bool resultsAreFinite(const Problem& problem) {
  for (int i = 0; i < positionsOf(problem); ++i) {
    const ResponseRow& row = problem.results[i];
    for (int c = 0; c < 3; ++c) {
      if (!std::isfinite(row.normalStress[c]) || !std::isfinite(row.shearStress[c]) ||
          !std::isfinite(row.displacement[c]) || !std::isfinite(row.normalStrain[c])) {
        return false;
      }
    }
  }
  return true;
}

// One pass of the stepping at m: the coefficients (with B5, D5 when a
// position needs them), J1(m a) of every loaded area, and every pair's
// integrand.
PassOutcome evaluatePass(const Problem& normalised, DriverState& s, double m, double tolerance,
                         ResponseTable& currentIntegrandTable) {
  if (s.initial.scheme == IntegrationScheme::weddle) {
    s.solution = solveCoefficients(m, s.layers, tolerance, s.slip);
  } else {
    s.solution = solveFullSlipCoefficients(m, s.layers, tolerance);
  }
  if (s.needsBottomLayer) {
    s.bottomLayer = bottomLayerCoefficients(m, s.layers, s.solution.coefficients);
  }
  besselJ1Array(loadedAreasOf(normalised), m, normalised.radius, s.besselJ1Radius);
  const TransformPoint point{m, &s.solution.coefficients, &s.besselJ1Radius, &s.bottomLayer};
  addPositionIntegrands(normalised, s.lambda, s.pairs, point, currentIntegrandTable);
  return {s.solution.statusFlag, s.solution.checkValue};
}

}  // namespace

std::optional<std::string_view> analyseProblem(Problem& problem) {
  IntegrationSummary ignored;
  return analyseProblem(problem, ignored);
}

std::optional<std::string_view> analyseProblem(Problem& problem, IntegrationSummary& summary) {
  summary = IntegrationSummary{};
  if (const auto invalid = findInvalidProblemData(problem)) return invalid;

  DriverState s;
  const GivenGeometry given = geometryOf(problem);
  s.lambda = normaliseProblem(problem);
  const auto giveUp = [&](std::string_view reason) -> std::optional<std::string_view> {
    putBack(given, problem);
    return reason;
  };
  if (const auto invalid = findInvalidProblemData(problem)) return giveUp(*invalid);

  const double R = maxHorizontalDistance(problem);
  const double smallestModulus = minModulus(problem);
  s.layers = layerDataOf(problem, s.lambda);
  s.slip = SlipValues{problem.slip[0], problem.slip[1], problem.slip[2]};
  const double limit = stepLimitFor(R);
  const double aMax = largestRadius(loadedAreasOf(problem), problem.radius);
  s.initial = chooseInitialStep(s.layers, s.slip, aMax, limit, smallestModulus);
  summary.scheme = s.initial.scheme;
  summary.initialStep = s.initial.step;
  if (const auto tooFar = findLoadTooFar(problem)) return giveUp(*tooFar);
  if (s.initial.scanStopped) return giveUp(noConvergence);
  if (!(std::isfinite(s.initial.step) && s.initial.step > 0.0)) {
    return giveUp(aMax >= largestUsableRadius ? radiusTooLarge : stepNotPositive);
  }

  const int positionCount = positionsOf(problem);
  s.integration = startIntegration(s.initial.scheme, s.initial.step, s.initial.tolerance, limit,
                                   positionCount, s.currentIntegrandTable, s.integralTable);
  addZeroTerm(problem, s.integration.step, s.integralTable);
  fillPairTable(problem, s.pairs);
  s.needsBottomLayer = hasSemiInfiniteLayerPositions(problem);
  const bool converged =
      stepUntilConverged(s.integration, positionCount, s.currentIntegrandTable, s.integralTable,
                         [&](double m, double tolerance, ResponseTable& table) {
                           ++summary.transformPoints;
                           return evaluatePass(problem, s, m, tolerance, table);
                         });
  summary.lastTransformParameter = s.integration.transformParameter;
  summary.lastStep = s.integration.step;
  if (!converged) return giveUp(noConvergence);

  addSurfaceHalfSpaceResponse(problem, s.integralTable);
  addBuriedHalfSpaceResponse(problem, s.integralTable);
  restoreProblem(problem, s.integralTable);
  fillResults(problem, s.integralTable, s.initial.step);
  if (!resultsAreFinite(problem)) return responsesNotFinite;
  return std::nullopt;
}

}  // namespace korvan
