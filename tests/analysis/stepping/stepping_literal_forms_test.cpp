// The whole driver against a plain transcription of its steps, bit for bit:
// the scaling by the top layer's thickness, the step limit, the three ways to
// the initial step and tolerance, the m = 0 end point, the weights of both
// rules, the step doubling with its weight correction, the stop tests, the
// superposition of the loads, the restoration and the strains. The solvers,
// the Bessel functions, the integrands and the half-space routines are the
// system's own (each is pinned against its formulas elsewhere); everything
// around them is written out here as the steps read, so that a reordered
// accumulation or a constant taken in the wrong precision shows up as a
// differing last bit.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "analysis/layers/bottom_layer_coefficients.hpp"
#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/stepping/fixed_stepping.hpp"
#include "analysis/stepping/zero_term.hpp"
#include "analysis/transform/bessel.hpp"
#include "analysis/transform/half_space.hpp"
#include "analysis/transform/integrands.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan {
namespace {

using testing::addLoad;
using testing::addPosition;

// Single-precision constants, widened.
constexpr double f0_02 = 0.02f;
// 0.1f widened is 0.10000000149, not 0.1. Written as a double literal it would shift the last bits
// of the initial step and of the Simpson tolerance, so the suffix f matters in this whole group.
constexpr double f0_1 = 0.1f;
constexpr double f0_2 = 0.2f;
constexpr double f0_01 = 0.01f;
constexpr double f1e_4 = 1.0e-4f;
constexpr double f1e_6 = 1.0e-6f;

// What the comparison needs beside the rows: the initial step, before any doubling, and the number
// of points m at which the stepping solved the system. The m = 0 end point and the solves of the
// scan are not counted in points.
struct Transcribed {
  ProblemRows rows{};
  double initialStep = 0.0;
  int points = 0;
};

// The m = 0 end point of u_z, on the normalised problem.
void transcribedZeroTerm(const Problem& P, double step, ResponseTable& integral) {
  // The radii must already be divided by the top layer's thickness. Depths are only compared with
  // 0 here, so their scale does not matter.
  const int NL = P.loadedAreaCount;
  const int NP = P.positionCount;
  const std::array<double, 5>& E = P.modulus;
  const std::array<double, 5>& nu = P.poissonRatio;
  // Each ratio is the shear modulus of a layer over that of the layer below, since G = E / (2 (1 +
  // nu)). The product telescopes to G1 / G5, so Q is 1 for five equal layers and the layer 1 terms
  // vanish up to rounding.
  const double c12 = E[0] * (1.0 + nu[1]) / ((1.0 + nu[0]) * E[1]);
  const double c23 = E[1] * (1.0 + nu[2]) / ((1.0 + nu[1]) * E[2]);
  const double c34 = E[2] * (1.0 + nu[3]) / ((1.0 + nu[2]) * E[3]);
  const double c45 = E[3] * (1.0 + nu[4]) / ((1.0 + nu[3]) * E[4]);
  const double Q = (((1.0 - nu[4]) / (1.0 - nu[0])) * c12 * c23 * c34 * c45);
  for (int i = 0; i < NP; ++i) {
    // A reference, so each load goes into the running sum at once. Summing the loads first and
    // adding the total would round differently.
    double& uz = integral.rows[i][0];
    for (int j = 0; j < NL; ++j) {
      const double a = P.radius[j];
      const double p = P.pressure[j];
      const double D = step;
      switch (P.positionLayer[i]) {
        case 1:
          if (P.positionZ[i] == 0.0) {
            uz = uz + ((a * a * p * D / 40.0) * (1.0 - Q)) * 3.0;
          } else {
            uz = uz + ((a * a * p * D * 3.0 / 10.0) * (1.0 - Q)) * (1.0 - nu[0]);
          }
          break;
        case 2:
          // Only the ratios below the position's layer enter. Algebraically layers 2 to 5 all give
          // a * a * p * (1 - nu5 * nu5) * D * 3 / 10 / E5: with moduli 2, 4, 8, 16, 32 and nu = 0,
          // layer 2 has (1/8) / 4 = 1/32 and layer 5 has 1/32 directly. The cases stay apart
          // because their roundings differ.
          uz = uz -
               a * a * p * (1.0 + nu[1]) * (1.0 - nu[4]) * D * c23 * c34 * c45 * 3.0 / 10.0 / E[1];
          break;
        case 3:
          uz = uz - a * a * p * (1.0 + nu[2]) * (1.0 - nu[4]) * D * c34 * c45 * 3.0 / 10.0 / E[2];
          break;
        case 4:
          uz = uz - a * a * p * (1.0 + nu[3]) * (1.0 - nu[4]) * D * c45 * 3.0 / 10.0 / E[3];
          break;
        case 5:
          uz = uz - a * a * p * (1.0 + nu[4]) * (1.0 - nu[4]) * D * 3.0 / 10.0 / E[4];
          break;
        default:
          break;
      }
    }
  }
}

// P is taken by value because the scaling below overwrites its radii and coordinates; the caller's
// problem keeps its inches. The thicknesses and moduli in P stay unscaled.
Transcribed transcribedAnalysis(Problem P) {
  const int NL = P.loadedAreaCount;
  const int NP = P.positionCount;

  // Scaling by the top layer's thickness.
  const double L = P.thickness[0];
  // Depths of the four interfaces in top-layer thicknesses: 4, 8, 12, 20 give 1, 3, 6, 11. Each
  // sum is formed from the left and divided once, because adding up quotients could change the
  // last bit.
  const std::array<double, 4> lambda{
      P.thickness[0] / L, (P.thickness[0] + P.thickness[1]) / L,
      ((P.thickness[0] + P.thickness[1]) + P.thickness[2]) / L,
      (((P.thickness[0] + P.thickness[1]) + P.thickness[2]) + P.thickness[3]) / L};
  for (int j = 0; j < NL; ++j) {
    P.radius[j] = P.radius[j] / L;
    P.x[j] = P.x[j] / L;
    P.y[j] = P.y[j] / L;
  }
  for (int i = 0; i < NP; ++i) {
    P.positionX[i] = P.positionX[i] / L;
    P.positionY[i] = P.positionY[i] / L;
    P.positionZ[i] = P.positionZ[i] / L;
  }
  // The greatest horizontal distance between a load and a position, in top-layer thicknesses. It
  // bounds the step because the Bessel functions of m * r oscillate faster the larger r is.
  double R = 0.0;
  for (int i = 0; i < NP; ++i) {
    for (int j = 0; j < NL; ++j) {
      const double dx = P.x[j] - P.positionX[i];
      const double dy = P.y[j] - P.positionY[i];
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d > R) R = d;
    }
  }
  // Compared with E[4] below: the scan runs only if some layer is strictly softer than layer 5.
  // Equal moduli take the closed form.
  double minModulus = P.modulus[0];
  for (int k = 1; k < 5; ++k) {
    if (P.modulus[k] < minModulus) minModulus = P.modulus[k];
  }

