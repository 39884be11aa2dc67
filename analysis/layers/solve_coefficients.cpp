// Adhesion or partial slip at interfaces 1 to 3: closed-form elimination
// from the bottom up. The only unknowns solved for are layer 4's decaying
// coefficients scaled by exp(x3), beta4' = (B4', D4'); every other
// coefficient is carried as a 2x2 matrix times beta4'. All exponential
// factors have non-positive exponents, so nothing grows with m.

#include "analysis/layers/block_algebra.hpp"
#include "analysis/layers/bottom_reduction.hpp"
#include "analysis/layers/exponential_cut_off.hpp"
#include "analysis/layers/interface_blocks.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/layers/split_factors.hpp"
#include "analysis/layers/status_checks.hpp"

namespace korvan {
namespace {

// The off-diagonal blocks of one interface matrix, from its split factors.
struct OffDiagonalBlocks {
  Matrix2x2 ab;  // U^AB
  Matrix2x2 ba;  // U^BA
};

OffDiagonalBlocks offDiagonalBlocks(const InterfaceData& face) {
  const Matrix4x4 p = multiply4x4by4x4(inverseRowsAC(face), lowerColumnsBD(face));
  const Matrix4x4 pPrime = multiply4x4by4x4(inverseRowsBD(face), lowerColumnsAC(face));
  return {block(p, 1, 3, 2, 4), block(pPrime, 2, 4, 1, 3)};
}

// Applies -1 / (4 * (1 - nu)) as a division by 4, then by 1 - nu.
Pair transferFactor(const Pair& v, double nu) {
  return {-v.first / 4.0 / (1.0 - nu), -v.second / 4.0 / (1.0 - nu)};
}

// Row vector times 2x2 matrix.
Pair rowTimes(const Pair& row, const Matrix2x2& u) {
  return {row.first * u(1, 1) + row.second * u(2, 1), row.first * u(1, 2) + row.second * u(2, 2)};
}

// (row * u) * v: the row meets u first.
Pair rowTimes(const Pair& row, const Matrix2x2& u, const Matrix2x2& v) {
  return rowTimes(rowTimes(row, u), v);
}

}  // namespace

CoefficientSolution solveCoefficients(double m, const LayerData& layers, double tolerance,
                                      const SlipValues& slip) {
  const auto& modulus = layers.modulus;
  const auto& nu = layers.poissonRatio;
  const auto& lambda = layers.interfaceDepth;

  CoefficientSolution result;
  result.statusFlag = 0;

  const double g1 = stiffnessRatio(modulus[0], modulus[1], nu[0], nu[1]);
  const double g2 = stiffnessRatio(modulus[1], modulus[2], nu[1], nu[2]);
  const double g3 = stiffnessRatio(modulus[2], modulus[3], nu[2], nu[3]);
  const double g4 = stiffnessRatio(modulus[3], modulus[4], nu[3], nu[4]);
  const double x1 = m * lambda[0];
  const double x2 = m * lambda[1];
  const double x3 = m * lambda[2];
  const double x4 = m * lambda[3];

  const InterfaceData face1{x1, nu[0], nu[1], g1, slip.s1 * g1};
  const InterfaceData face2{x2, nu[1], nu[2], g2, slip.s2 * g2};
  const InterfaceData face3{x3, nu[2], nu[3], g3, slip.s3 * g3};
  const InterfaceScalars scalars1 = interfaceScalars(face1);
  const InterfaceScalars scalars2 = interfaceScalars(face2);
  const InterfaceScalars scalars3 = interfaceScalars(face3);

  const Matrix4x4 inverseAC3 = inverseRowsAC(face3);
  const Matrix4x4 inverseBD3 = inverseRowsBD(face3);
  const Matrix4x4 lowerAC3 = lowerColumnsAC(face3);
  const Matrix4x2 lowerBD3 = lowerColumnsBDCompact(face3);
  const BottomReduction bottom = bottomReduction(x4, nu[3], nu[4], g4);

  const double e1 = cutOffExp(-2.0 * x1);
  const double e2 = cutOffExp(-2.0 * x2);
  const double f21 = cutOffExp(-2.0 * (x2 - x1));
  const double f32 = cutOffExp(-2.0 * (x3 - x2));
  const double f43 = cutOffExp(-2.0 * (x4 - x3));
  const double g12 = cutOffExp(x1 - x2);
  const double g23 = cutOffExp(x2 - x3);
  const double h1 = cutOffExp(-x1);
  const double h2 = cutOffExp(-x2);
  const double h3 = cutOffExp(-x3);
  const double h4 = cutOffExp(-x4);

  // Interface 4 and layer 4: (A4, C4) = exp(-(x4 - x3)) * T * (B4, D4).
  const Matrix4x2 t4 = bottomTransfer(bottom);

  // Interface 3: layer 3 per unit beta4'. phi3 = U3^AA * T * F43 + U3^AB
  // gives (A, C); psi3' + psi3'' = U3^BA * T * F43 + U3^BB gives (B, D).
  const Matrix4x2 rt = multiply4x4by4x2(lowerAC3, t4);
  const Matrix4x2 x = multiply4x4by4x2(inverseAC3, rt);
  const Matrix4x2 y = multiply4x4by4x2(inverseAC3, lowerBD3);
  const Matrix4x2 z = multiply4x4by4x2(inverseBD3, rt);
  Matrix2x2 phi3;
  Matrix2x2 psi3Prime;
  for (int j = 1; j <= 2; ++j) {
    phi3(1, j) = x(1, j) * f43 + y(1, j);
    phi3(2, j) = x(3, j) * f43 + y(3, j);
    psi3Prime(1, j) = z(2, j) * f43;
    psi3Prime(2, j) = z(4, j) * f43;
  }
  const Matrix2x2 psi3DoublePrime = lowerDiagonalBlock(scalars3, x3);
  const Matrix2x2 psi3 = add2x2(psi3Prime, psi3DoublePrime);

  // Interfaces 2 and 1.
  const OffDiagonalBlocks off2 = offDiagonalBlocks(face2);
  const OffDiagonalBlocks off1 = offDiagonalBlocks(face1);
  const Matrix2x2 u2AA = upperDiagonalBlock(scalars2, x2);
  const Matrix2x2 u2BB = lowerDiagonalBlock(scalars2, x2);
  const Matrix2x2 u1AA = upperDiagonalBlock(scalars1, x1);
  const Matrix2x2 u1BB = lowerDiagonalBlock(scalars1, x1);

  // Layer 2 per unit beta4'.
  const Matrix2x2 phi2 = add2x2(multiply2x2(scale2x2(f32, u2AA), phi3), multiply2x2(off2.ab, psi3));
  const Matrix2x2 psi2Prime =
      add2x2(multiply2x2(scale2x2(f32, off2.ba), phi3), multiply2x2(u2BB, psi3Prime));
  const Matrix2x2 psi2DoublePrime = multiply2x2(u2BB, psi3DoublePrime);

  // The two surface conditions in beta4', row 1 sigma, row 2 tau.
  const double nu1 = nu[0];
  const Pair pRows[2] = {{1.0, -(1.0 - 2.0 * nu1)}, {1.0, 2.0 * nu1}};
  const Pair qRows[2] = {{1.0, 1.0 - 2.0 * nu1}, {-1.0, 2.0 * nu1}};
  Matrix2x2 nPrime;
  Matrix2x2 nDoublePrime;
  for (int r = 1; r <= 2; ++r) {
    const Pair& p = pRows[r - 1];
    const Pair& q = qRows[r - 1];
    const Pair viaBA = rowTimes(q, off1.ba, phi2);
    const Pair viaABPrime = rowTimes(p, off1.ab, psi2Prime);
    const Pair viaAA = rowTimes(p, u1AA, phi2);
    const Pair viaABDoublePrime = rowTimes(p, off1.ab, psi2DoublePrime);
    const Pair viaBBPrime = rowTimes(q, u1BB, psi2Prime);
    const Pair viaBBDoublePrime = rowTimes(q, u1BB, psi2DoublePrime);
    nPrime(r, 1) = viaBA.first * f21 + viaABPrime.first * e1 + viaAA.first * e2 +
                   viaABDoublePrime.first * e1 + viaBBPrime.first;
    nPrime(r, 2) = viaBA.second * f21 + viaABPrime.second * e1 + viaAA.second * e2 +
                   viaABDoublePrime.second * e1 + viaBBPrime.second;
    nDoublePrime(r, 1) = viaBBDoublePrime.first;
    nDoublePrime(r, 2) = viaBBDoublePrime.second;
  }

  // det(N' + N'') with det N'' taken as the product of the three interface
  // determinants: when the exponential factors are small, N' is small and
  // this keeps the dominant part free of cancellation.
  const double delta = lowerDiagonalBlockDeterminant(scalars1) *
                           lowerDiagonalBlockDeterminant(scalars2) *
                           lowerDiagonalBlockDeterminant(scalars3) +
                       nPrime(1, 1) * (nPrime(2, 2) + nDoublePrime(2, 2)) -
                       nPrime(1, 2) * (nPrime(2, 1) + nDoublePrime(2, 1)) +
                       nDoublePrime(1, 1) * nPrime(2, 2) - nDoublePrime(1, 2) * nPrime(2, 1);

  const double pi = (1.0 - nu[0]) * (1.0 - nu[1]) * (1.0 - nu[2]);
  const Pair beta4Prime{-64.0 * pi * (nPrime(2, 2) + nDoublePrime(2, 2)) / delta,
                        64.0 * pi * (nPrime(2, 1) + nDoublePrime(2, 1)) / delta};

  // Back-substitution; the scaled layer-3 values carry the growing factors
  // exp(x2 - x1) and exp(2 x2 - x3) already cancelled against H1 and F32.
  const Pair alpha3 = transferFactor(apply2x2(scale2x2(h3, phi3), beta4Prime), nu[2]);
  const Pair beta3 = transferFactor(apply2x2(scale2x2(h2, psi3), beta4Prime), nu[2]);
  const Pair alpha3Scaled = transferFactor(apply2x2(scale2x2(f32, phi3), beta4Prime), nu[2]);
  const Pair beta3Scaled = transferFactor(apply2x2(scale2x2(h1, psi3), beta4Prime), nu[2]);
  const Pair alpha2 = transferFactor(
      addPairs(apply2x2(scale2x2(g23, u2AA), alpha3), apply2x2(off2.ab, beta3)), nu[1]);
  const Pair beta2 = transferFactor(
      addPairs(apply2x2(scale2x2(h1, off2.ba), alpha3Scaled), apply2x2(u2BB, beta3Scaled)), nu[1]);
  const Pair alpha1 = transferFactor(
      addPairs(apply2x2(scale2x2(g12, u1AA), alpha2), apply2x2(off1.ab, beta2)), nu[0]);
  const Matrix2x2 t = rowsOf(t4, 1, 3);
  const Pair alpha4 = apply2x2(scale2x2(h4, t), beta4Prime);

  LayerCoefficients& c = result.coefficients;
  c.A1 = alpha1.first;
  c.C1 = alpha1.second;
  c.A2 = alpha2.first;
  c.B2 = beta2.first;
  c.C2 = alpha2.second;
  c.D2 = beta2.second;
  c.A3 = alpha3.first;
  c.B3 = beta3.first;
  c.C3 = alpha3.second;
  c.D3 = beta3.second;
  c.A4 = alpha4.first;
  c.C4 = alpha4.second;
  c.B4 = beta4Prime.first * h3;
  c.D4 = beta4Prime.second * h3;

  // Vertical displacement at interface 1: what the layers below add to
  // layer 1's (B1, D1 eliminated by the surface conditions), and layer 2's.
  const double omega1 = ((3.0 - 4.0 * nu1 + 2.0 * x1) * c.A1 -
                         (2.0 - 8.0 * nu1 - 4.0 * x1 * nu1 + 8.0 * (nu1 * nu1) + x1) * c.C1) *
                            e1 -
                        (2.0 - 4.0 * nu1 - x1) * c.C1 + c.A1;
  const double nu2 = nu[1];
  const double omega2 =
      (c.A2 - (2.0 - 4.0 * nu2 - x1) * c.C2) * g12 - (x1 + 2.0 - 4.0 * nu2) * c.D2 - c.B2;
  result.checkValue = selectCheckValue(omega1, omega2);
  if (exceedsTolerance(result.checkValue, tolerance)) {
    result.statusFlag = 1;
  }
  return result;
}

}  // namespace korvan
