/*
 * Carries one problem from its checks to its results, or returns the reason why it was refused.
 * The Problem is changed in place: its lengths are scaled, the step choice, the pass plan and the
 * integration all work on the scaled values, and the lengths are turned back before the results
 * are filled in. Refusals between scaling and restoring therefore go through giveUp, which puts
 * the saved lengths back. The integral table gathers the zero term, the integration and the
 * half-space responses in turn.
 */
#include "analysis/driver/analyse_problem.hpp"

#include <array>
#include <cmath>

#include "analysis/driver/fill_results.hpp"
#include "analysis/driver/initial_step.hpp"
#include "analysis/driver/integrate_positions.hpp"
#include "analysis/driver/integration_rules.hpp"
#include "analysis/driver/normalisation.hpp"
#include "analysis/driver/pass_plan.hpp"
#include "analysis/driver/position_integrands.hpp"
#include "analysis/driver/problem_checks.hpp"
#include "analysis/driver/zero_term.hpp"
#include "analysis/layers/layer_coefficients.hpp"

namespace korvan {

namespace {

constexpr std::string_view stepNotPositive = "THE INITIAL INTEGRATION STEP IS NOT POSITIVE";
// The usual cause: log10(1/a)/2 + 1 <= 0 for a normalised radius a >= 100.
constexpr std::string_view radiusTooLarge =
    "THE INITIAL INTEGRATION STEP IS NOT POSITIVE: A LOADED-AREA RADIUS IS 100 OR MORE TIMES "
    "THE THICKNESS OF LAYER 1";
// Measured in thicknesses of layer 1. At a = 100 the formula gives -2/2 + 1 = 0, while a = 25
// still gives about 0.30.
constexpr double largestUsableRadius = 100.0;
constexpr std::string_view noConvergence = "THE INTEGRATION OVER M DOES NOT CONVERGE";

// The lengths as given, put back unchanged when a problem is refused after
// its scaling (a scaled value may have overflowed and cannot be restored).
struct GivenGeometry {
  std::array<double, maxLoadedAreas> radius{}, x{}, y{};
  std::array<double, maxPositions> positionX{}, positionY{}, positionZ{};
};

// The order must match the members of GivenGeometry: the arrays within each group have the same
// type, so swapping x and y would compile and put the lengths back wrongly.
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

}  // namespace

std::optional<std::string_view> analyseProblem(Problem& problem) {
  IntegrationSummary ignored;
  return analyseProblem(problem, ignored);
}

std::optional<std::string_view> analyseProblem(Problem& problem, IntegrationSummary& summary) {
  return analyseProblem(problem, summary, ExecutionOptions{});
}

std::optional<std::string_view> analyseProblem(Problem& problem, IntegrationSummary& summary,
                                               const ExecutionOptions& options) {
  // Cleared before the first check, so that a problem refused early does not keep the summary of
  // an earlier one.
  summary = IntegrationSummary{};
  // Nothing is scaled yet, so this refusal needs no giveUp.
  if (const auto invalid = findInvalidProblemData(problem)) return invalid;

  // Must be taken before normaliseProblem, which overwrites these lengths.
  const GivenGeometry given = geometryOf(problem);
  const InterfaceDepths lambda = normaliseProblem(problem);
  const auto giveUp = [&](std::string_view reason) -> std::optional<std::string_view> {
    putBack(given, problem);
    return reason;
  };
  // The same check again, on the scaled values: a length of 1e306 over a thickness of 0.001
  // overflows although both were finite as given.
  if (const auto invalid = findInvalidProblemData(problem)) return giveUp(*invalid);

  IntegrationSetup setup;
  // Points at the caller's problem, whose lengths must stay scaled until the integration is over.
  setup.normalised = &problem;
  const double R = maxHorizontalDistance(problem);
  const double smallestModulus = minModulus(problem);
  setup.layers = layerDataOf(problem, lambda);
  setup.slip = SlipValues{problem.slip[0], problem.slip[1], problem.slip[2]};
  const double limit = stepLimitFor(R);
  const double aMax = largestRadius(loadedAreasOf(problem), problem.radius);
  const InitialStep initial =
      chooseInitialStep(setup.layers, setup.slip, aMax, limit, smallestModulus);
  // Recorded ahead of the refusals below, so the summary shows the scheme and step even when they
  // lead to one.
  summary.scheme = initial.scheme;
  summary.initialStep = initial.step;
  if (const auto tooFar = findLoadTooFar(problem)) return giveUp(*tooFar);
  if (initial.scanStopped) return giveUp(noConvergence);
  // Stops a zero, negative, infinite or NaN step before the integration starts from it. With a
  // largest radius of 120 the reason names the radius; with 3 it is the general one.
  if (!(std::isfinite(initial.step) && initial.step > 0.0)) {
    return giveUp(aMax >= largestUsableRadius ? radiusTooLarge : stepNotPositive);
  }

  const int positionCount = positionsOf(problem);
  ResponseTable currentIntegrandTable;
  ResponseTable integralTable;
  setup.start = startIntegration(initial.scheme, initial.step, initial.tolerance, limit,
                                 positionCount, currentIntegrandTable, integralTable);
  addZeroTerm(problem, setup.start.step, integralTable);

  // Everything of a pass that does not change with m, laid out once.
  PairTable pairs;
  fillPairTable(problem, pairs);
  // The plan takes a list of positions; here it is all of them, so three positions give 0, 1, 2
  // and the span hides the unused rest.
  std::array<int, maxPositions> everyPosition{};
  for (int i = 0; i < positionCount; ++i) everyPosition[i] = i;
  PassPlan plan;
  planPass(problem, lambda, pairs, std::span<const int>(everyPosition.data(), positionCount), plan);
  // Only the address is kept, so plan has to stay alive and unchanged while integratePositions
  // runs.
  setup.plan = &plan;
  // Chosen once and handed to the start, the integration and the half-space responses, so that
  // they all use the same path.
  setup.path = runnableKernelPath(options.kernels);
  setup.start.path = setup.path;

  if (!integratePositions(setup, options.workers, integralTable, summary)) {
    return giveUp(noConvergence);
  }
  // Has to come before restoreProblem, while the problem and the table are still in scaled units.
  addHalfSpaceResponses(problem, setup.path, options.workers, integralTable);
  restoreProblem(problem, integralTable);
  fillResults(problem, integralTable, initial.step);
  // The lengths are already restored here, so the reason is returned without giveUp; the results
  // have been filled in by then.
  if (!resultsAreFinite(problem.results, positionCount)) return responsesNotFinite;
  return std::nullopt;
}

}  // namespace korvan