  const std::array<double, 5>& E = P.modulus;
  const std::array<double, 5>& nu = P.poissonRatio;
  LayerData layers;
  layers.modulus = E;
  layers.poissonRatio = nu;
  layers.interfaceDepth = lambda;
  const SlipValues slip{P.slip[0], P.slip[1], P.slip[2]};

  // Initial step and tolerance.
  const bool simpson = P.slip[0] == 0.0 || P.slip[1] == 0.0;
  // The two branches meet at R = 2.5, where 0.5 / 2.5 is 0.2. In fourWheelsOverASoftSubbase the
  // farthest pair is (0, 0) and (44, 20), 48.33 inches or R = 9.67, which gives a limit of about
  // 0.0517.
  const double stepLimit = R >= 2.5 ? 0.5 / R : f0_2;
  double aMax = P.radius[0];
  for (int j = 0; j < NL; ++j) {
    if (P.radius[j] > aMax) aMax = P.radius[j];
  }
  const double X = ((1.0 - nu[4] * nu[4]) / (1.0 - nu[0] * nu[0])) * E[0] / E[4];
  double initialStep = 0.0;
  double tolerance = 0.0;
  if (simpson) {
    // The Simpson rule starts from a fixed step, and neither this step nor its later doublings are
    // held to stepLimit. A zero in slip[0] or slip[1] selects the rule; slip[2] is not asked.
    initialStep = f0_1;
  } else if (E[4] > minModulus) {
    // Starting value of the scan, standing for m = 0. For fourWheelsOverASoftSubbase X is about
    // 26.51, so V0 = (1 - 26.51) * 0.65 * 2, about -33.2.
    const double V0 = ((1.0 - X) * (1.0 - nu[0])) * 2.0;
    double V = V0;
    double Vprev = V;
    double m = 0.0;
    // Walks m upward by 0.02 until the check value no longer falls. Vprev is saved before each
    // solve, so on exit it holds the last value before the rise; if the first solve already fails
    // to fall, that is V0. The same Vprev also goes into the solver as its tolerance.
    do {
      m = f0_02 + m;
      Vprev = V;
      V = solveCoefficients(m, layers, Vprev, slip).checkValue;
    } while (!(V >= Vprev));
    // The larger magnitude of the scan's lowest value and its start. It takes the place of E1 / E5
    // in the step formula, and a larger M gives a smaller step.
    double M = std::fabs(Vprev);
    if (std::fabs(V0) > M) M = std::fabs(V0);
    initialStep = ((std::log10(1.0 / aMax) * 0.5 + 1.0) * std::sqrt(1.0 / M)) * f0_1;
    tolerance = std::fabs(Vprev / 2.0);
    if (initialStep > stepLimit) {
      initialStep = stepLimit;
      tolerance = 0.0;
    }
  } else {
    // For bondedOneWheel the scaled radius is 1.5, so the first factor is 1 - 0.176 / 2 = 0.912;
    // the root of 9000 / 400000 is 0.15, and the step becomes about 0.01368, well under its limit
    // of 0.2.
    initialStep = ((std::log10(1.0 / aMax) * 0.5 + 1.0) * std::sqrt(E[4] / E[0])) * f0_1;
    tolerance = std::fabs((1.0 - X) * (1.0 - nu[0]));
    // Equality counts here, unlike in the scan's branch. homogeneousSmallLoad lands on it: the
    // scaled radius is 0.01, so the factors are 2 and 1, and 2 * f0_1 equals f0_2.
    if (initialStep >= stepLimit) {
      initialStep = stepLimit;
      tolerance = 0.0;
    }
  }

