#pragma once
// The stepping over the transform parameter: one pass per value of m, the
// weighted accumulation, and at every panel end the step doubling and the
// stop test.

#include <cmath>
#include <cstdint>

#include "analysis/driver/integration_rules.hpp"
#include "analysis/response_table.hpp"

namespace korvan {

// What the solver of the scheme reports about one value of m.
struct PassOutcome {
  std::int32_t statusFlag = 0;  // 0: every tested quantity is within the tolerance
  double checkValue = 0.0;      // Weddle scheme only
};

// Valid data stop by m = 20 (Weddle) or a few panels later (Simpson); the
// stepping gives up well beyond that, or on a NaN.
inline constexpr double largestTransformParameter = 1000.0;

// A backstop against a step so small that m hardly advances: no valid
// problem comes near this many passes (the widest allowed geometry needs
// about a fortieth of it).
inline constexpr std::int64_t largestPassCount = 4'000'000;

// evaluateAt(m, tolerance, currentIntegrandTable) solves the layered
// system at m and adds every pair's integrand into the (cleared) table.
// Returns true when the stop test held, false when the guard stopped the
// stepping.
template <typename EvaluateAt>
bool stepUntilConverged(IntegrationState& state, int positionCount,
                        ResponseTable& currentIntegrandTable, ResponseTable& integralTable,
                        EvaluateAt&& evaluateAt) {
  for (std::int64_t passCount = 1;; ++passCount) {
    state.transformParameter = state.transformParameter + state.step;
    const double m = state.transformParameter;
    if (!(m <= largestTransformParameter) || std::isnan(state.step)) return false;
    if (passCount > largestPassCount) return false;

    clearIntegrandTable(positionCount, currentIntegrandTable);
    const PassOutcome pass = evaluateAt(m, state.tolerance, currentIntegrandTable);
    if (state.scheme == IntegrationScheme::weddle && std::isnan(pass.checkValue)) return false;
    addWeightedStep(state, positionCount, currentIntegrandTable, integralTable);
    if (state.phase != 0) continue;

    // A panel end: the Weddle phase restarts, the step may double, then the
    // stop test.
    if (state.scheme == IntegrationScheme::weddle) state.phase = 1;
    if (pass.statusFlag == 0)
      doubleStep(state, positionCount, currentIntegrandTable, integralTable);
    if (integrationConverged(state, pass.checkValue)) return true;
  }
}

}  // namespace korvan
