#pragma once
// The surface deflections of a layered structure under a uniform pressure
// on a circular plate, at the sensors' offsets, and their derivatives with
// respect to the log modulus of every layer, in one pass.
//
// Each deflection is the half-space of layer 1's material (closed form)
// plus the correction the layers below add,
//   w(r) = integral over m of K(m) a J1(m a) J0(m r),
// K the correction's kernel at the surface; its derivatives come from the
// same factorisation of the layered conditions at each transform point
// (stack_sensitivity.hpp). Every sensor's deflection and derivatives share
// each transform point: one solve and one J1(m a) serve them all. The
// integral is a client of the quadrature driver (adaptive/quadrature_driver.hpp):
// 21-point Gauss-Kronrod panels, the worst against its allowance bisected
// first, each sensor's allowance an absolute one that the caller takes from
// the measurement's uncertainty. All storage is made by prepare(); run()
// allocates nothing.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "analysis/adaptive/quadrature_stop.hpp"
#include "analysis/backcalc/stack_sensitivity.hpp"
#include "analysis/problem/general_problem.hpp"

namespace korvan::backcalc {

struct BasinRun {
  adaptive::QuadratureStop stop = adaptive::QuadratureStop::toleranceReached;
  int panels = 0;
  std::int64_t transformPoints = 0;
};

class BasinForward {
 public:
  // The normalised structure (one layer or more; its moduli are replaced
  // at each run), the plate's radius and the sensors' offsets in its
  // length unit L, and the bound on the panels.
  void prepare(const NormalisedGeneralProblem& structure, double radius,
               std::span<const double> offsets, int maxPanels = 2000);

  // The deflections under a unit pressure with the given moduli (psi, one
  // per layer), each sensor's integral to within its absolute allowance
  // (in L per psi of pressure, above 0). The first cut's panels follow
  // cutTolerance, the allowance relative to the deflections (when 0, to
  // those of a half-space of the softest layer, a bound); the driver then
  // bisects until every allowance is met whatever the cut.
  BasinRun run(std::span<const double> moduli, std::span<const double> allowance,
               double cutTolerance = 0.0);

  int sensorCount() const { return sensors_; }
  int layerCount() const { return layers_; }
  // Downward, in L per psi of pressure.
  double deflection(int s) const { return total_[s * stride()]; }
  // d deflection / d ln E_j.
  double derivative(int s, int j) const { return total_[s * stride() + 1 + j]; }
  // The estimated absolute error of the deflection.
  double error(int s) const { return error_[s * stride()]; }

 private:
  struct Panels;
  int stride() const { return 1 + layers_; }
  void addHalfSpace(std::span<const double> moduli);

  NormalisedGeneralProblem structure_;
  StackSensitivity sensitivity_;
  double radius_ = 0.0;
  std::vector<double> offsets_;
  std::vector<double> tops_;  // the depth of each layer's top, in L
  int sensors_ = 0, layers_ = 0, maxPanels_ = 0;
  double deepest_ = 0.0;  // the deepest interface

  // The quadrature's storage: per panel the Kronrod results and their
  // error estimates, the ends, the driver's queue; one panel's integrands.
  std::vector<double> values_, errors_, left_, right_, priority_;
  std::vector<int> heap_;
  std::vector<double> nodes_;
  std::vector<double> total_, error_, allowed_, errorSum_, tail_;
  std::vector<double> kernelSlopes_;  // dK / d ln E_j at one transform point
};

}  // namespace korvan::backcalc