  // Start.
  ResponseTable current{};
  ResponseTable integral{};
  double m = 0.0;
  double step = initialStep;
  // The counter names the next point within a panel. Weddle panels start at 1 because the point 0
  // is either the m = 0 end point or the last point of the panel before.
  int phase = simpson ? 0 : 1;
  if (simpson) tolerance = f0_01;

  // Must come before the loop, while step is still the initial one: the end point belongs to the
  // first panel.
  transcribedZeroTerm(P, step, integral);

  // The stepping.
  int points = 0;
  for (;;) {
    // m grows by repeated addition. Computing it as a multiple of the step would give other last
    // bits, and the step changes on the way.
    m = m + step;
    ++points;
    const CoefficientSolution solution = simpson ? solveFullSlipCoefficients(m, layers, tolerance)
                                                 : solveCoefficients(m, layers, tolerance, slip);
    const LayerCoefficients& c = solution.coefficients;
    const BottomLayerCoefficients bottom = bottomLayerCoefficients(m, layers, c);
    std::array<double, maxLoadedAreas> J1a{};
    besselJ1Array(NL, m, P.radius, J1a);
    for (int i = 0; i < NP; ++i) current.rows[i].fill(0.0);
    for (int i = 0; i < NP; ++i) {
      const double z = P.positionZ[i];
      const int layer = P.positionLayer[i];
      for (int j = 0; j < NL; ++j) {
        const double dx = P.x[j] - P.positionX[i];
        const double dy = P.y[j] - P.positionY[i];
        const double r = std::sqrt(dx * dx + dy * dy);
        double theta = 0.0;
        // Straight under a load's centre there is no direction, so theta stays 0. Otherwise it
        // points from the load to the position: for a load at the origin and a position at (4, 3)
        // it is atan2(3, 4), about 0.6435.
        if (!(P.x[j] == P.positionX[i] && P.y[j] == P.positionY[i])) {
          theta = std::atan2(P.positionY[i] - P.y[j], P.positionX[i] - P.x[j]);
        }
        const BesselPair J = besselJ0J1(m, r);
        const LoadTerm load{P.pressure[j], P.radius[j], J1a[j]};
        const PairTerm pair = pairTerm(r, theta, J.j0, J.j1);
        ResponseComponents& row = current.rows[i];
        // Depth 0 is tested before the layer, so it takes the surface form whatever layer the
        // position names. Elsewhere the named layer decides, not the depth, which lets a position
        // on an interface be evaluated from either side.
        if (z == 0.0) {
          surfaceCorrectionIntegrand(row, m, load, pair, lambda[0], nu[0], c.A1, c.C1);
        } else if (layer == 1) {
          topLayerCorrectionIntegrand(row, m, load, pair, z, lambda[0], nu[0], c.A1, c.C1);
        } else if (layer == 2) {
          interiorLayerIntegrand(row, m, load, pair, z,
                                 {lambda[0], lambda[1], nu[1], E[1], c.A2, c.B2, c.C2, c.D2});
        } else if (layer == 3) {
          interiorLayerIntegrand(row, m, load, pair, z,
                                 {lambda[1], lambda[2], nu[2], E[2], c.A3, c.B3, c.C3, c.D3});
        } else if (layer == 4) {
          interiorLayerIntegrand(row, m, load, pair, z,
                                 {lambda[2], lambda[3], nu[3], E[3], c.A4, c.B4, c.C4, c.D4});
        } else if (layer == 5) {
          semiInfiniteLayerIntegrand(row, m, load, pair, z,
                                     {lambda[3], nu[4], E[4], bottom.B5, bottom.D5});
        }
      }
    }

    // Weights and the next phase.
    double W = 0.0;
    int next = 0;
    if (simpson) {
      // Simpson's 1, 4, 1 with neighbouring panels joined: 4 for the middle point, 2 for a panel
      // end that also starts the next panel.
      W = phase == 0 ? 4.0 : 2.0;
      next = phase == 0 ? 1 : 0;
    } else {
      // Weddle's rule has the weights 1, 5, 1, 6, 1, 5, 1 times 3 step / 10. The last entry is 2
      // because that point ends one panel and starts the next; entry 0 is never read, as phase
      // runs from 1 to 6 here.
      constexpr std::array<double, 7> weddleWeight{0.0, 5.0, 1.0, 6.0, 1.0, 5.0, 2.0};
      W = weddleWeight[phase];
      next = phase == 6 ? 0 : phase + 1;
    }
    for (int k = 0; k < 9; ++k) {
      for (int i = 0; i < NP; ++i) {
        const double f = current.rows[i][k];
        double& I = integral.rows[i][k];
        // The order of the products and the late division are part of what is compared: a factor
        // of 0.3 instead of * 3.0 / 10.0 would round differently.
        I = simpson ? ((f * W) * step) / 3.0 + I : (((f * W) * step) * 3.0) / 10.0 + I;
      }
    }
    phase = next;
    if (phase != 0) continue;

    // A panel end.
    if (!simpson) phase = 1;
    // Step and tolerance move on only if the solution at the panel's last point has status 0.
    // Otherwise the next panel repeats both, but the stop tests below are still made.
    if (solution.statusFlag == 0) {
      if (!simpson) {
        double newStep = step * 2.0;
        tolerance = tolerance / 2.0;
        if (newStep >= stepLimit) {
          newStep = stepLimit;
          tolerance = 0.0;
        }
        // The panel's last point was weighted 2 with the old step, one share being the start of
        // the next panel. That panel uses newStep, so the share is topped up by the difference.
        // From 0.01368 the steps go 0.0274, 0.0547, 0.109 and then 0.2 instead of 0.219; at the
        // limit d is 0 and nothing is added.
        const double d = newStep - step;
        for (int k = 0; k < 9; ++k) {
          for (int i = 0; i < NP; ++i) {
            integral.rows[i][k] = ((current.rows[i][k] * d) * 3.0) / 10.0 + integral.rows[i][k];
          }
        }
        step = newStep;
      } else {
        // The same top-up for Simpson: the step always doubles here, so the difference is the old
        // step itself.
        for (int k = 0; k < 9; ++k) {
          for (int i = 0; i < NP; ++i) {
            integral.rows[i][k] = (current.rows[i][k] * step) / 3.0 + integral.rows[i][k];
          }
        }
        tolerance = f0_1 * tolerance;
        step = 2.0 * step;
      }
    }
    // Tested only at a panel end, never in the middle of one, and on the check value of the
    // panel's last point.
    if (!simpson && std::fabs(solution.checkValue) <= f1e_4) break;
    // Tested after the reduction above. The widened constants decide the count: 0.01f times 0.1f
    // four times is about 1.00000004e-6, still above 1.0e-6f, so a fifth reduction is needed. If
    // every panel has status 0, that makes ten points, ending at m = 6.2.
    if (simpson && tolerance <= f1e_6) break;
  }

