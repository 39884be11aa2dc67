/*
 * Integrates rows of response components over m with a composite Weddle or Simpson rule whose step
 * can grow at panel ends. startIntegration clears both tables and sets up the state; for each
 * point, addWeightedStep then adds the current integrand, weighted by its place in the panel, into
 * the integrals and moves the phase. At a panel end integrationConverged gives the stop test, and
 * doubleStep must run while the table still holds the panel-end integrand, since it corrects the
 * weight of that point. One set of formulas serves the scalar path and the paths of 2, 4 and 8
 * lanes.
 */
#include "analysis/stepping/newton_cotes_rules.hpp"

#include <cmath>
#include <cstring>

#include "analysis/transform/lanes.hpp"

namespace korvan {

namespace {

// The f suffixes are part of the values: 0.2f, 0.1f, 0.01f, 1.0e-4f and 1.0e-6f widen to doubles
// slightly off the decimal number, so dropping a suffix changes results and can move the point
// where a comparison flips.
constexpr double weddleStepLimitDistance = 2.5f;
constexpr double weddleStepLimitFactor = 0.5f;
constexpr double weddleSmallStepLimit = 0.2f;
constexpr double simpsonStartTolerance = 0.01f;
constexpr double simpsonToleranceFactor = 0.1f;
constexpr double weddleStopCheckValue = 1.0e-4f;
constexpr double simpsonStopTolerance = 1.0e-6f;

struct WeightAndNextPhase {
  double weight;
  std::int32_t nextPhase;
};

// Weddle's (1 5 1 6 1 5 1) over six steps, the shared panel end counted
// twice; Simpson's (1 4 1) over two.
WeightAndNextPhase weightAt(IntegrationScheme scheme, std::int32_t phase) {
  // The two weights add up to 6, and a third of that is 2, the width of the panel in steps.
  if (scheme == IntegrationScheme::simpson) {
    return phase == 0 ? WeightAndNextPhase{4.0, 1} : WeightAndNextPhase{2.0, 0};
  }
  // Phase 6, the panel end, is taken by the default. The weights 5, 1, 6, 1, 5, 2 add up to 20,
  // and 20 * 3 / 10 = 6 is the panel width in steps.
  switch (phase) {
    case 1:
      return {5.0, 2};
    case 2:
      return {1.0, 3};
    case 3:
      return {6.0, 4};
    case 4:
      return {1.0, 5};
    case 5:
      return {5.0, 6};
    default:
      return {2.0, 0};
  }
}

}  // namespace

double stepLimitFor(double maxHorizontalDistance) {
  // The two branches meet at 2.5, where 0.5 / 2.5 is 0.2; a distance of 5 gives 0.1. The test also
  // keeps a distance of zero out of the division.
  if (maxHorizontalDistance >= weddleStepLimitDistance) {
    return weddleStepLimitFactor / maxHorizontalDistance;
  }
  return weddleSmallStepLimit;
}

void clearIntegrandTable(int positionCount, ResponseTable& currentIntegrandTable) {
  // The rows lie one after the other; all bits 0 is +0.0.
  if (positionCount <= 0) return;
  // A count above maxPositions is cut to the size of the table, so the memset stays inside it.
  // Rows from the count on keep their old values.
  const int rows = positionCount < maxPositions ? positionCount : maxPositions;
  std::memset(currentIntegrandTable.rows.data(), 0,
              static_cast<std::size_t>(rows) * sizeof(ResponseComponents));
}

IntegrationState startIntegration(IntegrationScheme scheme, double initialStep,
                                  double weddleTolerance, double stepLimit, int positionCount,
                                  ResponseTable& currentIntegrandTable,
                                  ResponseTable& integralTable) {
  clearIntegrandTable(positionCount, currentIntegrandTable);
  // The integrals have to start from zero because every later update adds to what is already
  // there.
  clearIntegrandTable(positionCount, integralTable);
  // The path keeps its default, scalar; a caller that wants lanes sets it on the returned state.
  IntegrationState state;
  state.scheme = scheme;
  state.transformParameter = 0.0;
  state.step = initialStep;
  state.stepLimit = stepLimit;
  // The first addition gets the weight of the rule's second point, 5 for Weddle at phase 1 and 4
  // for Simpson at phase 0. The leading weight 1 at m = 0 is not applied here.
  if (scheme == IntegrationScheme::weddle) {
    state.phase = 1;
    state.tolerance = weddleTolerance;
  } else {
    state.phase = 0;
    state.tolerance = simpsonStartTolerance;
  }
  return state;
}

namespace {

// Each entry is updated on its own, so the order in which the entries are
// taken (a row's nine contiguous components several at a time in lanes)
// changes no value. `update(f, integral)` is written once for a double and
// for a vector of them.
template <int W, typename Update>
[[gnu::always_inline]] inline void updateRowsLanes(int firstRow, int endRow,
                                                   const ResponseTable& currentIntegrandTable,
                                                   ResponseTable& integralTable, Update&& update) {
  for (int i = firstRow; i < endRow; ++i) {
    lanes::applyToElements<W>(currentIntegrandTable.rows[i].data(), integralTable.rows[i].data(),
                              responseComponentCount, update);
  }
}

template <typename Update>
void updateRowsScalar(int firstRow, int endRow, const ResponseTable& currentIntegrandTable,
                      ResponseTable& integralTable, Update&& update) {
  for (int i = firstRow; i < endRow; ++i) {
    const ResponseComponents& f = currentIntegrandTable.rows[i];
    ResponseComponents& integral = integralTable.rows[i];
    for (int c = 0; c < responseComponentCount; ++c) integral[c] = update(f[c], integral[c]);
  }
}

// The four updates of the two rules: weighted point, and the correction at
// a doubling.
enum class Update { weddlePoint, simpsonPoint, weddleDoubling, simpsonDoubling };

// Inlining is forced so that the body is built with the instruction set of the function that calls
// it; a separate copy would be built for the baseline only. W is the number of doubles taken at
// once, and 1 selects the plain loop.
template <int W>
[[gnu::always_inline]] inline void updateRowsAt(Update kind, double a, double b, int firstRow,
                                                int endRow, const ResponseTable& current,
                                                ResponseTable& integral) {
  // The grouping is deliberate to the last bit: floating-point products are not associative, so
  // folding 3.0 / 10.0 into one constant may round differently. With f = 2, weight 5 and step 0.1
  // the addition is 2 * 5 * 0.1 * 3 / 10 = 0.3.
  const auto weddlePoint = [ a, b ](auto f, auto I) __attribute__((always_inline)) {
    return (((f * a) * b) * 3.0) / 10.0 + I;
  };
  const auto simpsonPoint = [ a, b ](auto f, auto I) __attribute__((always_inline)) {
    return ((f * a) * b) / 3.0 + I;
  };
  // The panel end was added with weight 2, one share for each neighbouring panel. Only the next
  // panel's share changes with the step, so the correction takes the increase of the step once.
  const auto weddleDoubling = [a](auto f, auto I) __attribute__((always_inline)) {
    return ((f * a) * 3.0) / 10.0 + I;
  };
  // With old step h the panel end was added as 2h / 3. It needs h for the old panel and 2h for the
  // new one, 3h in all, so one more h / 3 is due.
  const auto simpsonDoubling = [a](auto f, auto I) __attribute__((always_inline)) {
    return (f * a) / 3.0 + I;
  };
  switch (kind) {
    case Update::weddlePoint:
      if constexpr (W == 1) {
        updateRowsScalar(firstRow, endRow, current, integral, weddlePoint);
      } else {
        updateRowsLanes<W>(firstRow, endRow, current, integral, weddlePoint);
      }
      return;
    case Update::simpsonPoint:
      if constexpr (W == 1) {
        updateRowsScalar(firstRow, endRow, current, integral, simpsonPoint);
      } else {
        updateRowsLanes<W>(firstRow, endRow, current, integral, simpsonPoint);
      }
      return;
    case Update::weddleDoubling:
      if constexpr (W == 1) {
        updateRowsScalar(firstRow, endRow, current, integral, weddleDoubling);
      } else {
        updateRowsLanes<W>(firstRow, endRow, current, integral, weddleDoubling);
      }
      return;
    case Update::simpsonDoubling:
      if constexpr (W == 1) {
        updateRowsScalar(firstRow, endRow, current, integral, simpsonDoubling);
      } else {
        updateRowsLanes<W>(firstRow, endRow, current, integral, simpsonDoubling);
      }
      return;
  }
}

// SSE2 is part of the x86-64 baseline, so no target attribute is needed, unlike for the wider
// paths.
void updateRowsSse2(Update kind, double a, double b, int firstRow, int endRow,
                    const ResponseTable& current, ResponseTable& integral) {
  updateRowsAt<2>(kind, a, b, firstRow, endRow, current, integral);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void updateRowsAvx2(Update kind, double a, double b, int firstRow,
                                                    int endRow, const ResponseTable& current,
                                                    ResponseTable& integral) {
  updateRowsAt<4>(kind, a, b, firstRow, endRow, current, integral);
}

__attribute__((target("avx512f"))) void updateRowsAvx512(Update kind, double a, double b,
                                                         int firstRow, int endRow,
                                                         const ResponseTable& current,
                                                         ResponseTable& integral) {
  updateRowsAt<8>(kind, a, b, firstRow, endRow, current, integral);
}
#endif

void updateRows(KernelPath path, Update kind, double a, double b, int firstRow, int endRow,
                const ResponseTable& current, ResponseTable& integral) {
  // The choice follows the path that runnableKernelPath returns, not the one asked for. Outside
  // x86-64 the AVX cases are not built and those values would take the scalar default.
  switch (runnableKernelPath(path)) {
#if defined(__x86_64__)
    case KernelPath::avx512:
      updateRowsAvx512(kind, a, b, firstRow, endRow, current, integral);
      return;
    case KernelPath::avx2:
      updateRowsAvx2(kind, a, b, firstRow, endRow, current, integral);
      return;
#endif
    case KernelPath::sse2:
      updateRowsSse2(kind, a, b, firstRow, endRow, current, integral);
      return;
    default:
      updateRowsAt<1>(kind, a, b, firstRow, endRow, current, integral);
      return;
  }
}

}  // namespace

// Reads the weight without moving a phase, so a pass can be split into row ranges through
// addWeightedRows; the caller then has to advance the phase itself.
double passWeight(IntegrationScheme scheme, std::int32_t phase) {
  return weightAt(scheme, phase).weight;
}

void addWeightedRows(IntegrationScheme scheme, double weight, double step, int firstRow, int endRow,
                     const ResponseTable& currentIntegrandTable, ResponseTable& integralTable,
                     KernelPath path) {
  updateRows(path, scheme == IntegrationScheme::weddle ? Update::weddlePoint : Update::simpsonPoint,
             weight, step, firstRow, endRow, currentIntegrandTable, integralTable);
}

void addDoublingRows(IntegrationScheme scheme, double factor, int firstRow, int endRow,
                     const ResponseTable& currentIntegrandTable, ResponseTable& integralTable,
                     KernelPath path) {
  // The doubling formulas have no second factor; 0.0 only fills the place of b and is not read.
  updateRows(path,
             scheme == IntegrationScheme::weddle ? Update::weddleDoubling : Update::simpsonDoubling,
             factor, 0.0, firstRow, endRow, currentIntegrandTable, integralTable);
}

void addWeightedStep(IntegrationState& state, int positionCount,
                     const ResponseTable& currentIntegrandTable, ResponseTable& integralTable) {
  const WeightAndNextPhase w = weightAt(state.scheme, state.phase);
  // The step used here must be the one of the current panel, so a change of step belongs after the
  // panel-end point has been added.
  addWeightedRows(state.scheme, w.weight, state.step, 0, positionCount, currentIntegrandTable,
                  integralTable, state.path);
  state.phase = w.nextPhase;
}

void doubleStep(IntegrationState& state, int positionCount,
                const ResponseTable& currentIntegrandTable, ResponseTable& integralTable) {
  if (state.scheme == IntegrationScheme::weddle) {
    double newStep = state.step * 2.0;
    state.tolerance = state.tolerance / 2.0;
    if (newStep >= state.stepLimit) {
      // At the limit the step stays; a zero tolerance keeps it there.
      newStep = state.stepLimit;
      state.tolerance = 0.0;
    }
    // With step 0.15 and limit 0.2 the doubled 0.3 is cut to 0.2 and d is 0.05. At the limit d is
    // 0 and the correction adds nothing; a step that began above the limit gives a negative d,
    // which takes the surplus weight back.
    const double d = newStep - state.step;
    addDoublingRows(state.scheme, d, 0, positionCount, currentIntegrandTable, integralTable,
                    state.path);
    state.step = newStep;
    return;
  }
  // This must come before the step is doubled, because the correction is built from the old step.
  addDoublingRows(state.scheme, state.step, 0, positionCount, currentIntegrandTable, integralTable);
  state.tolerance = simpsonToleranceFactor * state.tolerance;
  state.step = 2.0 * state.step;
}

// Each scheme reads only its own measure: Weddle ignores the tolerance, Simpson the check value. A
// NaN check value compares false and so does not count as converged.
bool integrationConverged(const IntegrationState& state, double checkValue) {
  if (state.scheme == IntegrationScheme::weddle) {
    return std::fabs(checkValue) <= weddleStopCheckValue;
  }
  // From the start tolerance, four doublings leave about 1.00000004e-6, just above the widened
  // limit of about 0.9999999975e-6, so the test first holds after the fifth.
  return state.tolerance <= simpsonStopTolerance;
}

}  // namespace korvan
