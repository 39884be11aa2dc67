#pragma once
// Split factors of an interface matrix U = Q * diag(1, 1, g, h) * K: each
// keeps some rows of Q or some columns of diag(1, 1, g, h) * K(x, lowerNu)
// and is zero elsewhere, so that their products give the off-diagonal
// blocks of U in place:
//   inverseRowsAC * lowerColumnsBD holds U^AB in rows (1, 3), columns (2, 4);
//   inverseRowsBD * lowerColumnsAC holds U^BA in rows (2, 4), columns (1, 3).

#include "analysis/layers/interface_blocks.hpp"
#include "analysis/layers/small_matrix.hpp"

namespace korvan {

// Q(x, upperNu) with only its A- and C-rows, resp. its B- and D-rows.
Matrix4x4 inverseRowsAC(const InterfaceData& face);
Matrix4x4 inverseRowsBD(const InterfaceData& face);

// diag(1, 1, g, h) * K(x, lowerNu) with only its A- and C-columns, resp. its
// B- and D-columns.
Matrix4x4 lowerColumnsAC(const InterfaceData& face);
Matrix4x4 lowerColumnsBD(const InterfaceData& face);

// The two non-zero columns of lowerColumnsBD (B-column, D-column).
Matrix4x2 lowerColumnsBDCompact(const InterfaceData& face);

}  // namespace korvan
