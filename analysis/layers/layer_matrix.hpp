#pragma once
// The layer matrix K(x, nu) and the factor Q(x, nu) of its closed-form inverse.
//
// At a depth with x = m * lambda inside a layer of Poisson's ratio nu,
// (sigma, tau, w, u) = K(x, nu) * (A * e_a, B * e_b, C * e_a, D * e_b):
// rows are the vertical normal stress, the shear stress, the vertical and
// the horizontal displacement brackets; columns the coefficients A, B, C, D.
// K(x, nu)^-1 = -1 / (4 * (1 - nu)) * Q(x, nu), Q with rows A, B, C, D and
// columns sigma, tau, w, u.

#include "analysis/layers/small_matrix.hpp"

namespace korvan {

// Q(x, nu); K itself is needed by the tests only
// (tests/analysis/layers/layer_matrix_reference.hpp).
Matrix4x4 inverseFactor(double x, double nu);

}  // namespace korvan
