/*
 * Implements the matrix operations once as templates hidden in this unit and exposes them through
 * named functions for the sizes the solvers need.
 */
#include "analysis/layers/small_matrix.hpp"

namespace korvan {
namespace {

// The shared Inner parameter makes the compiler reject operands whose sizes do not fit.
template <int Rows, int Inner, int Columns>
Matrix<Rows, Columns> multiply(const Matrix<Rows, Inner>& a, const Matrix<Inner, Columns>& b) {
  Matrix<Rows, Columns> c;
  // Columns form the outer loop to follow the column-by-column storage.
  for (int l = 1; l <= Columns; ++l) {
    for (int i = 1; i <= Rows; ++i) {
      double sum = 0.0;
      for (int j = 1; j <= Inner; ++j) {
        sum += a(i, j) * b(j, l);
      }
      c(i, l) = sum;
    }
  }
  return c;
}

template <int Rows, int Columns>
Matrix<Rows, Columns> scale(double s, const Matrix<Rows, Columns>& x) {
  Matrix<Rows, Columns> y;
  for (int l = 1; l <= Columns; ++l) {
    for (int i = 1; i <= Rows; ++i) {
      y(i, l) = x(i, l) * s;
    }
  }
  return y;
}

}  // namespace

Matrix4x2 multiply4x4by4x2(const Matrix4x4& a, const Matrix4x2& b) {
  return multiply(a, b);
}
Matrix4x4 multiply4x4by4x4(const Matrix4x4& a, const Matrix4x4& b) {
  return multiply(a, b);
}
Matrix2x2 multiply2x4by4x2(const Matrix2x4& a, const Matrix4x2& b) {
  return multiply(a, b);
}

Matrix4x2 scale4x2(double s, const Matrix4x2& x) {
  return scale(s, x);
}
// The result is built separately, so a caller may assign it back to its own operand, as the
// full-slip solver does with y1 = scale2x2(f42, y1).
Matrix2x2 scale2x2(double s, const Matrix2x2& x) {
  return scale(s, x);
}

Matrix2x2 add2x2(const Matrix2x2& a, const Matrix2x2& b) {
  Matrix2x2 c;
  for (int l = 1; l <= 2; ++l) {
    for (int i = 1; i <= 2; ++i) {
      c(i, l) = a(i, l) + b(i, l);
    }
  }
  return c;
}

}  // namespace korvan
