#pragma once
// The layered solution at one value m of the transform parameter for a
// structure of any number of layers, each interface with a condition of its
// own: bonded, partial slip (the data file's slip value), full slip, or a
// shear spring.
//
// Each layer's coefficients are in its local form: inside layer k the A, C
// terms carry exp(-m (bottom_k - z)), the B, D terms exp(-m (z - top_k)),
// and the factors beside them are polynomials in t = m (z - top_k). Every
// exponential is then at most 1, and a thin layer deep in the structure is
// as well conditioned as one at the surface (in t = m z the A and C terms of
// such a layer become nearly the same function). The top layer's local
// form is the usual one.
//
// Each interface couples only the two layers on its sides: the elimination
// runs layer by layer over a front of six rows and eight columns (partial
// pivoting within it), keeps each layer's four pivot rows for the back
// substitution, and costs and stores a fixed amount per layer. The storage
// is sized when a structure is prepared; a solve allocates nothing.

#include <array>
#include <vector>

#include "analysis/problem/general_problem.hpp"

namespace korvan::adaptive {

class LayerStack {
 public:
  // Takes the normalised structure (lengths in L, spring stiffness in psi
  // per L); allocates only when it has more layers than any before.
  void prepare(const NormalisedGeneralProblem& problem);

  int layerCount() const { return static_cast<int>(modulus_.size()); }
  double modulus(int k) const { return modulus_[k]; }
  double poissonRatio(int k) const { return poissonRatio_[k]; }
  // Depth of the top of layer k (0-based); the bottom of layer k < last is
  // the top of layer k + 1.
  double top(int k) const { return top_[k]; }

  // The number of layers from the top that the solution at m needs for
  // responses down to the depth `deepest`: the first layers whose bottom
  // reaches, at m, far enough below it that what the layers further down
  // reflect is below exp(-2 reach) there, and at least `fewest`.
  int layersNeeded(double m, double deepest, int fewest) const;

  // Solves the conditions for a unit vertical pressure at the surface (m >
  // 0) over the first `layers` layers, the last of them taken as
  // semi-infinite. Allocates nothing.
  void solve(double m, int layers);

  // A, B, C, D of layer k (0-based) of the last solve, in its local form;
  // A = C = 0 for the last layer solved.
  const std::array<double, 4>& coefficients(int k) const { return coefficients_[k]; }

  // exp(-2 reach) is the largest relative response that layersNeeded lets
  // go: far below the rounding of the responses.
  static constexpr double reach = 40.0;

 private:
  // The four pivot rows of a layer after its elimination: the entries of
  // its own four columns and of the next layer's four, the right side and
  // the reciprocals of the pivots.
  struct PivotRows {
    std::array<std::array<double, 8>, 4> entry{};
    std::array<double, 4> right{};
    std::array<double, 4> inverse{};
  };

  std::vector<double> modulus_, poissonRatio_, top_, thickness_;
  std::vector<InterfaceModel> interfaces_;
  std::vector<double> stiffnessRatio_;  // per interface: shear modulus above over below
  // Per spring interface: K (1 + nu) / E of the layer above, so that the
  // spring's shear at m is this over m times the jump in the u bracket.
  std::vector<double> springCompliance_;
  std::vector<PivotRows> pivots_;
  std::vector<std::array<double, 4>> coefficients_;
};

}  // namespace korvan::adaptive
