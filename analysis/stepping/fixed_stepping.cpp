/*
 * Integrates a normalised problem over m with a fixed scheme whose initial step is chosen first.
 * The engine picks the step, adds the term at m = 0, lays out the work that stays the same for
 * each m, runs the stepping and lastly adds the half-space responses. A refusal at any stage
 * returns a fixed text and skips the rest.
 */
#include "analysis/stepping/fixed_stepping.hpp"

#include <array>
#include <cmath>

#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/stepping/initial_step.hpp"
#include "analysis/stepping/newton_cotes_rules.hpp"
#include "analysis/stepping/pair_table.hpp"
#include "analysis/stepping/pass_plan.hpp"
#include "analysis/stepping/stepping_run.hpp"
#include "analysis/stepping/zero_term.hpp"

namespace korvan {

namespace {

constexpr std::string_view stepNotPositive = "THE INITIAL INTEGRATION STEP IS NOT POSITIVE";
// The usual cause: log10(1/a)/2 + 1 <= 0 for a normalised radius a >= 100.
constexpr std::string_view radiusTooLarge =
    "THE INITIAL INTEGRATION STEP IS NOT POSITIVE: A LOADED-AREA RADIUS IS 100 OR MORE TIMES "
    "THE THICKNESS OF LAYER 1";
// At a = 100 the factor is -2/2 + 1 = 0, so the step vanishes; at a = 10 it is still 0.5.
constexpr double largestUsableRadius = 100.0;
constexpr std::string_view noConvergence = "THE INTEGRATION OVER M DOES NOT CONVERGE";

LayerData layerDataOf(const NormalisedProblem& problem) {
  LayerData layers;
  layers.modulus = problem.modulus;
  layers.poissonRatio = problem.poissonRatio;
  layers.interfaceDepth = problem.interfaceDepth;
  return layers;
}

}  // namespace

std::optional<std::string_view> FixedSteppingEngine::integrate(const NormalisedProblem& problem,
                                                               EngineIntegrals& integrals) {
  SteppingSummary& summary = summary_;
  // Cleared first, so that an engine used again shows nothing of the previous problem, even after
  // an early refusal.
  summary = SteppingSummary{};
  IntegrationSetup setup;
  setup.normalised = &problem;
  const double R = maxHorizontalDistance(problem);
  const double smallestModulus = minModulus(problem);
  setup.layers = layerDataOf(problem);
  setup.slip = SlipValues{problem.slip[0], problem.slip[1], problem.slip[2]};
  const double limit = stepLimitFor(R);
  const double aMax = largestRadius(loadedAreasOf(problem), problem.radius);
  const InitialStep initial =
      chooseInitialStep(setup.layers, setup.slip, aMax, limit, smallestModulus);
  summary.scheme = initial.scheme;
  summary.initialStep = initial.step;
  // Tested before the step: a stopped scan leaves the step at 0, which would otherwise be refused
  // with the wrong reason.
  if (initial.scanStopped) return noConvergence;
  if (!(std::isfinite(initial.step) && initial.step > 0.0)) {
    return aMax >= largestUsableRadius ? radiusTooLarge : stepNotPositive;
  }

  const int positionCount = positionsOf(problem);
  ResponseTable currentIntegrandTable;
  ResponseTable& integralTable = integrals.table;
  setup.start = startIntegration(initial.scheme, initial.step, initial.tolerance, limit,
                                 positionCount, currentIntegrandTable, integralTable);
  // Needs the step and the table that startIntegration has set up, so it cannot come earlier.
  addZeroTerm(problem, setup.start.step, integralTable);

  // Everything of a pass that does not change with m, laid out once.
  PairTable pairs;
  fillPairTable(problem, pairs);
  std::array<int, maxPositions> everyPosition{};
  for (int i = 0; i < positionCount; ++i) everyPosition[i] = i;
  PassPlan plan;
  planPass(problem, problem.interfaceDepth, pairs,
           std::span<const int>(everyPosition.data(), positionCount), plan);
  // The setup only points to the plan and the problem; both must stay alive until runStepping
  // returns.
  setup.plan = &plan;
  setup.path = runnableKernelPath(options_.kernels);
  setup.start.path = setup.path;

  // On failure the half-space responses are not added and the integral table is left incomplete,
  // while the summary stays readable.
  if (!runStepping(setup, options_.workers, integralTable, summary)) return noConvergence;
  addHalfSpaceResponses(problem, setup.path, options_.workers, integralTable);
  integrals.initialStep = initial.step;
  return std::nullopt;
}

SteppingResults analyseProblem(const Problem& problem, const ExecutionOptions& options) {
  FixedSteppingEngine engine(options);
  FramedResults framed = analyseInFrame(problem, engine);
  // The summary is read only after the frame has run the engine; before that it holds defaults.
  return {framed.refusal, framed.rows, engine.summary()};
}

}  // namespace korvan
