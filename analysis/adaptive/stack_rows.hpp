#pragma once
// The rows of a layer stack's conditions: the brackets of a layer's face and
// the four conditions of an interface, shared by the stack's front
// elimination and by the solves that differentiate it.

#include <array>
#include <cmath>
#include <cstddef>

#include "analysis/problem/general_problem.hpp"

namespace korvan::adaptive::stack_rows {

// One row of the front: the entries of the columns of two layers (A, B, C,
// D of each; B, D first for a semi-infinite layer) and the right side.
constexpr int frontColumns = 8;
constexpr int rightSide = 8;
using FrontRow = std::array<double, frontColumns + 1>;
using Front = std::array<FrontRow, 6>;

enum Bracket { sigma, tau, verticalW, horizontalU };

// A face of a layer: the factors there on the A, C terms (ea) and on the
// B, D terms (eb), the local depth parameter x = m (z - top) and the
// layer's Poisson's ratio; a semi-infinite layer has no A, C terms.
struct Face {
  double ea = 0.0, eb = 0.0, x = 0.0, nu = 0.0;
  bool semiInfinite = false;
};

// The bracket's multipliers of A ea, B eb, C ea and D eb, added times
// `factor` to the row at the layer's first column `offset`.
inline void addBracket(FrontRow& row, int offset, const Face& f, Bracket bracket, double factor) {
  const double nu = f.nu;
  const double x = f.x;
  double a = 1.0, b = 0.0, c = 0.0, d = 0.0;
  switch (bracket) {
    case sigma:
      c = -(1.0 - 2.0 * nu - x), b = 1.0, d = 1.0 - 2.0 * nu + x;
      break;
    case tau:
      c = 2.0 * nu + x, b = -1.0, d = 2.0 * nu - x;
      break;
    case verticalW:
      c = -(2.0 - 4.0 * nu - x), b = -1.0, d = -(2.0 - 4.0 * nu + x);
      break;
    case horizontalU:
      c = 1.0 + x, b = 1.0, d = -(1.0 - x);
      break;
  }
  if (f.semiInfinite) {
    row[offset + 0] += factor * b * f.eb;
    row[offset + 1] += factor * d * f.eb;
    return;
  }
  row[offset + 0] += factor * a * f.ea;
  row[offset + 1] += factor * b * f.eb;
  row[offset + 2] += factor * c * f.ea;
  row[offset + 3] += factor * d * f.eb;
}

// The four conditions of interface k into rows 2 to 5 of the front: the
// layer above at columns 0 to 3, the one below at 4 to 7.
inline void addInterfaceRows(Front& w, const Face& above, const Face& below,
                             const InterfaceModel& contact, double g, double springFactor) {
  for (int r = 2; r < 6; ++r) w[r].fill(0.0);
  addBracket(w[2], 0, above, sigma, 1.0);
  addBracket(w[2], 4, below, sigma, -1.0);
  addBracket(w[3], 0, above, verticalW, 1.0);
  addBracket(w[3], 4, below, verticalW, -g);
  switch (contact.kind) {
    case ContactKind::fullSlip:
      addBracket(w[4], 0, above, tau, 1.0);
      addBracket(w[5], 4, below, tau, 1.0);
      return;
    case ContactKind::bonded:
    case ContactKind::partialSlip: {
      const double slip = contact.kind == ContactKind::bonded ? 1.0 : contact.value;
      addBracket(w[4], 0, above, tau, 1.0);
      addBracket(w[4], 4, below, tau, -1.0);
      addBracket(w[5], 0, above, horizontalU, 1.0);
      addBracket(w[5], 4, below, horizontalU, -slip * g);
      return;
    }
    case ContactKind::spring: {
      // The shear on the interface is the spring's: tau = -beta (u_above -
      // g u_below) in brackets, beta = springFactor / m. Divided by the
      // larger of 1 and beta, so that the row stays of the size of the
      // others whether the spring is nearly free (beta small, large m) or
      // nearly rigid.
      addBracket(w[4], 0, above, tau, 1.0);
      addBracket(w[4], 4, below, tau, -1.0);
      const double beta = springFactor;
      const double onShear = std::fabs(beta) > 1.0 ? 1.0 / beta : 1.0;
      const double onJump = std::fabs(beta) > 1.0 ? 1.0 : beta;
      addBracket(w[5], 0, above, tau, onShear);
      addBracket(w[5], 0, above, horizontalU, onJump);
      addBracket(w[5], 4, below, horizontalU, -onJump * g);
      return;
    }
  }
}

// The shear-modulus ratio of the layers above and below interface k, and
// for a spring under layer k its K (1 + nu) / E, so that the spring's shear
// at m is this over m times the jump in the u bracket (0 for others).
inline double stiffnessRatioOf(const NormalisedGeneralProblem& p, std::size_t k) {
  return (1.0 + p.poissonRatio[k + 1]) * p.modulus[k] /
         ((1.0 + p.poissonRatio[k]) * p.modulus[k + 1]);
}
inline double springComplianceOf(const NormalisedGeneralProblem& p, std::size_t k) {
  return p.interfaces[k].kind == ContactKind::spring
             ? p.interfaces[k].value * (1.0 + p.poissonRatio[k]) / p.modulus[k]
             : 0.0;
}

}  // namespace korvan::adaptive::stack_rows
