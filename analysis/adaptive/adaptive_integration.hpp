#pragma once
// The accurate analysis of a problem: the same transform integrals as the
// fixed stepping, by adaptive quadrature to a tolerance with an error
// estimate, and the half-space parts of layer 1 to the same tolerance.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "analysis/adaptive/panel_error_estimate.hpp"
#include "analysis/adaptive/quadrature_stop.hpp"
#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/problem.hpp"
#include "analysis/problem/response_table.hpp"
#include "analysis/problem/result_rows.hpp"
#include "korvan/integration_modes.hpp"

namespace korvan {

namespace adaptive {
struct TransformWorkspace;
struct AnalysisScratch;
class LayerStack;
}  // namespace adaptive

struct AdaptiveSettings {
  // Relative to each position's largest stress, strain and displacement.
  double tolerance = defaultAccurateTolerance;
  // The bound on the work: at most this many panels of 21 transform points
  // (and no more than the workspace holds).
  int maxPanels = 2048;
  // And at most this much work, in what a transform point of the problem
  // costs (adaptive/work_bound.hpp), so that a large problem stops as soon
  // as a small one; 0: the bound of the tolerance (transformWorkBoundAt).
  std::int64_t maxWork = 0;
  PanelErrorEstimate panelError = PanelErrorEstimate::bounding;
};

// The default mode's check of the fixed stepping: at 1e-4, its panels
// estimated by the difference of the two rules.
inline constexpr AdaptiveSettings steppingCheckSettings{
    .tolerance = checkTolerance, .panelError = PanelErrorEstimate::difference};

// A looser tolerance is integrated to this one (the check's): panels cut
// for it and bisected less could end with a Gauss and a Kronrod result
// that agree by chance, so that the estimate falls below the actual error
// (docs/adaptive-integration.md). Its cost is small, and what meets it
// meets every looser tolerance.
inline constexpr double loosestIntegratedTolerance = steppingCheckSettings.tolerance;

struct AdaptiveSummary {
  std::int64_t transformPoints = 0;  // values of m at which the layered system was solved
  int panels = 0;
  bool toleranceReached = false;
  double largestEstimatedError = 0.0;  // the largest of the positions' estimates
  // Why the integration over m stopped, and the worst of the buried
  // half-space's integrals over the circles; the tolerance is reached when
  // both reached theirs and every position's estimate is within it.
  adaptive::QuadratureStop transformStop = adaptive::QuadratureStop::toleranceReached;
  adaptive::QuadratureStop halfSpaceStop = adaptive::QuadratureStop::toleranceReached;
  // A load too far from a position for the bound on the work to follow
  // their pair (1-based, 0 for none), and its plan distance in inches.
  int farLoad = 0;
  int farPosition = 0;
  double farDistance = 0.0;
};

struct AdaptiveResults {
  // The same components, units and signs as the fixed stepping's rows
  // (displacements in inches); integrationStep is 0.
  ProblemRows rows{};
  // For each position the largest estimated error of its responses,
  // relative to its largest stress, strain or displacement respectively.
  std::array<double, maxPositions> estimatedError{};
  AdaptiveSummary summary;
};

// Holds the storage of the accurate analysis (some megabytes), allocated
// when it is made, and that of a general structure's layers, sized when
// such a structure is set up (it grows to the most layers met); one
// workspace serves any number of problems in turn.
class AdaptiveWorkspace {
 public:
  explicit AdaptiveWorkspace(int panelCapacity = AdaptiveSettings{}.maxPanels);
  ~AdaptiveWorkspace();
  AdaptiveWorkspace(const AdaptiveWorkspace&) = delete;
  AdaptiveWorkspace& operator=(const AdaptiveWorkspace&) = delete;

  adaptive::TransformWorkspace& transform() { return *transform_; }
  adaptive::AnalysisScratch& scratch() { return *scratch_; }
  adaptive::LayerStack& stack() { return *stack_; }

 private:
  std::unique_ptr<adaptive::TransformWorkspace> transform_;
  std::unique_ptr<adaptive::AnalysisScratch> scratch_;
  std::unique_ptr<adaptive::LayerStack> stack_;
};

// Computes every response of every position of the problem in the frame
// that the fixed stepping shares. Returns nullopt when the problem was
// analysed (then results is filled, whether or not the tolerance was
// reached), or the reason why it cannot be: the frame's refusals of bad
// data and of a load too far from a position, or values that are not
// finite. The tolerance must
// lie in [1e-12, 1e-2]. Allocates nothing.
std::optional<std::string_view> analyseAdaptively(const Problem& problem,
                                                  const AdaptiveSettings& settings,
                                                  AdaptiveWorkspace& workspace,
                                                  AdaptiveResults& results);

// The same for a general structure (analyseGeneralInFrame): any number of
// layers, each interface with its own condition, the layers solved as a
// stack (adaptive/layer_stack.hpp). Its refusals are the frame's; the
// normalised copy of the structure and the workspace's layer storage are
// the only allocations, made before the integration starts, and their
// count does not depend on the work.
std::optional<std::string_view> analyseGeneralAdaptively(const GeneralProblem& problem,
                                                         const AdaptiveSettings& settings,
                                                         AdaptiveWorkspace& workspace,
                                                         AdaptiveResults& results);

}  // namespace korvan
