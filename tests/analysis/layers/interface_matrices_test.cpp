// The closed forms of the layer equations against the matrices they stand
// for: the inverse of K, the diagonal blocks of U = Q * diag(1, 1, g, h) * K
// and their determinant, the split-factor products and the bottom reduction.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "analysis/layers/bottom_reduction.hpp"
#include "analysis/layers/interface_blocks.hpp"
#include "analysis/layers/layer_matrix.hpp"
#include "analysis/layers/split_factors.hpp"
#include "tests/analysis/layers/layer_matrix_reference.hpp"

namespace korvan {

// Names the parameter rows in test output.
void PrintTo(const InterfaceData& f, std::ostream* os) {
  *os << "x " << f.x << ", nu " << f.upperNu << " over " << f.lowerNu << ", g " << f.g << ", h "
      << f.h;
}

namespace {

template <int R, int C>
double largestEntry(const Matrix<R, C>& m) {
  double largest = 0.0;
  for (const double v : m.columnMajor) largest = std::max(largest, std::fabs(v));
  return largest;
}

// U = Q(x, upperNu) * diag(1, 1, g, h) * K(x, lowerNu), multiplied out.
Matrix4x4 interfaceMatrix(const InterfaceData& face) {
  Matrix4x4 k = testing::layerMatrix(face.x, face.lowerNu);
  for (int j = 1; j <= 4; ++j) {
    k(3, j) *= face.g;
    k(4, j) *= face.h;
  }
  return multiply4x4by4x4(inverseFactor(face.x, face.upperNu), k);
}

Matrix2x2 blockOf(const Matrix4x4& u, int row1, int row2, int column1, int column2) {
  Matrix2x2 b;
  b(1, 1) = u(row1, column1);
  b(1, 2) = u(row1, column2);
  b(2, 1) = u(row2, column1);
  b(2, 2) = u(row2, column2);
  return b;
}

void expectNear(const Matrix2x2& actual, const Matrix2x2& expected, double scale) {
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 2; ++j) {
      EXPECT_NEAR(actual(i, j), expected(i, j), 1e-14 * scale) << "entry " << i << "," << j;
    }
  }
}

// x, nu above, nu below, g, h: adhesion (h = g), partial slip (h = s g),
// zero depth and a large x.
const InterfaceData interfaceRows[] = {
    {0.0, 0.3, 0.3, 1.0, 1.0},      {0.7, 0.35, 0.4, 3.2, 3.2},    {2.5, 0.25, 0.45, 0.4, 2.0},
    {6.0, 0.5, 0.2, 12.0, 12000.0}, {15.0, 0.0, 0.49, 0.05, 0.05},
};

class InterfaceMatricesTest : public ::testing::TestWithParam<InterfaceData> {};

TEST_P(InterfaceMatricesTest, QIsTheInverseOfKUpToItsFactor) {
  const InterfaceData& face = GetParam();
  const double nu = face.upperNu;
  const Matrix4x4 product =
      multiply4x4by4x4(inverseFactor(face.x, nu), testing::layerMatrix(face.x, nu));
  const double scale = (1.0 + face.x) * (1.0 + face.x);
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      const double expected = i == j ? -4.0 * (1.0 - nu) : 0.0;
      EXPECT_NEAR(product(i, j), expected, 1e-14 * scale) << "entry " << i << "," << j;
    }
  }
}

TEST_P(InterfaceMatricesTest, ClosedFormBlocksMatchTheInterfaceMatrix) {
  const InterfaceData& face = GetParam();
  const Matrix4x4 u = interfaceMatrix(face);
  const double scale = largestEntry(u);
  const InterfaceScalars s = interfaceScalars(face);
  expectNear(upperDiagonalBlock(s, face.x), blockOf(u, 1, 3, 1, 3), scale);
  expectNear(lowerDiagonalBlock(s, face.x), blockOf(u, 2, 4, 2, 4), scale);

  const Matrix2x2 bb = blockOf(u, 2, 4, 2, 4);
  const double determinant = bb(1, 1) * bb(2, 2) - bb(1, 2) * bb(2, 1);
  EXPECT_NEAR(lowerDiagonalBlockDeterminant(s), determinant, 1e-14 * scale * scale);
}

