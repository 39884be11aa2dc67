#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/driver/integration_rules.hpp"
#include "analysis/problem.hpp"
#include "analysis/transform/kernel_path.hpp"

namespace korvan {

class WorkerSet;

// Solves the problem and fills its results for positions 1 to
// positionCount. The geometry is scaled while it runs and restored before
// it returns. Returns nullopt when the problem was solved, or the reason
// why it cannot be analysed (a fixed text; then no result is meaningful).
// Allocates nothing.
std::optional<std::string_view> analyseProblem(Problem& problem);

// How the integration over m went, for measurements and checks.
struct IntegrationSummary {
  IntegrationScheme scheme = IntegrationScheme::weddle;
  double initialStep = 0.0;          // 0 until the step is chosen
  std::int32_t transformPoints = 0;  // values of m at which the layered system was solved
  double lastTransformParameter = 0.0;
  double lastStep = 0.0;
};

// The same, also telling how the integration went.
std::optional<std::string_view> analyseProblem(Problem& problem, IntegrationSummary& summary);

// How the work is done; the results are the same bits whatever is chosen.
struct ExecutionOptions {
  // The lanes of the inner loops; a path this processor cannot run falls
  // back to the widest one it can.
  KernelPath kernels = fastestKernelPath();
  // The values of m are dealt out over these threads (all of them busy
  // until the problem is solved); none: the calling thread alone. Made once
  // by the caller, before the problems are solved.
  WorkerSet* workers = nullptr;
};

// The same, done as the options say.
std::optional<std::string_view> analyseProblem(Problem& problem, IntegrationSummary& summary,
                                               const ExecutionOptions& options);

}  // namespace korvan
