/*
 * Integrates the response components over the transform parameter by Weddle's or Simpson's rule,
 * one weighted pass at a time, with all progress held in an IntegrationState. startIntegration
 * sets the state and clears the tables; each pass then calls addWeightedStep, which advances the
 * phase. Phase 0 after a pass marks a panel end, the only place where doubleStep and
 * integrationConverged apply. For Weddle the caller must set the phase back to 1 there, before the
 * next pass.
 */
#include "analysis/driver/integration_rules.hpp"

#include <cmath>

namespace korvan {

namespace {

// The f suffixes matter: each constant is a single-precision value widened to double, so dropping
// one changes the last digits and can change the number of passes.
constexpr double weddleStepLimitDistance = 2.5f;
constexpr double weddleStepLimitFactor = 0.5f;
constexpr double weddleSmallStepLimit = 0.2f;
constexpr double simpsonStartTolerance = 0.01f;
constexpr double simpsonToleranceFactor = 0.1f;
constexpr double weddleStopCheckValue = 1.0e-4f;
constexpr double simpsonStopTolerance = 1.0e-6f;

// nextPhase 0 means that the pass just weighted closes a panel.
struct WeightAndNextPhase {
  double weight;
  std::int32_t nextPhase;
};

// Weddle's (1 5 1 6 1 5 1) over six steps, the shared panel end counted
// twice; Simpson's (1 4 1) over two.
WeightAndNextPhase weightAt(IntegrationScheme scheme, std::int32_t phase) {
  if (scheme == IntegrationScheme::simpson) {
    return phase == 0 ? WeightAndNextPhase{4.0, 1} : WeightAndNextPhase{2.0, 0};
  }
  // The weights of a panel add up to 5+1+6+1+5+2 = 20, and 20 times 3/10 gives the six steps it
  // spans. Simpson's 4+2 = 6, divided by 3, gives its two steps in the same way.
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

// The two branches meet at the threshold: 0.5 / 2.5 is 0.2, the limit for smaller distances, and a
// distance of 5 gives 0.1. The threshold also keeps the divisor away from 0.
double stepLimitFor(double maxHorizontalDistance) {
  if (maxHorizontalDistance >= weddleStepLimitDistance) {
    return weddleStepLimitFactor / maxHorizontalDistance;
  }
  return weddleSmallStepLimit;
}

void clearIntegrandTable(int positionCount, ResponseTable& currentIntegrandTable) {
  for (int i = 0; i < positionCount; ++i) currentIntegrandTable.rows[i] = ResponseComponents{};
}

IntegrationState startIntegration(IntegrationScheme scheme, double initialStep,
                                  double weddleTolerance, double stepLimit, int positionCount,
                                  ResponseTable& currentIntegrandTable,
                                  ResponseTable& integralTable) {
  clearIntegrandTable(positionCount, currentIntegrandTable);
  clearIntegrandTable(positionCount, integralTable);
  IntegrationState state;
  state.scheme = scheme;
  state.transformParameter = 0.0;
  state.step = initialStep;
  state.stepLimit = stepLimit;
  if (scheme == IntegrationScheme::weddle) {
    state.phase = 1;
    state.tolerance = weddleTolerance;
  } else {
    state.phase = 0;
    state.tolerance = simpsonStartTolerance;
  }
  return state;
}

// Gives the weight without advancing the phase; only addWeightedStep moves it on.
double passWeight(IntegrationScheme scheme, std::int32_t phase) {
  return weightAt(scheme, phase).weight;
}

// Each entry is updated on its own, so the order of the loops (positions
// outer, the nine contiguous components inner, where the compiler can keep
// several entries in one register) changes no value.
void addWeightedRows(IntegrationScheme scheme, double weight, double step, int firstRow, int endRow,
                     const ResponseTable& currentIntegrandTable, ResponseTable& integralTable) {
  if (scheme == IntegrationScheme::weddle) {
    for (int i = firstRow; i < endRow; ++i) {
      const ResponseComponents& f = currentIntegrandTable.rows[i];
      ResponseComponents& integral = integralTable.rows[i];
      for (int c = 0; c < responseComponentCount; ++c) {
        // The grouping fixes the order of rounding, so rearranging the factors can change the last
        // bits of the results.
        integral[c] = (((f[c] * weight) * step) * 3.0) / 10.0 + integral[c];
      }
    }
    return;
  }
  for (int i = firstRow; i < endRow; ++i) {
    const ResponseComponents& f = currentIntegrandTable.rows[i];
    ResponseComponents& integral = integralTable.rows[i];
    for (int c = 0; c < responseComponentCount; ++c) {
      integral[c] = ((f[c] * weight) * step) / 3.0 + integral[c];
    }
  }
}

// Adds the panel end once more with weight 1, the factor standing in place of weight times step.
// The integrand table must still hold the values of that panel end.
void addDoublingRows(IntegrationScheme scheme, double factor, int firstRow, int endRow,
                     const ResponseTable& currentIntegrandTable, ResponseTable& integralTable) {
  if (scheme == IntegrationScheme::weddle) {
    for (int i = firstRow; i < endRow; ++i) {
      const ResponseComponents& f = currentIntegrandTable.rows[i];
      ResponseComponents& integral = integralTable.rows[i];
      for (int c = 0; c < responseComponentCount; ++c) {
        integral[c] = ((f[c] * factor) * 3.0) / 10.0 + integral[c];
      }
    }
    return;
  }
  for (int i = firstRow; i < endRow; ++i) {
    const ResponseComponents& f = currentIntegrandTable.rows[i];
    ResponseComponents& integral = integralTable.rows[i];
    for (int c = 0; c < responseComponentCount; ++c) {
      integral[c] = (f[c] * factor) / 3.0 + integral[c];
    }
  }
}

void addWeightedStep(IntegrationState& state, int positionCount,
                     const ResponseTable& currentIntegrandTable, ResponseTable& integralTable) {
  const WeightAndNextPhase w = weightAt(state.scheme, state.phase);
  addWeightedRows(state.scheme, w.weight, state.step, 0, positionCount, currentIntegrandTable,
                  integralTable);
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
    // The panel end was added with weight 2 at the old step, one half of it for the next panel.
    // That half needs the new step, so the difference is added: going from 0.05 to 0.1 adds 0.05.
    // When the step already stands at the limit, d is 0 and nothing changes.
    const double d = newStep - state.step;
    addDoublingRows(state.scheme, d, 0, positionCount, currentIntegrandTable, integralTable);
    state.step = newStep;
    return;
  }
  // Here the step always doubles, so the missing part, 2h - h, is the old step itself; it must be
  // added before the step is changed.
  addDoublingRows(state.scheme, state.step, 0, positionCount, currentIntegrandTable, integralTable);
  state.tolerance = simpsonToleranceFactor * state.tolerance;
  state.step = 2.0 * state.step;
}

bool integrationConverged(const IntegrationState& state, double checkValue) {
  if (state.scheme == IntegrationScheme::weddle) {
    return std::fabs(checkValue) <= weddleStopCheckValue;
  }
  // The tolerance starts at 0.01 and shrinks tenfold at each doubling. After four doublings the
  // widened constants leave it just above the limit, so the fifth is the one that ends the
  // stepping. checkValue plays no part in this scheme.
  return state.tolerance <= simpsonStopTolerance;
}

}  // namespace korvan
