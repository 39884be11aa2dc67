#pragma once
// The layered solution at one value m of the transform parameter together
// with its derivatives with respect to the log modulus of every layer, for
// a structure of any number of layers (the conditions of the layer stack).
//
// The conditions A c = b are factorised once; each derivative solves
// A dc = -(dA/d ln E_k) c with the same factors. A modulus enters the
// conditions only through the shear-modulus ratio of the interfaces beside
// its layer and the compliance of a spring under it, so dA/d ln E_k has
// entries in at most two interfaces' rows.
//
// At large m the layers far below the surface reflect nothing that reaches
// it (their exp(-m h) underflows): a solve may stop at the first `layers`
// layers, the last of them taken as semi-infinite, as the layer stack does;
// the layers below then have no coefficients and no derivatives.

#include <Eigen/Dense>
#include <array>
#include <span>
#include <vector>

#include "analysis/problem/general_problem.hpp"

namespace korvan::backcalc {

class StackSensitivity {
 public:
  // Takes the normalised structure of two layers or more, ready for solves
  // over fewestLayers (2 or more) to all of its layers; allocates only then.
  void prepare(const NormalisedGeneralProblem& problem) { prepare(problem, layerCountOf(problem)); }
  void prepare(const NormalisedGeneralProblem& problem, int fewestLayers);

  // New moduli (one per layer, psi) for the solves that follow; allocates
  // nothing.
  void setModuli(std::span<const double> modulus);

  int layerCount() const { return static_cast<int>(problem_.modulus.size()); }
  int solvedLayers() const { return solved_; }

  // Solves the conditions for a unit vertical pressure at the surface
  // (m > 0) over all layers, or over the first `layers` of them (from the
  // fewest prepared), and the derivatives.
  void solve(double m) { solve(m, layerCount()); }
  void solve(double m, int layers);

  // The coefficients as solve() gives them and, of the linear function
  // weights . (A, B, C, D) of layer 1's coefficients, the derivative with
  // respect to every layer's ln E by the adjoint: one transposed solve
  // A^T y = weights in place of a solve per layer, since
  // weights . dc = y . (-(dA/d ln E_j) c).
  void solveFunctional(double m, int layers, const std::array<double, 4>& weights);
  // d (weights . c) / d ln E_j of the last solveFunctional (0 below the
  // last layer solved).
  double functionalDerivative(int j) const { return j < solved_ ? level().functional(j) : 0.0; }

  // A, B, C, D of layer k (0-based) in its local form (as the layer
  // stack's); A = C = 0 for the last layer solved, all 0 below it.
  std::array<double, 4> coefficients(int k) const { return blockOf(level().solution, k); }
  // Their derivatives with respect to ln E of layer j (0 for a layer j
  // below the last solved).
  std::array<double, 4> derivative(int k, int j) const {
    if (j >= solved_) return {};
    return blockOf(level().derivatives.col(j), k);
  }

 private:
  static int layerCountOf(const NormalisedGeneralProblem& p) {
    return static_cast<int>(p.modulus.size());
  }

  // The storage of the solves over one number of layers.
  struct Level {
    Eigen::MatrixXd matrix, slopes;
    Eigen::VectorXd load, solution;
    Eigen::MatrixXd derivatives;
    Eigen::VectorXd weights, adjoint, functional;
    Eigen::PartialPivLU<Eigen::MatrixXd> factors;
  };

  const Level& level() const { return levels_[solved_ - fewest_]; }
  // The conditions at m over `layers` layers factorised, the coefficients
  // solved and the slopes -(dA/d ln E_j) c formed: the level solved.
  Level& factorise(double m, int layers);

  template <class Vector>
  std::array<double, 4> blockOf(const Vector& v, int k) const {
    if (k >= solved_) return {};
    if (k == solved_ - 1) return {0.0, v(4 * k), 0.0, v(4 * k + 1)};
    return {v(4 * k), v(4 * k + 1), v(4 * k + 2), v(4 * k + 3)};
  }

  NormalisedGeneralProblem problem_;
  std::vector<double> thickness_;
  std::vector<Level> levels_;  // for fewest_ to layerCount() layers
  int fewest_ = 2;
  int solved_ = 0;
};

}  // namespace korvan::backcalc