  // The integrals of layer 1 hold only the correction to a half-space; its closed-form part is
  // added here, still in scaled lengths, and so before the displacements are multiplied by L.
  addSurfaceHalfSpaceResponse(testing::asNormalised(P), integral);
  addBuriedHalfSpaceResponse(testing::asNormalised(P), integral);

  // Displacements in inches.
  Transcribed transcribed;
  for (int i = 0; i < NP; ++i) {
    // Columns 0 to 2 are displacements and scale with length. The stresses in columns 3 to 8 need
    // no factor.
    integral.rows[i][0] = integral.rows[i][0] * L;
    integral.rows[i][1] = integral.rows[i][1] * L;
    integral.rows[i][2] = integral.rows[i][2] * L;
  }

  // Results.
  for (int i = 0; i < NP; ++i) {
    const ResponseComponents& t = integral.rows[i];
    ResponseRow& row = transcribed.rows[i];
    row.normalStress = {t[3], t[4], t[5]};
    row.shearStress = {t[6], t[7], t[8]};
    // Strains use the constants of the position's own layer. The two positions at depth 4 in
    // partialSlipTwoWheels thus divide by 400000 and by 60000.
    const int k = P.positionLayer[i] - 1;
    const double Ek = P.modulus[k];
    const double v = P.poissonRatio[k];
    const double sx = t[3], sy = t[4], sz = t[5];
    // Hooke's law in three dimensions. Each pair of stresses is added before the product with v,
    // which fixes the rounding.
    const double ez = (sz - (sx + sy) * v) / Ek;
    const double ex = (sx - (sy + sz) * v) / Ek;
    const double ey = (sy - (sx + sz) * v) / Ek;
    row.normalStrain = {ex, ey, ez};
    // The table keeps the vertical displacement first, while the result row wants x, y, z.
    row.displacement = {t[1], t[2], t[0]};
    // Every row reports the step the analysis began with, not the one reached by doubling.
    row.integrationStep = initialStep;
  }
  transcribed.initialStep = initialStep;
  transcribed.points = points;
  return transcribed;
}

