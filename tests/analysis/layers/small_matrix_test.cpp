#include "analysis/layers/small_matrix.hpp"

#include <gtest/gtest.h>

namespace korvan {
namespace {

template <int R, int C>
Matrix<R, C> sequential(double first) {
  Matrix<R, C> m;
  double value = first;
  for (int i = 1; i <= R; ++i) {
    for (int j = 1; j <= C; ++j) {
      m(i, j) = value;
      value += 1.0;
    }
  }
  return m;
}

TEST(SmallMatrixTest, StorageIsColumnByColumnFromIndexOne) {
  Matrix4x2 m;
  m(2, 1) = 7.0;
  m(1, 2) = 9.0;
  EXPECT_EQ(m.columnMajor[1], 7.0);
  EXPECT_EQ(m.columnMajor[4], 9.0);
}

// Integer products worked by hand: A(i, j) = 4 (i - 1) + j, B(i, j) = 2 (i - 1) + j.
TEST(SmallMatrixTest, ProductsOfSmallIntegerMatrices) {
  const Matrix4x4 a = sequential<4, 4>(1.0);
  const Matrix4x2 b = sequential<4, 2>(1.0);
  const Matrix4x2 c = multiply4x4by4x2(a, b);
  // Row 1 of A is (1, 2, 3, 4); B's columns are (1, 3, 5, 7), (2, 4, 6, 8).
  EXPECT_EQ(c(1, 1), 50.0);
  EXPECT_EQ(c(1, 2), 60.0);
  // Row 4 of A is (13, 14, 15, 16).
  EXPECT_EQ(c(4, 1), 13.0 + 42.0 + 75.0 + 112.0);
  EXPECT_EQ(c(4, 2), 26.0 + 56.0 + 90.0 + 128.0);

  const Matrix4x4 square = multiply4x4by4x4(a, a);
  // Row 2 (5, 6, 7, 8) times column 3 (3, 7, 11, 15).
  EXPECT_EQ(square(2, 3), 15.0 + 42.0 + 77.0 + 120.0);

  const Matrix2x4 top = sequential<2, 4>(1.0);
  const Matrix2x2 small = multiply2x4by4x2(top, b);
  EXPECT_EQ(small(2, 1), 5.0 * 1.0 + 6.0 * 3.0 + 7.0 * 5.0 + 8.0 * 7.0);
  EXPECT_EQ(small(1, 2), 60.0);
}

// The terms are added for j = 1 to 4 in order: ((1e16 + 1) - 1e16) + 1 = 1
// in double precision, while other orders give 0 or 2.
TEST(SmallMatrixTest, ProductsAccumulateInIndexOrder) {
  Matrix4x4 a;
  a(1, 1) = 1e16;
  a(1, 2) = 1.0;
  a(1, 3) = -1e16;
  a(1, 4) = 1.0;
  Matrix4x2 ones;
  Matrix4x4 onesSquare;
  for (int j = 1; j <= 4; ++j) {
    ones(j, 1) = ones(j, 2) = 1.0;
    onesSquare(j, 4) = 1.0;
  }
  EXPECT_EQ(multiply4x4by4x2(a, ones)(1, 2), 1.0);
  EXPECT_EQ(multiply4x4by4x4(a, onesSquare)(1, 4), 1.0);

  Matrix2x4 row;
  row(2, 1) = 1e16;
  row(2, 2) = 1.0;
  row(2, 3) = -1e16;
  row(2, 4) = 1.0;
  EXPECT_EQ(multiply2x4by4x2(row, ones)(2, 1), 1.0);
}

TEST(SmallMatrixTest, ScalingAndAdditionWorkInPlace) {
  Matrix4x2 x = sequential<4, 2>(1.0);
  x = scale4x2(0.5, x);
  EXPECT_EQ(x(4, 2), 4.0);
  EXPECT_EQ(x(1, 1), 0.5);

  Matrix2x2 y = sequential<2, 2>(1.0);
  y = scale2x2(-2.0, y);
  EXPECT_EQ(y(2, 1), -6.0);
  const Matrix2x2 z = sequential<2, 2>(10.0);
  y = add2x2(z, y);
  EXPECT_EQ(y(1, 1), 8.0);
  EXPECT_EQ(y(2, 2), 13.0 - 8.0);
}

}  // namespace
}  // namespace korvan
