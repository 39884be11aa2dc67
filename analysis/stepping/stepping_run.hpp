#pragma once
// The stepping over m of every planned position, on the calling thread or
// on a worker set, and the half-space responses after it. Both ways give
// the same bits: on the workers the values of m of a round are found ahead
// by the control solving the layered system alone (the stepping never
// depends on the integrands), the workers form the integrand tables of
// those values side by side, and then weight them into the integrals, each
// worker on its own rows, one value of m after the other as on one thread.

#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/response_table.hpp"
#include "analysis/stepping/fixed_stepping.hpp"
#include "analysis/stepping/newton_cotes_rules.hpp"
#include "analysis/stepping/pass_plan.hpp"

namespace korvan {

class WorkerSet;

struct IntegrationSetup {
  const NormalisedProblem* normalised = nullptr;
  LayerData layers;
  SlipValues slip;
  IntegrationState start;          // as startIntegration left it
  const PassPlan* plan = nullptr;  // every position
  KernelPath path = KernelPath::scalar;
};

// Integrates from the m = 0 terms already in integralTable; false when a
// guard stopped the stepping. workers may be null (the calling thread
// alone). Allocates nothing.
bool runStepping(const IntegrationSetup& setup, WorkerSet* workers, ResponseTable& integralTable,
                 SteppingSummary& summary);

// Adds the half-space responses of the surface positions and of the
// positions inside layer 1, the circle integrals of the latter on the
// kernel path and dealt out over the workers when there are any.
void addHalfSpaceResponses(const NormalisedProblem& normalised, KernelPath path, WorkerSet* workers,
                           ResponseTable& integralTable);

}  // namespace korvan
