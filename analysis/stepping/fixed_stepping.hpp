#pragma once
// The fixed stepping: the integration over m of a normalised problem by
// Simpson's or Weddle's rule with the steps doubled as the integrands
// decay, and the half-space responses of layer 1 beside it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/problem/problem.hpp"
#include "analysis/problem/problem_frame.hpp"
#include "analysis/problem/result_rows.hpp"
#include "analysis/stepping/newton_cotes_rules.hpp"
#include "analysis/transform/kernel_path.hpp"

namespace korvan {

class WorkerSet;

// How the integration over m went, for measurements and checks.
struct SteppingSummary {
  IntegrationScheme scheme = IntegrationScheme::weddle;
  double initialStep = 0.0;          // 0 until the step is chosen
  std::int32_t transformPoints = 0;  // values of m at which the layered system was solved
  double lastTransformParameter = 0.0;
  double lastStep = 0.0;
};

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

// The fixed stepping as an engine of the frame. Allocates nothing.
class FixedSteppingEngine final : public IntegrationEngine {
 public:
  explicit FixedSteppingEngine(const ExecutionOptions& options = {}) : options_(options) {}

  std::optional<std::string_view> integrate(const NormalisedProblem& problem,
                                            EngineIntegrals& integrals) override;

  // How the last integration went.
  const SteppingSummary& summary() const { return summary_; }

 private:
  ExecutionOptions options_;
  SteppingSummary summary_;
};

// A problem analysed by the fixed stepping.
struct SteppingResults {
  // nullopt when the problem was solved (rows holds the results of
  // positions 1 to positionCount), or the reason why it cannot be analysed
  // (a fixed text; then no result is meaningful).
  std::optional<std::string_view> refusal;
  ProblemRows rows{};
  SteppingSummary summary;
};

// Solves the problem by the fixed stepping in the frame, done as the
// options say. Allocates nothing.
SteppingResults analyseProblem(const Problem& problem, const ExecutionOptions& options = {});

}  // namespace korvan
