#include "analysis/results/derived_values.hpp"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <functional>

namespace korvan {

std::array<double, 3> principalValues(const std::array<double, 3>& normal,
                                      const std::array<double, 3>& shear) {
  // Without shear the normal components are the principal values, exactly
  // (the solver's scaling could move their last bit).
  if (shear == std::array<double, 3>{}) {
    std::array<double, 3> sorted = normal;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    return sorted;
  }
  const double yz = shear[0];
  const double xz = shear[1];
  const double xy = shear[2];
  Eigen::Matrix3d tensor;
  tensor << normal[0], xy, xz,  //
      xy, normal[1], yz,        //
      xz, yz, normal[2];
  // The iterative solver rather than the closed form: it keeps its accuracy
  // when two eigenvalues (nearly) coincide, as on the axis of a load.
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(tensor, Eigen::EigenvaluesOnly);
  const Eigen::Vector3d ascending = solver.eigenvalues();
  return {ascending[2], ascending[1], ascending[0]};
}

DerivedValues deriveValues(const ResponseRow& row, double modulus, double poissonRatio) {
  DerivedValues derived;
  // 1 / G = 2 (1 + nu) / E.
  const double shearCompliance = 2.0 * (1.0 + poissonRatio) / modulus;
  std::array<double, 3> tensorShear{};
  for (int c = 0; c < 3; ++c) {
    derived.shearStrain[c] = row.shearStress[c] * shearCompliance;
    tensorShear[c] = derived.shearStrain[c] / 2.0;
  }
  derived.principalStress = principalValues(row.normalStress, row.shearStress);
  derived.principalStrain = principalValues(row.normalStrain, tensorShear);
  return derived;
}

}  // namespace korvan
