#pragma once
// The composite Newton-Cotes rules that integrate the response tables over
// the transform parameter m, and the step control at the end of a panel.
// Constants are single-precision values widened to double, as the results
// have always been computed with them.

#include <cstdint>

#include "analysis/problem/response_table.hpp"
#include "analysis/transform/kernel_path.hpp"

namespace korvan {

// Weddle: six-interval panels, doubling steered by the check value of the
// bonded and partial-slip solver. Simpson: two-interval panels, used for the
// full-slip configuration.
enum class IntegrationScheme { weddle, simpson };

// Where the stepping stands within one problem.
struct IntegrationState {
  IntegrationScheme scheme = IntegrationScheme::weddle;
  double transformParameter = 0.0;  // m, in units of 1/L
  double step = 0.0;
  double tolerance = 0.0;  // the step-doubling tolerance handed to the solvers
  double stepLimit = 0.0;  // the largest Weddle step
  std::int32_t phase = 0;  // place of the next point within its panel; 0 after a panel end
  // The lanes the weighting runs on (the same bits on every path).
  KernelPath path = KernelPath::scalar;
};

// The largest step of the Weddle scheme: 0.5/R for R >= 2.5, else 0.2, so
// that the Bessel functions of the widest pair are sampled finely enough.
double stepLimitFor(double maxHorizontalDistance);

// Clears both tables for the first positionCount rows and sets m = 0, the
// initial step and the first phase. The Simpson scheme starts from the
// tolerance 0.01; the Weddle scheme keeps the tolerance given.
IntegrationState startIntegration(IntegrationScheme scheme, double initialStep,
                                  double weddleTolerance, double stepLimit, int positionCount,
                                  ResponseTable& currentIntegrandTable,
                                  ResponseTable& integralTable);

void clearIntegrandTable(int positionCount, ResponseTable& currentIntegrandTable);

// The weight W of the pass at `phase` in its panel (5, 1, 6, 1, 5, 2 in the
// Weddle scheme, 4, 2 in the Simpson scheme).
double passWeight(IntegrationScheme scheme, std::int32_t phase);

// The arithmetic of addWeightedStep on rows firstRow to endRow - 1 only:
// W times the integrand, weighted by the rule with the given step.
void addWeightedRows(IntegrationScheme scheme, double weight, double step, int firstRow, int endRow,
                     const ResponseTable& currentIntegrandTable, ResponseTable& integralTable,
                     KernelPath path = KernelPath::scalar);

// The arithmetic of doubleStep's weight correction on rows firstRow to
// endRow - 1 only: `factor` is the increase of the step (Weddle) or the
// step before the doubling (Simpson).
void addDoublingRows(IntegrationScheme scheme, double factor, int firstRow, int endRow,
                     const ResponseTable& currentIntegrandTable, ResponseTable& integralTable,
                     KernelPath path = KernelPath::scalar);

// Adds the current integrand, with the weight of its place in the panel,
// into the integrals and advances the phase (to 0 at a panel end).
void addWeightedStep(IntegrationState& state, int positionCount,
                     const ResponseTable& currentIntegrandTable, ResponseTable& integralTable);

// At a panel end: doubles the step (Weddle: up to the step limit), gives the
// panel-end point the extra weight of the first point of the next panel at
// the new step, and lowers the tolerance.
void doubleStep(IntegrationState& state, int positionCount,
                const ResponseTable& currentIntegrandTable, ResponseTable& integralTable);

// The stop test of a panel end: Weddle when the check value is within
// 1.0E-4, Simpson once the tolerance has fallen to 1.0E-6.
bool integrationConverged(const IntegrationState& state, double checkValue);

}  // namespace korvan
