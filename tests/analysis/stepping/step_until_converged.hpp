#pragma once
// The stepping over m on one thread with an integrand of the test's own:
// the loop that the analysis runs with its look-ahead, written plainly, so
// that the control's steps and stops can be tested on simple integrands.

#include "analysis/stepping/stepping_control.hpp"

namespace korvan::testing {

// evaluateAt(m, tolerance, currentIntegrandTable) solves the layered
// system at m and adds every pair's integrand into the (cleared) table.
// Returns true when the stop test held, false when the guard stopped the
// stepping.
template <typename EvaluateAt>
bool stepUntilConverged(IntegrationState& state, int positionCount,
                        ResponseTable& currentIntegrandTable, ResponseTable& integralTable,
                        EvaluateAt&& evaluateAt) {
  SteppingControl control(state);
  for (;;) {
    double m = 0.0;
    double tolerance = 0.0;
    if (!control.beginPass(m, tolerance)) return false;
    clearIntegrandTable(positionCount, currentIntegrandTable);
    const PassOutcome pass = evaluateAt(m, tolerance, currentIntegrandTable);
    const SteppingControl::Next next =
        control.endPass(pass, positionCount, currentIntegrandTable, integralTable);
    if (next != SteppingControl::Next::goOn) return next == SteppingControl::Next::converged;
  }
}

}  // namespace korvan::testing
