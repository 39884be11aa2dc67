/*
 * Reduces an interface to four scalars that do not depend on x, then builds the diagonal blocks
 * and their determinant from them. The blocks need the same x as the interface the scalars came
 * from.
 */
#include "analysis/layers/interface_blocks.hpp"

namespace korvan {

double stiffnessRatio(double upperModulus, double lowerModulus, double upperNu, double lowerNu) {
  // The shear modulus is E / (2 (1 + nu)); the 2 cancels in the ratio, and each layer's nu + 1
  // moves to the other side of the fraction.
  return (lowerNu + 1.0) * upperModulus / ((upperNu + 1.0) * lowerModulus);
}

InterfaceScalars interfaceScalars(const InterfaceData& face) {
  const double nuU = face.upperNu;
  const double nuL = face.lowerNu;
  const double g = face.g;
  const double h = face.h;
  InterfaceScalars s;
  s.a = 4.0 * nuU - 2.0 * nuU * (g - h) - h - 3.0;
  s.b = -1.0 - 2.0 * g + 4.0 * nuL * g - h;
  s.c = g - h;
  s.d = (8.0 * nuU * nuL - 4.0 * nuU) * g - 2.0 * nuU * h + 6.0 * nuL - 8.0 * nuU * nuL + h - 1.0;
  return s;
}

// Equals a and b of interfaceScalars at h = g; both ratios 0.5 and g = 1 give a = b = -2.
BondedInterfaceScalars bondedInterfaceScalars(double upperNu, double lowerNu, double g) {
  BondedInterfaceScalars s;
  s.a = -2.0 * (1.0 - 2.0 * upperNu) - (g + 1.0);
  s.b = -2.0 * (1.0 - 2.0 * lowerNu) * g - (g + 1.0);
  return s;
}

Matrix2x2 upperDiagonalBlock(const InterfaceScalars& s, double x) {
  Matrix2x2 u;
  u(1, 1) = s.a - x * s.c;
  u(1, 2) = (s.a - s.b - x * s.c) * x - s.d;
  u(2, 1) = s.c;
  u(2, 2) = s.b + x * s.c;
  return u;
}

// This is upperDiagonalBlock at -x with the signs of both off-diagonal elements reversed, so a
// change to one block must be mirrored in the other.
Matrix2x2 lowerDiagonalBlock(const InterfaceScalars& s, double x) {
  Matrix2x2 u;
  u(1, 1) = s.a + x * s.c;
  u(1, 2) = (s.a - s.b + x * s.c) * x + s.d;
  u(2, 1) = -s.c;
  u(2, 2) = s.b - x * s.c;
  return u;
}

double lowerDiagonalBlockDeterminant(const InterfaceScalars& s) {
  return s.a * s.b + s.c * s.d;
}

}  // namespace korvan
