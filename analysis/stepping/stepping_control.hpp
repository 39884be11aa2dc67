#pragma once
// The stepping over the transform parameter: one pass per value of m, the
// weighted accumulation, and at every panel end the step doubling and the
// stop test.

#include <cmath>
#include <cstdint>

#include "analysis/problem/response_table.hpp"
#include "analysis/stepping/newton_cotes_rules.hpp"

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

// How a pass was weighted into the integrals: what addWeightedRows and,
// after a doubling, addDoublingRows need to repeat it on any rows.
struct PassWeighting {
  double weight = 0.0;
  double step = 0.0;
  bool doubled = false;
  double doublingFactor = 0.0;
};

// The stepping pass by pass: beginPass moves m on (or stops the stepping
// through a guard), the caller forms the pass's integrand table, and
// endPass weights it into the integrals, doubles the step at a panel end
// and makes the stop test. Nothing in it depends on the integrands, so a
// control run with no positions meets the same values of m, the same
// doublings and the same end as one with them.
class SteppingControl {
 public:
  enum class Next { goOn, converged, failed };

  explicit SteppingControl(IntegrationState& state) : state_(state) {}

  // The next pass's m and the tolerance to solve it with; false when a
  // guard stops the stepping.
  bool beginPass(double& m, double& tolerance) {
    ++passCount_;
    state_.transformParameter = state_.transformParameter + state_.step;
    m = state_.transformParameter;
    tolerance = state_.tolerance;
    if (!(m <= largestTransformParameter) || std::isnan(state_.step)) return false;
    return passCount_ <= largestPassCount;
  }

  // weighting, when given, learns how the pass was weighted (failed: not
  // at all).
  Next endPass(const PassOutcome& pass, int positionCount,
               const ResponseTable& currentIntegrandTable, ResponseTable& integralTable,
               PassWeighting* weighting = nullptr) {
    if (state_.scheme == IntegrationScheme::weddle && std::isnan(pass.checkValue)) {
      return Next::failed;
    }
    if (weighting != nullptr) {
      *weighting = PassWeighting{passWeight(state_.scheme, state_.phase), state_.step};
    }
    addWeightedStep(state_, positionCount, currentIntegrandTable, integralTable);
    if (state_.phase != 0) return Next::goOn;

    // A panel end: the Weddle phase restarts, the step may double, then the
    // stop test.
    if (state_.scheme == IntegrationScheme::weddle) state_.phase = 1;
    if (pass.statusFlag == 0) {
      const double before = state_.step;
      doubleStep(state_, positionCount, currentIntegrandTable, integralTable);
      if (weighting != nullptr) {
        weighting->doubled = true;
        // doubleStep's d = new step - old step, or the old Simpson step.
        weighting->doublingFactor =
            state_.scheme == IntegrationScheme::weddle ? state_.step - before : before;
      }
    }
    return integrationConverged(state_, pass.checkValue) ? Next::converged : Next::goOn;
  }

 private:
  IntegrationState& state_;
  std::int64_t passCount_ = 0;
};

}  // namespace korvan
