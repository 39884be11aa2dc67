#include "analysis/stepping/stepping_run.hpp"

#include <array>
#include <atomic>
#include <thread>

#include "analysis/layers/bottom_layer_coefficients.hpp"
#include "analysis/stepping/stepping_control.hpp"
#include "analysis/stepping/worker_set.hpp"
#include "analysis/transform/buried_half_space_plan.hpp"
#include "analysis/transform/half_space.hpp"

namespace korvan {

namespace {

// Values of m solved ahead and formed side by side in one round. A round's
// tables live on the stack of runStepping.
constexpr int pointsPerRound = 64;

struct SolvedPoint {
  double m = 0.0;
  CoefficientSolution solution;
  BottomLayerCoefficients bottomLayer;  // only when the plan needs it
};

SolvedPoint solveAt(const IntegrationSetup& setup, double m, double tolerance) {
  SolvedPoint point;
  point.m = m;
  if (setup.start.scheme == IntegrationScheme::weddle) {
    point.solution = solveCoefficients(m, setup.layers, tolerance, setup.slip);
  } else {
    point.solution = solveFullSlipCoefficients(m, setup.layers, tolerance);
  }
  if (setup.plan->needsBottomLayer) {
    point.bottomLayer = bottomLayerCoefficients(m, setup.layers, point.solution.coefficients);
  }
  return point;
}

PassOutcome outcomeOf(const SolvedPoint& point) {
  return {point.solution.statusFlag, point.solution.checkValue};
}

void formTable(const IntegrationSetup& setup, const SolvedPoint& point, PassScratch& scratch,
               int positionCount, ResponseTable& table) {
  clearIntegrandTable(positionCount, table);
  addPlannedIntegrands(*setup.plan, point.m, point.solution.coefficients, point.bottomLayer,
                       setup.path, scratch, table);
}

// The next values of m found ahead, at most limit of them: the layered
// system solved at each and how each is weighted, with no positions. A
// pass whose solve fails is not weighted; onWeighted(weighted) follows each
// pass that is.
struct LookAhead {
  int count = 0;
  int weighted = 0;
  SteppingControl::Next next = SteppingControl::Next::goOn;
  bool guardStopped = false;
  bool ended() const { return guardStopped || next != SteppingControl::Next::goOn; }
};

template <typename OnWeighted>
LookAhead lookAhead(const IntegrationSetup& setup, SteppingControl& control, int limit,
                    SolvedPoint* points, PassWeighting* weightings, SteppingSummary& summary,
                    OnWeighted&& onWeighted) {
  const ResponseTable noRows{};
  ResponseTable noIntegrals{};
  LookAhead found;
  while (found.count < limit && found.next == SteppingControl::Next::goOn) {
    double m = 0.0;
    double tolerance = 0.0;
    if (!control.beginPass(m, tolerance)) {
      found.guardStopped = true;
      break;
    }
    ++summary.transformPoints;
    const int k = found.count;
    points[k] = solveAt(setup, m, tolerance);
    found.next = control.endPass(outcomeOf(points[k]), 0, noRows, noIntegrals, &weightings[k]);
    ++found.count;
    if (found.next != SteppingControl::Next::failed) {
      found.weighted = found.count;
      onWeighted(found.weighted);
    }
  }
  return found;
}

// One weighted pass's rows first to end of its table into the integrals.
void weighRows(const IntegrationSetup& setup, const PassWeighting& w, int first, int end,
               const ResponseTable& table, ResponseTable& integralTable) {
  addWeightedRows(setup.start.scheme, w.weight, w.step, first, end, table, integralTable,
                  setup.path);
  if (w.doubled) {
    addDoublingRows(setup.start.scheme, w.doublingFactor, first, end, table, integralTable,
                    setup.path);
  }
}

// Where the stepping ended, and whether it converged.
bool endOfIntegration(const IntegrationState& state, SteppingControl::Next next,
                      SteppingSummary& summary) {
  summary.lastTransformParameter = state.transformParameter;
  summary.lastStep = state.step;
  return next == SteppingControl::Next::converged;
}

// On one thread the values of m are found a few at a time ahead as well:
// when the plan has few Bessel arguments, those of several values of m fill
// the lanes together.
bool integrateOnThisThread(const IntegrationSetup& setup, int positionCount,
                           ResponseTable& integralTable, SteppingSummary& summary) {
  constexpr int batchAtMost = 8;
  const int batch = besselPointsPerCall(*setup.plan) < batchAtMost
                        ? besselPointsPerCall(*setup.plan)
                        : batchAtMost;
  IntegrationState state = setup.start;
  SteppingControl control(state);
  PassScratch scratch;
  ResponseTable table;
  std::array<SolvedPoint, batchAtMost> points;
  std::array<PassWeighting, batchAtMost> weightings;
  std::array<double, batchAtMost> ms{};
  for (;;) {
    const LookAhead found =
        lookAhead(setup, control, batch, points.data(), weightings.data(), summary, [](int) {});
    for (int k = 0; k < found.weighted; ++k) ms[k] = points[k].m;
    formPlannedBessel(*setup.plan, ms.data(), found.weighted, setup.path, scratch);
    for (int k = 0; k < found.weighted; ++k) {
      clearIntegrandTable(positionCount, table);
      addPlannedPairs(*setup.plan, k, points[k].m, points[k].solution.coefficients,
                      points[k].bottomLayer, scratch, table);
      weighRows(setup, weightings[k], 0, positionCount, table, integralTable);
    }
    if (found.ended()) return endOfIntegration(state, found.next, summary);
  }
}

struct Round {
  std::array<SolvedPoint, pointsPerRound> points;
  std::array<PassWeighting, pointsPerRound> weightings;
  std::array<ResponseTable, pointsPerRound> tables;
};

// Rows of the integral table weighted by one claim.
constexpr int rowsPerClaim = 4;

bool integrateOnWorkers(const IntegrationSetup& setup, WorkerSet& workers, int positionCount,
                        ResponseTable& integralTable, SteppingSummary& summary) {
  IntegrationState state = setup.start;
  SteppingControl control(state);
  Round round;
  for (;;) {
    LookAhead found;
    std::atomic<int> solved = 0;
    std::atomic<bool> lookAheadDone = false;
    std::atomic<int> nextToForm = 0;

    // Worker 0 finds the next values of m; every worker forms the integrand
    // tables of the values found so far.
    auto lookAheadAndForm = [&](int worker) {
      if (worker == 0) {
        found = lookAhead(
            setup, control, pointsPerRound, round.points.data(), round.weightings.data(), summary,
            [&solved](int weighted) { solved.store(weighted, std::memory_order_release); });
        lookAheadDone.store(true, std::memory_order_release);
      }
      PassScratch scratch;
      for (;;) {
        const int k = nextToForm.fetch_add(1);
        while (k >= solved.load(std::memory_order_acquire)) {
          if (lookAheadDone.load(std::memory_order_acquire) &&
              k >= solved.load(std::memory_order_acquire)) {
            return;
          }
          std::this_thread::yield();
        }
        formTable(setup, round.points[k], scratch, positionCount, round.tables[k]);
      }
    };
    workers.run(lookAheadAndForm);

    // Weighted into the integrals in the order of m, a few rows at a time
    // by whichever worker claims them.
    std::atomic<int> nextRows = 0;
    auto weigh = [&](int) {
      for (;;) {
        const int first = nextRows.fetch_add(rowsPerClaim);
        if (first >= positionCount) return;
        const int end = first + rowsPerClaim < positionCount ? first + rowsPerClaim : positionCount;
        for (int k = 0; k < found.weighted; ++k) {
          weighRows(setup, round.weightings[k], first, end, round.tables[k], integralTable);
        }
      }
    };
    workers.run(weigh);

    if (found.ended()) return endOfIntegration(state, found.next, summary);
  }
}

}  // namespace

bool runStepping(const IntegrationSetup& setup, WorkerSet* workers, ResponseTable& integralTable,
                 SteppingSummary& summary) {
  const int positionCount = positionsOf(*setup.normalised);
  if (workers == nullptr || workers->threadCount() < 2) {
    return integrateOnThisThread(setup, positionCount, integralTable, summary);
  }
  return integrateOnWorkers(setup, *workers, positionCount, integralTable, summary);
}

void addHalfSpaceResponses(const NormalisedProblem& normalised, KernelPath path, WorkerSet* workers,
                           ResponseTable& integralTable) {
  addSurfaceHalfSpaceResponse(normalised, integralTable);
  std::array<int, maxPositions> every{};
  const int count = positionsOf(normalised);
  for (int i = 0; i < count; ++i) every[i] = i;
  const std::span<const int> positions(every.data(), count);
  BuriedHalfSpacePlan plan;
  planBuriedHalfSpace(normalised, positions, plan);
  CircleIntegralTable integrals;
  if (workers == nullptr) {
    integrateCircles(plan, 0, plan.circleCount, integrals, path);
  } else {
    // One circle at a time by whichever worker claims it.
    std::atomic<int> nextCircle = 0;
    auto integrate = [&](int) {
      for (int c = nextCircle.fetch_add(1); c < plan.circleCount; c = nextCircle.fetch_add(1)) {
        integrateCircles(plan, c, c + 1, integrals, path);
      }
    };
    workers->run(integrate);
  }
  addBuriedHalfSpaceResponse(normalised, positions, plan, integrals, integralTable);
}

}  // namespace korvan