// ---- the problems ------------------------------------------------------------

Problem fiveLayers(std::array<double, 5> E, std::array<double, 5> nu, std::array<double, 4> h,
                   std::array<double, 3> slip) {
  Problem p;
  p.modulus = E;
  p.poissonRatio = nu;
  p.thickness = h;
  p.slip = slip;
  return p;
}

// Layer 5 the softest: the closed-form initial step.
Problem bondedOneWheel() {
  Problem p = fiveLayers({400000, 60000, 30000, 15000, 9000}, {.35, .35, .40, .45, .45},
                         {4, 8, 12, 20}, {1, 1, 1});
  addLoad(p, 10000, 6, 0, 0);
  addPosition(p, 1, 0, 0, 0);
  addPosition(p, 1, 9, 0, 0);
  addPosition(p, 1, 0, 0, 2);
  addPosition(p, 1, 4, 3, 3);
  addPosition(p, 2, 0, 0, 4);
  addPosition(p, 3, 6, 0, 20);
  addPosition(p, 4, 0, 0, 30);
  addPosition(p, 5, 0, 0, 50);
  return p;
}

// Layer 5 is still the softest, so the step has its closed form, but the load at (12, 0) and the
// position at (-3, 7) are 16.55 inches apart: R is 4.14 and the step limit drops to about 0.121.
Problem partialSlipTwoWheels() {
  Problem p = fiveLayers({400000, 60000, 30000, 15000, 9000}, {.35, .35, .40, .45, .45},
                         {4, 8, 12, 20}, {10, 1, 5});
  addLoad(p, 6000, 5, 0, 0);
  addLoad(p, 6000, 5, 12, 0);
  addPosition(p, 1, 6, 0, 0);
  addPosition(p, 1, 0, 0, 4);
  addPosition(p, 2, 0, 0, 4);
  addPosition(p, 3, 6, 0, 16);
  addPosition(p, 4, 12, 0, 30);
  addPosition(p, 5, -3, 7, 44);
  return p;
}

