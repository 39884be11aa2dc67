/*
 * Builds the sparse factors whose products give blocks of an interface matrix: two row selections
 * from the upper layer's inverse factor, and two closed-form column sets for the lower layer,
 * scaled by g and h.
 */
#include "analysis/layers/split_factors.hpp"

#include "analysis/layers/layer_matrix.hpp"

namespace korvan {
namespace {

// Computes the whole inverse factor and copies two of its rows; the other two are never assigned,
// so they rely on a new Matrix4x4 starting at zero.
Matrix4x4 inverseRows(const InterfaceData& face, int firstRow, int secondRow) {
  const Matrix4x4 q = inverseFactor(face.x, face.upperNu);
  Matrix4x4 rows;
  for (int column = 1; column <= 4; ++column) {
    rows(firstRow, column) = q(firstRow, column);
    rows(secondRow, column) = q(secondRow, column);
  }
  return rows;
}

}  // namespace

Matrix4x4 inverseRowsAC(const InterfaceData& face) {
  return inverseRows(face, 1, 3);
}
Matrix4x4 inverseRowsBD(const InterfaceData& face) {
  return inverseRows(face, 2, 4);
}

Matrix4x4 lowerColumnsAC(const InterfaceData& face) {
  const double x = face.x;
  const double nu = face.lowerNu;
  Matrix4x4 r;
  r(1, 1) = 1.0;
  r(2, 1) = 1.0;
  r(3, 1) = face.g;
  r(4, 1) = face.h;
  // With x = 0 and nu = 0.5 this column becomes 0, 1, 0, h.
  r(1, 3) = x - (1.0 - 2.0 * nu);
  r(2, 3) = x + 2.0 * nu;
  r(3, 3) = -(2.0 - 4.0 * nu - x) * face.g;
  r(4, 3) = (x + 1.0) * face.h;
  return r;
}

Matrix4x2 lowerColumnsBDCompact(const InterfaceData& face) {
  const double x = face.x;
  const double nu = face.lowerNu;
  Matrix4x2 s;
  s(1, 1) = 1.0;
  s(2, 1) = -1.0;
  s(3, 1) = -face.g;
  s(4, 1) = face.h;
  s(1, 2) = 1.0 - 2.0 * nu + x;
  s(2, 2) = 2.0 * nu - x;
  s(3, 2) = -(2.0 - 4.0 * nu + x) * face.g;
  s(4, 2) = -(1.0 - x) * face.h;
  return s;
}

Matrix4x4 lowerColumnsBD(const InterfaceData& face) {
  const Matrix4x2 compact = lowerColumnsBDCompact(face);
  Matrix4x4 s;
  // Compact columns 1 and 2 land in columns 2 and 4; columns 1 and 3 stay unassigned.
  for (int row = 1; row <= 4; ++row) {
    s(row, 2) = compact(row, 1);
    s(row, 4) = compact(row, 2);
  }
  return s;
}

}  // namespace korvan
