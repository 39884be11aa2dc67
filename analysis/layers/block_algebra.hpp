#pragma once
// Arithmetic on the 2x2 blocks and coefficient pairs of the elimination.
// Products follow the same rule as the matrix routines: each element starts
// at 0 and adds a(i, 1) * b(1, l), then a(i, 2) * b(2, l).

#include "analysis/layers/small_matrix.hpp"

namespace korvan {

// A coefficient pair (A, C) or (B, D) of one layer, or the pair of unknowns.
struct Pair {
  double first = 0.0;
  double second = 0.0;
};

inline Matrix2x2 multiply2x2(const Matrix2x2& a, const Matrix2x2& b) {
  Matrix2x2 c;
  for (int l = 1; l <= 2; ++l) {
    for (int i = 1; i <= 2; ++i) {
      double sum = 0.0;
      sum += a(i, 1) * b(1, l);
      sum += a(i, 2) * b(2, l);
      c(i, l) = sum;
    }
  }
  return c;
}

inline Pair apply2x2(const Matrix2x2& a, const Pair& v) {
  return {a(1, 1) * v.first + a(1, 2) * v.second, a(2, 1) * v.first + a(2, 2) * v.second};
}

inline Pair addPairs(const Pair& u, const Pair& v) {
  return {u.first + v.first, u.second + v.second};
}

// The 2x2 block of a 4x4 matrix at the given rows and columns.
inline Matrix2x2 block(const Matrix4x4& p, int row1, int row2, int column1, int column2) {
  Matrix2x2 b;
  b(1, 1) = p(row1, column1);
  b(1, 2) = p(row1, column2);
  b(2, 1) = p(row2, column1);
  b(2, 2) = p(row2, column2);
  return b;
}

// Two rows of a 4x2 matrix.
inline Matrix2x2 rowsOf(const Matrix4x2& p, int row1, int row2) {
  Matrix2x2 b;
  b(1, 1) = p(row1, 1);
  b(1, 2) = p(row1, 2);
  b(2, 1) = p(row2, 1);
  b(2, 2) = p(row2, 2);
  return b;
}

}  // namespace korvan