// The Simpson rule.
Problem fullSlip() {
  // A zero at the first interface alone selects the full-slip solver.
  Problem p = fiveLayers({400000, 60000, 30000, 15000, 9000}, {.35, .35, .40, .45, .45},
                         {4, 8, 12, 20}, {0, 5, 1});
  addLoad(p, 10000, 6, 0, 0);
  addLoad(p, 4000, 3.5, 10, -4);
  addPosition(p, 1, 0, 0, 0);
  addPosition(p, 1, 0, 0, 2);
  addPosition(p, 2, 3, 1, 4);
  addPosition(p, 3, 6, 0, 20);
  addPosition(p, 4, 0, 0, 30);
  addPosition(p, 5, 6, 0, 50);
  return p;
}

// A layer softer than layer 5: the scan; R >= 2.5 lowers the step limit.
Problem fourWheelsOverASoftSubbase() {
  Problem p = fiveLayers({350000, 45000, 9000, 20000, 12000}, {.35, .35, .40, .45, .45},
                         {5, 10, 12, 24}, {1, 1, 1});
  addLoad(p, 25000, 7.5, 0, 0);
  addLoad(p, 25000, 7.5, 0, 20);
  addLoad(p, 25000, 7.5, 44, 0);
  addLoad(p, 25000, 7.5, 44, 20);
  addPosition(p, 1, 22, 10, 0);
  addPosition(p, 1, 0, 0, 0);
  addPosition(p, 1, 0, 10, 3);
  addPosition(p, 2, 22, 10, 10);
  addPosition(p, 3, 0, 10, 20);
  addPosition(p, 4, 22, 10, 30);
  addPosition(p, 5, 0, 10, 51);
  return p;
}

// A layer softer than layer 5 and close loads: the scan with R < 2.5.
Problem scanWithPartialSlip() {
  Problem p = fiveLayers({250000, 20000, 40000, 8000, 15000}, {.30, .35, .35, .40, .45},
                         {6, 9, 10, 30}, {3, 2, 1});
  addLoad(p, 9000, 5.5, 0, 0);
  addLoad(p, 9000, 5.5, 13, 0);
  addPosition(p, 1, 6.5, 0, 0);
  // Exactly on the rim of the first load, where r equals the radius.
  addPosition(p, 1, 5.5, 0, 0);
  addPosition(p, 1, 2, 2, 3);
  addPosition(p, 2, 6.5, 1, 9);
  addPosition(p, 4, 0, 0, 40);
  return p;
}

