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

#include <Eigen/Dense>
#include <array>
#include <vector>

#include "analysis/problem/general_problem.hpp"

namespace korvan::backcalc {

class StackSensitivity {
 public:
  // Takes the normalised structure of two layers or more; allocates only
  // when it has more layers than any before.
  void prepare(const NormalisedGeneralProblem& problem);

  int layerCount() const { return static_cast<int>(problem_.modulus.size()); }

  // Solves the conditions for a unit vertical pressure at the surface
  // (m > 0) over all layers, and the derivatives.
  void solve(double m);

  // A, B, C, D of layer k (0-based) in its local form (as the layer
  // stack's); A = C = 0 for the last layer.
  std::array<double, 4> coefficients(int k) const { return blockOf(solution_, k); }
  // Their derivatives with respect to ln E of layer j.
  std::array<double, 4> derivative(int k, int j) const { return blockOf(derivatives_.col(j), k); }

 private:
  template <class Vector>
  std::array<double, 4> blockOf(const Vector& v, int k) const {
    if (k == layerCount() - 1) return {0.0, v(4 * k), 0.0, v(4 * k + 1)};
    return {v(4 * k), v(4 * k + 1), v(4 * k + 2), v(4 * k + 3)};
  }

  NormalisedGeneralProblem problem_;
  std::vector<double> thickness_;
  Eigen::MatrixXd matrix_, slopes_;
  Eigen::VectorXd solution_;
  Eigen::MatrixXd derivatives_;
  Eigen::PartialPivLU<Eigen::MatrixXd> factors_;
};

}  // namespace korvan::backcalc
