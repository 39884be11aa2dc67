#pragma once
// The interface matrix U_k = Q(x_k, nu_k) * diag(1, 1, g_k, h_k) * K(x_k, nu_k+1)
// of an interface with adhesion or partial slip, in its 2x2 blocks by the
// coefficient pairs (A, C) and (B, D). The diagonal blocks are written in
// closed form: multiplied out they would cancel terms of order x^2.

#include "analysis/layers/small_matrix.hpp"

namespace korvan {

// One interface seen from the layer above: x = m * lambda_k, the Poisson's
// ratios above and below, the stiffness ratio g_k and the horizontal
// displacement ratio h_k (h = g for adhesion, s * g for slip value s).
struct InterfaceData {
  double x = 0.0;
  double upperNu = 0.0;
  double lowerNu = 0.0;
  double g = 0.0;
  double h = 0.0;
};

// g_k: shear modulus of the layer above over that of the layer below.
double stiffnessRatio(double upperModulus, double lowerModulus, double upperNu, double lowerNu);

struct InterfaceScalars {
  double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
};

InterfaceScalars interfaceScalars(const InterfaceData& face);

// a and b of an interface with adhesion (h = g, hence c = 0).
struct BondedInterfaceScalars {
  double a = 0.0, b = 0.0;
};
BondedInterfaceScalars bondedInterfaceScalars(double upperNu, double lowerNu, double g);

// U^AA (rows A, C; columns A, C) and U^BB (rows B, D; columns B, D).
Matrix2x2 upperDiagonalBlock(const InterfaceScalars& s, double x);
Matrix2x2 lowerDiagonalBlock(const InterfaceScalars& s, double x);

// det U^BB = a * b + c * d, free of the x terms that cancel.
double lowerDiagonalBlockDeterminant(const InterfaceScalars& s);

}  // namespace korvan
