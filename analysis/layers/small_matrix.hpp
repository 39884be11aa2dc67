#pragma once
// Fixed-size real matrices of the coefficient solution and the six products,
// scalings and sums the solvers build on. Storage is column by column;
// indices start at 1, as in the layer equations, so that M(2, 4) is row 2,
// column 4.

#include <array>
#include <cstddef>

namespace korvan {

template <int Rows, int Columns>
struct Matrix {
  static constexpr int rows = Rows;
  static constexpr int columns = Columns;

  std::array<double, static_cast<std::size_t>(Rows* Columns)> columnMajor{};

  constexpr double& operator()(int row, int column) { return columnMajor[offset(row, column)]; }
  constexpr double operator()(int row, int column) const {
    return columnMajor[offset(row, column)];
  }

 private:
  static constexpr std::size_t offset(int row, int column) {
    return static_cast<std::size_t>((column - 1) * Rows + (row - 1));
  }
};

using Matrix2x2 = Matrix<2, 2>;
using Matrix2x4 = Matrix<2, 4>;
using Matrix4x2 = Matrix<4, 2>;
using Matrix4x4 = Matrix<4, 4>;

// Every product starts each element at 0 and adds a(i, j) * b(j, l) for
// j = 1, 2, ... in that order, so its rounding is fixed. The result is a new
// matrix; no operand is overwritten while it is read.
Matrix4x2 multiply4x4by4x2(const Matrix4x4& a, const Matrix4x2& b);
Matrix4x4 multiply4x4by4x4(const Matrix4x4& a, const Matrix4x4& b);
Matrix2x2 multiply2x4by4x2(const Matrix2x4& a, const Matrix4x2& b);

// Element by element x(i, j) * s; a + b.
Matrix4x2 scale4x2(double s, const Matrix4x2& x);
Matrix2x2 scale2x2(double s, const Matrix2x2& x);
Matrix2x2 add2x2(const Matrix2x2& a, const Matrix2x2& b);

}  // namespace korvan
