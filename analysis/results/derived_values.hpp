#pragma once
// Values derived from one position's response that the report does not
// print: the engineering shear strains, and the principal stresses and
// strains. Signs as in the report: normal stresses and strains positive in
// compression, the shear stresses as the report gives them (the whole
// stress tensor is that of the usual tension-positive convention, negated).

#include <array>

#include "analysis/problem/response_table.hpp"

namespace korvan {

struct DerivedValues {
  // Engineering shear strains gamma_yz, gamma_xz, gamma_xy = tau / G, with
  // G = E / (2 (1 + nu)) of the position's own layer (twice the tensor
  // components).
  std::array<double, 3> shearStrain{};
  // sigma_1 >= sigma_2 >= sigma_3 (psi): sigma_1 the greatest compression,
  // sigma_3 the greatest tension (the most negative).
  std::array<double, 3> principalStress{};
  // eps_1 >= eps_2 >= eps_3, of the strain tensor formed from the normal
  // strains of the row and half the engineering shear strains.
  std::array<double, 3> principalStrain{};
};

// modulus and poissonRatio are those of the position's layer (E > 0,
// -1 < nu < 1, as the analysis requires).
DerivedValues deriveValues(const ResponseRow& row, double modulus, double poissonRatio);

// The eigenvalues of the symmetric tensor with the given normal components
// (x, y, z) and shear components (yz, xz, xy), greatest first.
std::array<double, 3> principalValues(const std::array<double, 3>& normal,
                                      const std::array<double, 3>& shear);

}  // namespace korvan