// All layers alike and a small radius: the closed-form step meets the step
// limit.
Problem homogeneousSmallLoad() {
  Problem p = fiveLayers({30000, 30000, 30000, 30000, 30000}, {.35, .35, .35, .35, .35},
                         {4, 12, 10, 20}, {1, 1, 1});
  addLoad(p, 50, 0.04, 0, 0);
  addPosition(p, 1, 0, 0, 0);
  addPosition(p, 1, 0.03, 0.02, 1);
  addPosition(p, 3, 0, 0, 20);
  return p;
}

// Holds the function, not the problem, so each test builds its own copy.
struct DriverCase {
  const char* name;
  Problem (*make)();
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const DriverCase& c, std::ostream* os) {
  *os << c.name;
}

class DriverTranscription : public ::testing::TestWithParam<DriverCase> {};

// EXPECT_EQ on doubles is meant: EXPECT_DOUBLE_EQ accepts a distance of 4 units in the last place
// and would hide the differences looked for here.
void expectSame(const std::array<double, 3>& actual, const std::array<double, 3>& expected,
                const char* what, int position) {
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(actual[c], expected[c]) << what << " " << c + 1 << " of position " << position + 1;
  }
}

TEST_P(DriverTranscription, ResultsAgreeBitForBit) {
  const Problem given = GetParam().make();
  const Transcribed expected = transcribedAnalysis(given);
  const SteppingResults actual = analyseProblem(given);
  ASSERT_FALSE(actual.refusal.has_value());
  // A different count means that the two loops stopped at different panels, which explains
  // differing values in the rows below.
  EXPECT_EQ(actual.summary.transformPoints, expected.points);
  for (int i = 0; i < given.positionCount; ++i) {
    const ResponseRow& a = actual.rows[i];
    const ResponseRow& e = expected.rows[i];
    expectSame(a.normalStress, e.normalStress, "normal stress", i);
    expectSame(a.shearStress, e.shearStress, "shear stress", i);
    expectSame(a.displacement, e.displacement, "displacement", i);
    expectSame(a.normalStrain, e.normalStrain, "normal strain", i);
    EXPECT_EQ(a.integrationStep, expected.initialStep);
  }
}

// The end point on its own, from an empty table: in a whole analysis its
// last bits are mostly lost in the sum that follows.
TEST(ZeroTermTranscription, AgreesBitForBitInEveryLayer) {
  for (Problem (*make)() :
       {bondedOneWheel, partialSlipTwoWheels, fourWheelsOverASoftSubbase, scanWithPartialSlip}) {
    Problem p = make();
    // The radius is the only length whose size enters the end point, so nothing else needs
    // scaling.
    for (int j = 0; j < p.loadedAreaCount; ++j) p.radius[j] = p.radius[j] / p.thickness[0];
    // The first step is the initial step of bondedOneWheel, the third the step limit of
    // fourWheelsOverASoftSubbase.
    for (const double step : {0.013679315760920074, 0.1 + 1.0 / 3.0, 0.0517253680376, 0.0712345,
                              0.19, 0.0333, 0.1234567, 0.0271828}) {
      ResponseTable expected{};
      ResponseTable actual{};
      transcribedZeroTerm(p, step, expected);
      addZeroTerm(testing::asNormalised(p), step, actual);
      for (int i = 0; i < p.positionCount; ++i) {
        EXPECT_EQ(actual.rows[i][verticalDisplacement], expected.rows[i][0])
            << "position " << i + 1 << " in layer " << p.positionLayer[i] << ", step " << step;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Problems, DriverTranscription,
    ::testing::Values(DriverCase{"bondedOneWheel", bondedOneWheel},
                      DriverCase{"partialSlipTwoWheels", partialSlipTwoWheels},
                      DriverCase{"fullSlip", fullSlip},
                      DriverCase{"fourWheelsOverASoftSubbase", fourWheelsOverASoftSubbase},
                      DriverCase{"scanWithPartialSlip", scanWithPartialSlip},
                      DriverCase{"homogeneousSmallLoad", homogeneousSmallLoad}),
    [](const ::testing::TestParamInfo<DriverCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan
