/*
 * Tables of integrals are turned into the rows that are reported, and the rows are checked for
 * finite values. The tests fill a ResponseTable by hand, so no integration runs, and pass it to
 * resultRowsOf with a normalised problem and a step. The problem supplies the number of positions,
 * the elastic constants of each position's layer and the length unit for the displacements. With
 * asNormalised that unit is 1, and the displacements come through unchanged.
 */
#include "analysis/problem/result_rows.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan {
namespace {

using testing::addPosition;

// The argument order is the order of the table's columns: three displacements beginning with uz,
// three normal stresses, three shear stresses.
ResponseComponents integralRow(double uz, double ux, double uy, double sx, double sy, double sz,
                               double tyz, double txz, double txy) {
  return {uz, ux, uy, sx, sy, sz, tyz, txz, txy};
}

TEST(ResultRows, CopiesStressesAndDisplacementsInTheirReportedOrder) {
  Problem p = testing::layeredProblem({1000, 2000, 3000, 4000, 5000}, {0, 0, 0, 0, 0});
  addPosition(p, 1, 0, 0, 0);
  ResponseTable table;
  table.rows[0] = integralRow(1, 2, 3, 4, 5, 6, 7, 8, 9);
  const ResponseRow row = resultRowsOf(testing::asNormalised(p), table, 0.125)[0];
  EXPECT_EQ(row.normalStress, (std::array<double, 3>{4, 5, 6}));
  EXPECT_EQ(row.shearStress, (std::array<double, 3>{7, 8, 9}));
  // The table holds uz first and the reported row holds it last, so 1, 2, 3 becomes 2, 3, 1.
  EXPECT_EQ(row.displacement, (std::array<double, 3>{2, 3, 1}));
  EXPECT_EQ(row.integrationStep, 0.125);
}

// The integrals are in units of the top layer's thickness L: the
// displacements are multiplied by it, the stresses not.
TEST(ResultRows, DisplacementsAreMultipliedByTheTopThicknessStressesNot) {
  Problem p = testing::layeredProblem({1000, 2000, 3000, 4000, 5000}, {0, 0, 0, 0, 0});
  p.thickness[0] = 3.0;
  addPosition(p, 1, 0, 0, 0);
  addPosition(p, 2, 0, 0, 6);
  ResponseTable table;
  for (auto& row : table.rows) row.fill(2.0);
  // This calls normaliseProblem itself, because asNormalised would replace the thickness of 3 by 1
  // and hide the factor. An integral of 2 then gives a displacement of 2 * 3 = 6 and a stress of
  // 2.
  const ProblemRows rows = resultRowsOf(normaliseProblem(p), table, 0.1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(rows[i].displacement, (std::array<double, 3>{6, 6, 6}));
    EXPECT_EQ(rows[i].normalStress, (std::array<double, 3>{2, 2, 2}));
    EXPECT_EQ(rows[i].shearStress, (std::array<double, 3>{2, 2, 2}));
  }
}

TEST(ResultRows, StrainsByHookesLawWithThePositionsLayer) {
  Problem p = testing::layeredProblem({1000, 2000, 4000, 8000, 16000}, {.1, .2, .25, .3, .4});
  addPosition(p, 3, 0, 0, 20);  // modulus 4000, nu 0.25
  addPosition(p, 3, 0, 0, 20);
  addPosition(p, 1, 0, 0, 1);
  addPosition(p, 5, 0, 0, 60);  // layer 5 uses its own constants
  ResponseTable table;
  table.rows[0] = integralRow(0, 0, 0, 80, 80, 80, 0, 0, 0);  // equal: sigma (1 - 2 nu) / E
  // The next three rows hold the same stresses, so their strains differ only through the layer of
  // the position.
  table.rows[1] = integralRow(0, 0, 0, 40, 80, 120, 0, 0, 0);
  table.rows[2] = integralRow(0, 0, 0, 40, 80, 120, 0, 0, 0);
  table.rows[3] = integralRow(0, 0, 0, 40, 80, 120, 0, 0, 0);
  const ProblemRows rows = resultRowsOf(testing::asNormalised(p), table, 0.1);
  // The expected value, 80 * 0.5 / 4000 = 0.01, comes from a rearranged formula that may round
  // differently, so this comparison has a tolerance.
  for (const double e : rows[0].normalStrain) EXPECT_DOUBLE_EQ(e, 80 * (1 - 0.5) / 4000);
  // eps_x = (40 - 200/4)/4000, eps_y = (80 - 160/4)/4000, eps_z = (120 - 120/4)/4000
  EXPECT_EQ(rows[1].normalStrain, (std::array<double, 3>{-10.0 / 4000, 40.0 / 4000, 90.0 / 4000}));
  // This is an exact comparison, so the order of operations matters: the other two stresses are
  // added, multiplied by Poisson's ratio, subtracted, and the difference divided by the modulus.
  // Here that is (120 - 12) / 1000 = 0.108.
  EXPECT_EQ(rows[2].normalStrain[2], (120 - (40 + 80) * 0.1) / 1000);
  EXPECT_EQ(rows[3].normalStrain[0], (40 - (80 + 120) * 0.4) / 16000);
}

// The side stresses are not zero, but a ratio of 0 removes their share: -30 over layer 2's modulus
// of 2000 gives -0.015.
TEST(ResultRows, WithPoissonRatioZeroEachStrainIsItsStressOverE) {
  Problem p = testing::layeredProblem({1000, 2000, 4000, 8000, 16000}, {0, 0, 0, 0, 0});
  addPosition(p, 2, 0, 0, 5);
  ResponseTable table;
  table.rows[0] = integralRow(0, 0, 0, -30, 50, 70, 0, 0, 0);
  EXPECT_EQ(resultRowsOf(testing::asNormalised(p), table, 0.1)[0].normalStrain,
            (std::array<double, 3>{-30.0 / 2000, 50.0 / 2000, 70.0 / 2000}));
}

TEST(ResultRows, EveryRowHoldsTheStepAndRowsBeyondTheCountAreZero) {
  Problem p = testing::layeredProblem({1, 1, 1, 1, 1}, {0, 0, 0, 0, 0});
  addPosition(p, 1, 0, 0, 0);
  addPosition(p, 4, 0, 0, 30);
  ResponseTable table;
  // Every row of the table is filled, including those without a position, so the zeros expected in
  // row 3 show that the count decides what is copied.
  for (auto& row : table.rows) row.fill(2.0);
  const ProblemRows rows = resultRowsOf(testing::asNormalised(p), table, 0.05);
  EXPECT_EQ(rows[0].integrationStep, 0.05);
  EXPECT_EQ(rows[1].integrationStep, 0.05);
  EXPECT_EQ(rows[2].integrationStep, 0.0);
  EXPECT_EQ(rows[2].normalStress[0], 0.0);
}

TEST(ResultRows, WithoutPositionsRowOneStillReceivesTheStep) {
  const Problem p = testing::layeredProblem({1, 1, 1, 1, 1}, {0, 0, 0, 0, 0});
  ResponseTable table;
  // The stresses of 12 must not reach the output, since no position asks for them; only the step
  // is written.
  table.rows[0].fill(12.0);
  const ProblemRows rows = resultRowsOf(testing::asNormalised(p), table, 0.1);
  EXPECT_EQ(rows[0].integrationStep, 0.1);
  EXPECT_EQ(rows[0].normalStress[0], 0.0);
}

TEST(ResultsAreFinite, LooksAtTheRowsOfThePositionsOnly) {
  ProblemRows rows{};
  rows[1].normalStrain[2] = std::nan("");
  EXPECT_TRUE(resultsAreFinite(rows, 1));
  EXPECT_FALSE(resultsAreFinite(rows, 2));
  // The NaN is cleared first so that the infinity alone makes the next check fail.
  rows[1].normalStrain[2] = 0.0;
  rows[0].displacement[0] = INFINITY;
  EXPECT_FALSE(resultsAreFinite(rows, 2));
}

}  // namespace
}  // namespace korvan
