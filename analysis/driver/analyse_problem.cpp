#include "analysis/driver/analyse_problem.hpp"

#include <array>
#include <cmath>

#include "analysis/driver/fill_results.hpp"
#include "analysis/driver/initial_step.hpp"
#include "analysis/driver/integration_loop.hpp"
#include "analysis/driver/integration_rules.hpp"
#include "analysis/driver/normalisation.hpp"
#include "analysis/driver/pass_plan.hpp"
#include "analysis/driver/position_integrands.hpp"
#include "analysis/driver/problem_checks.hpp"
#include "analysis/driver/worker_set.hpp"
#include "analysis/driver/zero_term.hpp"
#include "analysis/layers/bottom_layer_coefficients.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/transform/buried_half_space_plan.hpp"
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
// The Weddle step never exceeds 0.5 / R, so the stepping up to m = 20 takes
// about 40 R passes: a load 25000 top-layer thicknesses from a position
// would take a million passes (hours for a large problem) for a
// contribution that is lost in the rounding.
constexpr double largestPlanDistance = 25000.0;
constexpr std::string_view loadTooFar =
    "A LOADED AREA LIES MORE THAN 25000 TIMES THE THICKNESS OF LAYER 1 FROM A POSITION";
constexpr std::string_view responsesNotFinite = "THE COMPUTED RESPONSES ARE NOT FINITE NUMBERS";

// What every share of the positions reads while the problem is integrated;
// it lives on the stack of analyseProblem.
struct ProblemSetup {
  const Problem* normalised = nullptr;
  InterfaceDepths lambda{};
  LayerData layers;
  SlipValues slip;
  IntegrationState start;  // after startIntegration
  PairTable pairs;
  KernelPath path = KernelPath::scalar;
};

// A share's own working state; it lives on the stack of its thread.
struct ShareState {
  PassPlan plan;
  PassScratch scratch;
  ResponseTable currentIntegrandTable;
  ResponseTable integralTable;  // row k is the share's k-th position
  CoefficientSolution solution;
  BottomLayerCoefficients bottomLayer;
  BuriedHalfSpacePlan buriedPlan;
  CircleIntegralTable circleIntegrals;
};

struct ShareOutcome {
  bool converged = false;
  IntegrationSummary summary;
};

// The positions of a problem dealt out over the workers, each share in
// ascending order.
struct PositionShares {
  int shareCount = 1;
  std::array<int, maxPositions> sizes{};
  std::array<std::array<int, maxPositions>, maxPositions> positions{};
  std::span<const int> share(int k) const {
    return {positions[k].data(), static_cast<std::size_t>(sizes[k])};
  }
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

// Consecutive positions go to the same share (in the usual lists they lie
// side by side and so share many plan distances to the loads), cut where
// the estimated work is balanced: a pair steps through every m, and a pair
// inside layer 1 below the surface adds the integrals over its circle,
// which cost about twice as much again.
PositionShares dealPositions(const Problem& problem, int workerCount) {
  const int positionCount = positionsOf(problem);
  PositionShares shares;
  shares.shareCount = workerCount < positionCount ? workerCount : positionCount;
  if (shares.shareCount < 1) shares.shareCount = 1;
  std::array<long long, maxPositions> cost{};
  long long total = 0;
  for (int i = 0; i < positionCount; ++i) {
    const bool buried = problem.positionLayer[i] == 1 && problem.positionZ[i] != 0.0;
    cost[i] = 1 + static_cast<long long>(loadedAreasOf(problem)) * (buried ? 3 : 1);
    total += cost[i];
  }
  long long before = 0;
  for (int i = 0; i < positionCount; ++i) {
    const long long k = before * shares.shareCount / total;
    shares.positions[k][shares.sizes[k]++] = i;
    before += cost[i];
  }
  return shares;
}

// One pass of the stepping at m for a share: the coefficients (with B5, D5
// when a position needs them) and every planned pair's integrand.
PassOutcome evaluatePass(const ProblemSetup& setup, ShareState& s, double m, double tolerance,
                         ResponseTable& currentIntegrandTable) {
  if (setup.start.scheme == IntegrationScheme::weddle) {
    s.solution = solveCoefficients(m, setup.layers, tolerance, setup.slip);
  } else {
    s.solution = solveFullSlipCoefficients(m, setup.layers, tolerance);
  }
  if (s.plan.needsBottomLayer) {
    s.bottomLayer = bottomLayerCoefficients(m, setup.layers, s.solution.coefficients);
  }
  addPlannedIntegrands(s.plan, m, s.solution.coefficients, s.bottomLayer, setup.path, s.scratch,
                       currentIntegrandTable);
  return {s.solution.statusFlag, s.solution.checkValue};
}

// Integrates the share's positions from the m = 0 terms already in their
// rows of integralTable and adds their half-space responses. Every share
// steps through the same values of m, solving the layered system at each
// (the solve does not depend on the positions), so a position's row gets
// the same operations in the same order whatever share it is in. Writes
// only the share's rows.
ShareOutcome integrateShare(const ProblemSetup& setup, std::span<const int> positions,
                            ShareState& s, ResponseTable& integralTable) {
  const Problem& problem = *setup.normalised;
  const int count = static_cast<int>(positions.size());
  planPass(problem, setup.lambda, setup.pairs, positions, s.plan);
  for (int k = 0; k < count; ++k) s.integralTable.rows[k] = integralTable.rows[positions[k]];
  ShareOutcome outcome;
  IntegrationState state = setup.start;
  outcome.converged = stepUntilConverged(state, count, s.currentIntegrandTable, s.integralTable,
                                         [&](double m, double tolerance, ResponseTable& table) {
                                           ++outcome.summary.transformPoints;
                                           return evaluatePass(setup, s, m, tolerance, table);
                                         });
  outcome.summary.lastTransformParameter = state.transformParameter;
  outcome.summary.lastStep = state.step;
  for (int k = 0; k < count; ++k) integralTable.rows[positions[k]] = s.integralTable.rows[k];
  if (!outcome.converged) return outcome;

  addSurfaceHalfSpaceResponse(problem, positions, integralTable);
  planBuriedHalfSpace(problem, positions, s.buriedPlan);
  integrateCircles(s.buriedPlan, 0, s.buriedPlan.circleCount, s.circleIntegrals);
  addBuriedHalfSpaceResponse(problem, positions, s.buriedPlan, s.circleIntegrals, integralTable);
  return outcome;
}

}  // namespace

