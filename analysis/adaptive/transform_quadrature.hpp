#pragma once
// Globally adaptive Gauss-Kronrod quadrature over the transform parameter
// of the whole vector of responses (nine per position), on transform points
// shared by all positions and loads.
//
// The interval [0, end] is first cut into panels whose width follows the
// problem: narrow near m = 0 where the deepest position's integrand decays,
// growing geometrically, and never wider than a few periods of the fastest
// Bessel oscillation (the widest pair distance plus the widest radius; more
// of them at looser tolerances) nor a few decay lengths of the shallowest
// position. Each panel carries a 21-point Kronrod result and an error
// estimate per response; the quadrature driver (quadrature_driver.hpp)
// bisects the panel whose error weighs most against its response's
// allowance until every response is within its allowance, a fixed bound on
// the panels is reached, or nothing is left that is wide enough to bisect;
// the result says which. Beyond its end a position's integrand is below a
// hundredth of the tolerance; the rest of its tail is estimated from the
// last panel and counted in its error.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "analysis/adaptive/quadrature_stop.hpp"
#include "analysis/adaptive/transform_points.hpp"

namespace korvan::adaptive {

inline constexpr int maxComponents = maxPositions * responseComponentCount;
using ComponentVector = std::array<double, maxComponents>;

// The storage of the quadrature, allocated once when it is made and reused
// for every problem: nothing is allocated while a problem is solved. The
// panels' results are left uninitialised: a problem writes a panel's slot
// before it reads it, and uses only as many slots of as many components as
// it has, so a small problem touches only the few pages it uses of the
// megabytes reserved for the largest (the rest are never mapped in).
struct TransformWorkspace {
  explicit TransformWorkspace(int panelCapacity);

  int panelCapacity() const { return capacity_; }

  int capacity_;
  std::unique_ptr<double[]> values_;  // capacity x components, Kronrod results
  std::unique_ptr<float[]> errors_;   // capacity x components
  std::vector<double> left_, right_;
  std::vector<double> priority_;  // capacity each: the driver's queue
  std::vector<int> heap_;
  std::vector<double> nodes_;  // kronrodPoints x components, one panel's integrands
};

// How much error each response may have, given the current totals (the
// integrals plus whatever the caller adds to them).
class ErrorAllowance {
 public:
  virtual ~ErrorAllowance() = default;
  virtual void allowed(const ComponentVector& integrals, ComponentVector& allowance) const = 0;
};

struct TransformIntegrals {
  ComponentVector value{};
  ComponentVector error{};  // quadrature and tail, absolute
  std::int64_t transformPoints = 0;
  int panels = 0;
  QuadratureStop stop = QuadratureStop::toleranceReached;
  // Where the tolerance was not reached and a load lies so far from a
  // position that following the oscillations of their pair up to the
  // position's end would take more panels than the bound allows: the
  // farthest such pair (0-based), else -1.
  int farPosition = -1;
  int farLoad = -1;
};

// maxPanels <= the workspace's capacity bounds the work.
void integrateTransform(const TransformProblem& problem, const ErrorAllowance& allowance,
                        int maxPanels, TransformWorkspace& workspace, TransformIntegrals& result);

}  // namespace korvan::adaptive
