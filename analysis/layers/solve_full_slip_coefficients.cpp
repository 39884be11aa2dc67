// Full slip at interfaces 1 and 2, adhesion at interfaces 3 and 4. With the
// shear stress zero on both faces of layers 1 and 2, those layers pass only a
// normal stress and a vertical displacement downward; they are condensed into
// an impedance k2 and a load term at the top of layer 3. A 2x2 system then
// gives layer 4's decaying coefficients scaled by exp(x3 - x2), and the rest
// follows by substitution upward.

#include "analysis/layers/block_algebra.hpp"
#include "analysis/layers/bottom_reduction.hpp"
#include "analysis/layers/exponential_cut_off.hpp"
#include "analysis/layers/interface_blocks.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/layers/split_factors.hpp"
#include "analysis/layers/status_checks.hpp"

namespace korvan {

CoefficientSolution solveFullSlipCoefficients(double m, const LayerData& layers, double tolerance) {
  const auto& modulus = layers.modulus;
  const auto& nu = layers.poissonRatio;
  const auto& lambda = layers.interfaceDepth;
  const double nu1 = nu[0];
  const double nu2 = nu[1];
  const double nu3 = nu[2];

  const double g4 = stiffnessRatio(modulus[3], modulus[4], nu[3], nu[4]);

  CoefficientSolution result;
  result.statusFlag = 0;

  const double g1 = stiffnessRatio(modulus[0], modulus[1], nu[0], nu[1]);
  const double g2 = stiffnessRatio(modulus[1], modulus[2], nu[1], nu[2]);
  const double g3 = stiffnessRatio(modulus[2], modulus[3], nu[2], nu[3]);
  const double x1 = m * lambda[0];
  const double x2 = m * lambda[1];
  const double x3 = m * lambda[2];
  const double x4 = m * lambda[3];

  const double e1 = cutOffExp(-2.0 * x1);
  const double h1 = cutOffExp(-x1);
  const double h13 = cutOffExp(-3.0 * x1);
  const double h14 = cutOffExp(-4.0 * x1);
  const double f21 = cutOffExp(-2.0 * (x2 - x1));
  const double f32 = cutOffExp(-2.0 * (x3 - x2));
  const double f42 = cutOffExp(-2.0 * (x4 - x2));
  const double g34 = cutOffExp(x3 - x4);
  const double g24 = cutOffExp(x2 - x4);
  const double g23 = cutOffExp(x2 - x3);
  const double g12 = cutOffExp(x1 - x2);
  const double f21c = cutOffExp(-3.0 * (x2 - x1));
  const double f21q = cutOffExp(-4.0 * (x2 - x1));
  const double f43 = cutOffExp(-2.0 * (x4 - x3));

  const BondedInterfaceScalars scalars3 = bondedInterfaceScalars(nu3, nu[3], g3);

  const double r1 = (1.0 - nu2) * g1 / (1.0 - nu1);
  const double r2 = (1.0 - nu3) * g2 / (1.0 - nu2);
  const InterfaceData face3{x3, nu3, nu[3], g3, g3};
  const Matrix4x4 inverseAC3 = inverseRowsAC(face3);
  const Matrix4x4 inverseBD3 = inverseRowsBD(face3);
  const Matrix4x4 lowerAC3 = lowerColumnsAC(face3);
  const Matrix4x2 lowerBD3 = lowerColumnsBDCompact(face3);
  const BottomReduction bottom = bottomReduction(x4, nu[3], nu[4], g4);

  // Layer 1, free of shear at both faces, seen from the top of layer 2: there
  // sigma - k1 * (C2 e_a + D2 e_b) = -q2 / q1. Layers 1 and 2 together, seen
  // from the top of layer 3: sigma - k2 * (C3 e_a + D3 e_b) = -q5 / q4.
  const double q1 = x1 * e1 * 4.0 - h14 + 1.0;
  const double q2 = (1.0 - x1) * h13 * 2.0 - (x1 + 1.0) * h1 * 2.0;
  const double q3 = (x1 * x1 * 2.0 + 1.0) * e1 * 2.0 - h14 - 1.0;
  const double k1 = q3 * r1 / q1;
  const double q4 = (x2 * 2.0 - x1 * 2.0 + k1) * f21 * 2.0 - (k1 + 1.0) * f21q - k1 + 1.0;
  const double q5 = ((x2 - x1 + 1.0) * g12 - (1.0 - x2 + x1) * f21c) * q2 * 2.0 / q1;
  const double q6 = (((x2 - x1) * (x2 - x1) * 2.0 + 1.0) * 2.0 + (x2 - x1) * k1 * 4.0) * f21 -
                    (k1 + 1.0) * f21q + k1 - 1.0;
  const double k2 = r2 * q6 / q4;

  // Top of layer 3, over its (A, B, C, D): row 1 the normal stress less the
  // impedance term, row 2 the shear stress.
  Matrix2x4 topA;
  topA(1, 1) = 1.0;
  topA(1, 3) = x2 + 2.0 * nu3 - k2 - 1.0;
  topA(2, 1) = 1.0;
  topA(2, 3) = x2 + 2.0 * nu3;
  Matrix2x4 topB;
  topB(1, 2) = 1.0;
  topB(1, 4) = 1.0 - 2.0 * nu3 + x2 - k2;
  topB(2, 2) = -1.0;
  topB(2, 4) = 2.0 * nu3 - x2;

  const Matrix4x2 t4 = bottomTransfer(bottom);
  const Matrix4x2 rt = multiply4x4by4x2(lowerAC3, t4);
  const Matrix4x2 x = multiply4x4by4x2(inverseAC3, rt);
  const Matrix4x2 y = multiply4x4by4x2(inverseAC3, lowerBD3);
  const Matrix4x2 z = multiply4x4by4x2(inverseBD3, rt);
  const Matrix4x2 wm = multiply4x4by4x2(inverseBD3, lowerBD3);

  Matrix2x2 y1 = multiply2x4by4x2(topA, x);
  y1 = scale2x2(f42, y1);
  Matrix2x2 y2 = multiply2x4by4x2(topA, y);
  y2 = scale2x2(f32, y2);
  Matrix2x2 y3 = multiply2x4by4x2(topB, z);
  y3 = scale2x2(f43, y3);
  const Matrix2x2 y4 = multiply2x4by4x2(topB, wm);
  Matrix2x2 y5 = add2x2(y1, y2);
  y5 = add2x2(y3, y5);

  // det(Y5 + Y4) with det Y4 in closed form: (1 - k2) from the top rows,
  // a3 * b3 = det U3^BB for adhesion.
  double delta = (y5(1, 1) + y4(1, 1)) * y5(2, 2) - (y5(1, 2) + y4(1, 2)) * y5(2, 1);
  delta = (1.0 - k2) * scalars3.a * scalars3.b + y5(1, 1) * y4(2, 2) - y5(1, 2) * y4(2, 1) + delta;

  // Layer 4's (B, D) scaled by exp(x3 - x2).
  const double b4 = (y5(2, 2) + y4(2, 2)) * (1.0 - nu3) * q5 * 4.0 / q4 / delta;
  const double d4 = -((y5(2, 1) + y4(2, 1)) * (1.0 - nu3) * q5 * 4.0 / q4 / delta);

  LayerCoefficients& c = result.coefficients;
  const double f = (1.0 - nu3) * 4.0;
  c.A3 =
      (-(x(1, 1) * g34 * g24 + y(1, 1) * g23) * b4 - (x(1, 2) * g34 * g24 + y(1, 2) * g23) * d4) /
      f;
  c.B3 = (-(z(2, 1) * f43 + wm(2, 1)) * b4 - (z(2, 2) * f43 + wm(2, 2)) * d4) / f;
  c.C3 =
      (-(x(3, 1) * g34 * g24 + y(3, 1) * g23) * b4 - (x(3, 2) * g34 * g24 + y(3, 2) * g23) * d4) /
      f;
  c.D3 = (-(z(4, 1) * f43 + wm(4, 1)) * b4 - (z(4, 2) * f43 + wm(4, 2)) * d4) / f;

  const double sigma2 =
      (c.A3 - (1.0 - 2.0 * nu3 - x2) * c.C3) * g23 + (x2 + (1.0 - 2.0 * nu3)) * c.D3 + c.B3;

  c.C2 = ((((x2 * 2.0 - x1 * 2.0 + 1.0) * g12 - f21c) * q2 / q1) +
          ((k1 + (x2 * 2.0 - x1 * 2.0) - 1.0) * f21 - k1 + 1.0) * sigma2) /
         q6;
  c.D2 = ((1.0 - (1.0 - x2 * 2.0 + x1 * 2.0) * f21) * q2 / q1 +
          ((k1 + (x2 * 2.0 - x1 * 2.0) + 1.0) * g12 - (k1 + 1.0) * f21c) * sigma2) /
         q6;
  c.A2 = ((1.0 - 4.0 * nu2 - 2.0 * x2) * c.C2 - c.D2 * g12 + sigma2) * 0.5;
  c.B2 = ((k1 + 1.0) * g12 * c.C2 - (1.0 - 4.0 * nu2 + 2.0 * x1 - k1) * c.D2 - q2 / q1) * 0.5;

  const double sigma1 =
      (c.A2 - (1.0 - 2.0 * nu2 - x1) * c.C2) * g12 + (x1 + (1.0 - 2.0 * nu2)) * c.D2 + c.B2;

  c.C1 = (((2.0 * x1 - 1.0) * e1 + 1.0) * sigma1 - (2.0 * x1 + 1.0) * h1 + h13) / q3;
  const double t = (((2.0 * x1 + 1.0) * e1 - h14) * sigma1 + (1.0 - 2.0 * x1) * h13 - h1) / q3;
  c.A1 = ((1.0 - 4.0 * nu1 - 2.0 * x1) * c.C1 + sigma1 - t) * 0.5;

  c.A4 = (b4 * t4(1, 1) + d4 * t4(1, 2)) * g24;
  c.C4 = (b4 * t4(3, 1) + d4 * t4(3, 2)) * g24;
  c.B4 = g23 * b4;
  c.D4 = g23 * d4;

  // The status covers twelve coefficients; A4 and C4 are not among them.
  const double tested[] = {c.A1, c.C1, c.A2, c.B2, c.C2, c.D2, c.A3, c.B3, c.C3, c.D3, c.B4, c.D4};
  for (const double value : tested) {
    if (exceedsTolerance(value, tolerance)) {
      result.statusFlag = 1;
    }
  }
  return result;
}

}  // namespace korvan