TEST_P(InterfaceMatricesTest, SplitFactorsGiveTheOffDiagonalBlocksInPlace) {
  const InterfaceData& face = GetParam();
  const Matrix4x4 u = interfaceMatrix(face);
  const double scale = largestEntry(u);
  const Matrix4x4 p = multiply4x4by4x4(inverseRowsAC(face), lowerColumnsBD(face));
  const Matrix4x4 pPrime = multiply4x4by4x4(inverseRowsBD(face), lowerColumnsAC(face));
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      const bool inAB = (i == 1 || i == 3) && (j == 2 || j == 4);
      const bool inBA = (i == 2 || i == 4) && (j == 1 || j == 3);
      EXPECT_NEAR(p(i, j), inAB ? u(i, j) : 0.0, 1e-14 * scale) << "U^AB " << i << "," << j;
      EXPECT_NEAR(pPrime(i, j), inBA ? u(i, j) : 0.0, 1e-14 * scale) << "U^BA " << i << "," << j;
    }
  }
  const Matrix4x2 compact = lowerColumnsBDCompact(face);
  const Matrix4x4 full = lowerColumnsBD(face);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(compact(i, 1), full(i, 2));
    EXPECT_EQ(compact(i, 2), full(i, 4));
  }
}

TEST_P(InterfaceMatricesTest, BondedScalarsAreTheGeneralOnesWithoutSlip) {
  InterfaceData face = GetParam();
  face.h = face.g;
  const InterfaceScalars general = interfaceScalars(face);
  const BondedInterfaceScalars bonded = bondedInterfaceScalars(face.upperNu, face.lowerNu, face.g);
  EXPECT_EQ(general.c, 0.0);
  EXPECT_NEAR(bonded.a, general.a, 1e-14 * (2.0 + face.g));
  EXPECT_NEAR(bonded.b, general.b, 1e-14 * (2.0 + face.g));
}

// T = U4^AB * (U4^BB)^-1 and d4 = -1 / det U4^BB for interface 4 with
// adhesion, the same rows read as (x4, nu4, nu5, g4).
TEST_P(InterfaceMatricesTest, BottomReductionEliminatesLayerFive) {
  InterfaceData face = GetParam();
  face.h = face.g;
  const Matrix4x4 u = interfaceMatrix(face);
  const Matrix2x2 ab = blockOf(u, 1, 3, 2, 4);
  const Matrix2x2 bb = blockOf(u, 2, 4, 2, 4);
  const double determinant = bb(1, 1) * bb(2, 2) - bb(1, 2) * bb(2, 1);
  Matrix2x2 inverse;
  inverse(1, 1) = bb(2, 2) / determinant;
  inverse(1, 2) = -bb(1, 2) / determinant;
  inverse(2, 1) = -bb(2, 1) / determinant;
  inverse(2, 2) = bb(1, 1) / determinant;

  const BottomReduction bottom = bottomReduction(face.x, face.upperNu, face.lowerNu, face.g);
  EXPECT_NEAR(bottom.d4, -1.0 / determinant, 1e-14 * std::fabs(1.0 / determinant));

  const Matrix4x2 t4 = bottomTransfer(bottom);
  // U^AB vanishes for equal layers; T's terms are then of the size of (U^BB)^-1.
  const double scale = (largestEntry(ab) + 1.0) * largestEntry(inverse);
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 2; ++j) {
      const double expected = ab(i, 1) * inverse(1, j) + ab(i, 2) * inverse(2, j);
      EXPECT_NEAR(t4(2 * i - 1, j), expected, 1e-13 * scale) << "T " << i << "," << j;
      EXPECT_EQ(t4(2 * i, j), 0.0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Interfaces, InterfaceMatricesTest, ::testing::ValuesIn(interfaceRows));

}  // namespace
}  // namespace korvan
