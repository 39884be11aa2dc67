#pragma once
// Interface 4 over the semi-infinite layer 5: eliminating B5 and D5 from its
// four conditions leaves (A4, C4) = exp(-(x4 - x3)) * T * (B4, D4) with
// T = U4^AB * (U4^BB)^-1, formed in the closed form T = d4 * V * W.

#include "analysis/layers/small_matrix.hpp"

namespace korvan {

// V (2x4) is held as a 4x4 matrix with its rows in rows 1 and 3 and rows 2
// and 4 zero, so that V * W carries T's rows in rows 1 and 3.
struct BottomReduction {
  Matrix4x4 v;
  Matrix4x2 w;
  double d4 = 0.0;  // -1 / det U4^BB
};

// x = m * lambda4, g = g4 (adhesion at interface 4).
BottomReduction bottomReduction(double x, double nu4, double nu5, double g);

// T4 = d4 * (V * W): rows 1 and 3 are T's rows 1 (A4) and 2 (C4), rows 2
// and 4 are zero.
Matrix4x2 bottomTransfer(const BottomReduction& bottom);

}  // namespace korvan
