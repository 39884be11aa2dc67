/*
 * Turns the integrals of each position into reported stresses, strains and displacements, and
 * tests such rows for finiteness. Stresses pass through unchanged, displacements go from units of
 * L back to inches, and strains are computed from the stresses with the constants of the
 * position's layer.
 */
#include "analysis/problem/result_rows.hpp"

#include <cmath>

namespace korvan {

ProblemRows resultRowsOf(const NormalisedProblem& problem, const ResponseTable& integralTable,
                         double initialStep) {
  return resultRowsOf(problem, problem.modulus, problem.poissonRatio, integralTable, initialStep);
}

ProblemRows resultRowsOf(const NormalisedProblem& problem, std::span<const double> modulus,
                         std::span<const double> poissonRatio, const ResponseTable& integralTable,
                         double initialStep) {
  ProblemRows rows{};
  const int positionCount = positionsOf(problem);
  // Without positions the first row still carries the initial step, everything else in it staying
  // zero.
  if (positionCount == 0) {
    rows[0].integrationStep = initialStep;
    return rows;
  }
  const double L = problem.lengthUnit;
  for (int i = 0; i < positionCount; ++i) {
    // A copy, so that scaling the displacements leaves the caller's table in units of L.
    ResponseComponents integral = integralTable.rows[i];
    integral[verticalDisplacement] = integral[verticalDisplacement] * L;
    integral[displacementX] = integral[displacementX] * L;
    integral[displacementY] = integral[displacementY] * L;
    ResponseRow& row = rows[i];
    row.normalStress = {integral[normalStressX], integral[normalStressY], integral[normalStressZ]};
    row.shearStress = {integral[shearStressYZ], integral[shearStressXZ], integral[shearStressXY]};

    // Every layer, the semi-infinite one included, uses its own constants;
    // a layer number outside the structure never reaches the analysis, and
    // would get the last layer's.
    const int layers = static_cast<int>(modulus.size());
    const int layer = problem.positionLayer[i];
    // With five layers, layer 2 gives index 1, while 0 or 7 gives index 4.
    const int k = (layer >= 1 && layer <= layers) ? layer - 1 : layers - 1;
    const double E = modulus[k];
    const double nu = poissonRatio[k];
    const double sx = row.normalStress[0];
    const double sy = row.normalStress[1];
    const double sz = row.normalStress[2];
    // Hooke's law in three dimensions, compression positive. Stresses of 10, 20 and 100 psi with E
    // = 1000 and nu = .5 give ex = -.05, ey = -.035 and ez = .085; their sum is 0, as an
    // incompressible material requires.
    const double ez = (sz - (sx + sy) * nu) / E;
    const double ex = (sx - (sy + sz) * nu) / E;
    const double ey = (sy - (sx + sz) * nu) / E;
    row.normalStrain = {ex, ey, ez};

    // The table holds the vertical displacement first, the row holds it last.
    row.displacement = {integral[displacementX], integral[displacementY],
                        integral[verticalDisplacement]};
    row.integrationStep = initialStep;
  }
  return rows;
}

// Rows past positionCount are not looked at, and a count of 0 gives true. The count must not
// exceed the rows available; analyseInFrame passes the clamped one.
bool resultsAreFinite(const ProblemRows& rows, int positionCount) {
  for (int i = 0; i < positionCount; ++i) {
    const ResponseRow& row = rows[i];
    for (int c = 0; c < 3; ++c) {
      if (!std::isfinite(row.normalStress[c]) || !std::isfinite(row.shearStress[c]) ||
          !std::isfinite(row.displacement[c]) || !std::isfinite(row.normalStrain[c])) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace korvan