std::optional<std::string_view> analyseProblem(Problem& problem) {
  IntegrationSummary ignored;
  return analyseProblem(problem, ignored);
}

std::optional<std::string_view> analyseProblem(Problem& problem, IntegrationSummary& summary) {
  return analyseProblem(problem, summary, AnalysisOptions{});
}

std::optional<std::string_view> analyseProblem(Problem& problem, IntegrationSummary& summary,
                                               const AnalysisOptions& options) {
  summary = IntegrationSummary{};
  if (const auto invalid = findInvalidProblemData(problem)) return invalid;

  ProblemSetup setup;
  const GivenGeometry given = geometryOf(problem);
  setup.lambda = normaliseProblem(problem);
  setup.normalised = &problem;
  const auto giveUp = [&](std::string_view reason) -> std::optional<std::string_view> {
    putBack(given, problem);
    return reason;
  };
  if (const auto invalid = findInvalidProblemData(problem)) return giveUp(*invalid);

  const double R = maxHorizontalDistance(problem);
  const double smallestModulus = minModulus(problem);
  setup.layers = layerDataOf(problem, setup.lambda);
  setup.slip = SlipValues{problem.slip[0], problem.slip[1], problem.slip[2]};
  const double limit = stepLimitFor(R);
  const double aMax = largestRadius(loadedAreasOf(problem), problem.radius);
  const InitialStep initial =
      chooseInitialStep(setup.layers, setup.slip, aMax, limit, smallestModulus);
  if (initial.scheme == IntegrationScheme::weddle && !(R <= largestPlanDistance)) {
    return giveUp(loadTooFar);
  }
  if (initial.scanStopped) return giveUp(noConvergence);
  if (!(std::isfinite(initial.step) && initial.step > 0.0)) {
    return giveUp(aMax >= largestUsableRadius ? radiusTooLarge : stepNotPositive);
  }

  const int positionCount = positionsOf(problem);
  ResponseTable currentIntegrandTable;
  ResponseTable integralTable;
  setup.start = startIntegration(initial.scheme, initial.step, initial.tolerance, limit,
                                 positionCount, currentIntegrandTable, integralTable);
  addZeroTerm(problem, setup.start.step, integralTable);
  fillPairTable(problem, setup.pairs);
  setup.path = runnableKernelPath(options.kernels);

  const int workerCount = options.workers != nullptr ? options.workers->threadCount() : 1;
  const PositionShares shares = dealPositions(problem, workerCount);
  std::array<ShareOutcome, maxPositions> outcomes{};
  if (shares.shareCount == 1) {
    ShareState state;
    outcomes[0] = integrateShare(setup, shares.share(0), state, integralTable);
  } else {
    auto integrate = [&](int worker) {
      if (worker >= shares.shareCount) return;
      if (worker > 0 && shares.sizes[worker] == 0) {
        outcomes[worker].converged = true;
        return;
      }
      ShareState state;
      outcomes[worker] = integrateShare(setup, shares.share(worker), state, integralTable);
    };
    options.workers->run(integrate);
  }
  summary = outcomes[0].summary;
  for (int k = 0; k < shares.shareCount; ++k) {
    if (!outcomes[k].converged) return giveUp(noConvergence);
  }

  restoreProblem(problem, integralTable);
  fillResults(problem, integralTable, initial.step);
  if (!resultsAreFinite(problem)) return responsesNotFinite;
  return std::nullopt;
}

}  // namespace korvan
