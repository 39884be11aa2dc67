#pragma once
// The computed basins of every drop at given moduli and their derivatives
// with respect to each layer's log modulus: one forward analysis per group
// of drops that share a plate and sensors (a basin is linear in the
// pressure), each integrated to a thousandth of the smallest uncertainty of
// its sensors. The forward analyses' storage is made once, here.

#include <Eigen/Dense>
#include <span>
#include <vector>

#include "analysis/backcalc/basin_forward.hpp"
#include "analysis/backcalc/fit_problem.hpp"

namespace korvan::backcalc {

// Of the uncertainty of a reading, the error the integration may leave.
inline constexpr double integrationShareOfUncertainty = 1.0e-3;
// Of the relative uncertainty of a reading, the relative tolerance whose
// first cut the forward analysis starts from: coarser than the allowance
// would ask for, and fewer transform points in all even with the
// bisections it needs (docs/backcalculation.md).
inline constexpr double firstCutShareOfUncertainty = 1.0e-2;

class BasinModel {
 public:
  explicit BasinModel(const FitProblem& fit);

  // The basins at the moduli (psi, one per layer). Allocates nothing.
  void analyse(std::span<const double> moduli);

  // Every drop's readings in turn (mils), and d/d ln E of every layer.
  const Eigen::VectorXd& computed() const { return computed_; }
  const Eigen::MatrixXd& slopes() const { return slopes_; }
  // Of the last analysis: the largest error estimate against the smallest
  // uncertainty, and whether every integration reached its allowance.
  double largestErrorToUncertainty() const { return errorRatio_; }
  bool allowancesReached() const { return reached_; }
  int analyses() const { return analyses_; }

 private:
  const FitProblem& fit_;
  double lengthUnit_ = 1.0;  // in
  std::vector<BasinForward> forwards_;
  std::vector<std::vector<double>> allowances_;  // per group, in the forward's units
  std::vector<double> cutTolerance_;             // per group: the first cut's
  std::vector<int> firstReading_;                // per drop
  Eigen::VectorXd computed_;
  Eigen::MatrixXd slopes_;
  double smallestUncertainty_ = 0.0;
  double errorRatio_ = 0.0;
  bool reached_ = true;
  int analyses_ = 0;
};

}  // namespace korvan::backcalc
