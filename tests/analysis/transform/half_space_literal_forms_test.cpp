// The half-space routines against a plain transcription of their formulas,
// bit for bit: every kernel evaluated on its own from its definition, the
// Simpson loop with its accumulated coordinates, the Q values and the
// additions in their written order. The routines share intermediate values
// between the kernels and spread their results through helpers; nothing of
// that may change a single bit of a result, because the reports are
// compared to the last printed digit.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "analysis/transform/half_space.hpp"
#include "tests/analysis/transform/half_space_fixture.hpp"
#include "tests/analysis/transform/half_space_kernels.hpp"

namespace korvan {
namespace {

using testing::addLoad;
using testing::addPosition;
using testing::halfSpaceProblem;

// The literal is rounded to single precision before it widens to double, so it differs from the
// nearest double to pi. Results here are compared bit for bit, and a more exact constant would
// shift every value that is divided by pi.
constexpr double pi = 3.141592f;

// ---- the six kernels, each on its own --------------------------------------

double kernel1(double x, double z, double a, double R) {
  // S1 equals z^2 + (R - x)^2, but the expanded form and its term order stay, because the factored
  // form rounds differently.
  const double S1 = z * z - 2.0 * x * R + x * x + R * R;
  const double S2 = z * z - 2.0 * x * R + R * R + a * a;
  // The chord coordinate must satisfy |x| <= a, otherwise the root is a NaN.
  const double q = std::sqrt(a * a - x * x);
  return 2.0 * z * q / (S1 * std::sqrt(S2));
}

double kernel2(double x, double z, double a, double R) {
  const double S1 = z * z - 2.0 * x * R + x * x + R * R;
  const double S2 = z * z - 2.0 * x * R + R * R + a * a;
  const double q = std::sqrt(a * a - x * x);
  // This is (R - x)^2, with its terms in another order than in S1. Reusing S1 - z * z here could
  // change the last bit.
  const double gapSquared = R * R - 2.0 * x * R + x * x;
  return 2.0 * z * q / std::sqrt(std::pow(S2, 3.0)) -
         gapSquared * q * 2.0 * z * (1.0 / S2 + 2.0 / S1) / (std::sqrt(S2) * S1);
}

double kernel3(double phi, double z, double a, double R) {
  // By the law of cosines, the squared distance from the rim point at angle phi to a position at
  // distance R. It reaches 0 when a == R and phi = 0, where the quotient below would be 0 / 0, so
  // kernel 3 needs angles inside the open interval.
  const double rho2 = a * a - 2.0 * a * R * std::cos(phi) + R * R;
  const double s = std::sin(phi);
  return s * s * (1.0 - z / std::sqrt(z * z + rho2)) / rho2;
}

double kernel4(double phi, double z, double a, double R) {
  const double rho2 = a * a - 2.0 * a * R * std::cos(phi) + R * R;
  const double s = std::sin(phi);
  // The cube is taken first and the root afterwards. A single power of 1.5 is the same in algebra
  // but may round differently.
  return s * s / std::sqrt(std::pow(rho2 + z * z, 3.0));
}

double kernel5(double phi, double z, double a, double R) {
  const double rho2 = a * a - 2.0 * a * R * std::cos(phi) + R * R;
  const double s = std::sin(phi);
  return s * s / std::sqrt(std::pow(rho2 + z * z, 5.0));
}

double kernel6(double x, double z, double a, double R) {
  const double S2 = z * z - 2.0 * x * R + R * R + a * a;
  const double q = std::sqrt(a * a - x * x);
  // S2 - q^2 equals z^2 + (R - x)^2, so for z > 0 the root exceeds q and the logarithm's argument
  // is finite and positive.
  return std::log((q + std::sqrt(S2)) / (std::sqrt(S2) - q));
}

using Kernel = double (*)(double, double, double, double);

struct KernelPair {
  const char* name;
  Kernel routine;
  Kernel transcription;
  bool angular;  // evaluated at an angle in (0, pi), else at a chord coordinate in (-a, a)
};

constexpr std::array<KernelPair, 6> kernelPairs{{
    {"kernel1", testing::halfSpaceKernel1, kernel1, false},
    {"kernel2", testing::halfSpaceKernel2, kernel2, false},
    {"kernel3", testing::halfSpaceKernel3, kernel3, true},
    {"kernel4", testing::halfSpaceKernel4, kernel4, true},
    {"kernel5", testing::halfSpaceKernel5, kernel5, true},
    {"kernel6", testing::halfSpaceKernel6, kernel6, false},
}};

TEST(HalfSpaceKernelTranscription, EveryKernelAgreesBitForBitOverAGrid) {
  const std::vector<double> depths{1e-3, 0.05, 0.25, 0.5, 1.0, 1.7, 4.0, 25.0};
  const std::vector<double> radii{1e-2, 0.3, 1.0, 1.5, 3.75, 40.0};
  const std::vector<double> distances{1e-7, 0.1, 0.9, 1.0, 1.5, 2.0, 7.3, 120.0};
  int compared = 0;
  for (const KernelPair& k : kernelPairs) {
    for (const double z : depths) {
      for (const double a : radii) {
        for (const double R : distances) {
          // 37 points across the open interval, irregular on purpose.
          for (int n = 1; n <= 37; ++n) {
            // The sine moves a point by at most half a step, so the fraction stays between 0.5/38
            // and 37.5/38 and no end point is hit. For n = 1 it is about 0.0152, which puts a
            // chord coordinate at about -0.97 a.
            const double fraction = (n - 0.5 * std::sin(n)) / 38.0;
            const double v = k.angular ? pi * fraction : -a + 2.0 * a * fraction;
            const double expected = k.transcription(v, z, a, R);
            const double actual = k.routine(v, z, a, R);
            // Exact equality also fails when both sides are NaN, so a grid point outside a
            // kernel's domain cannot pass unnoticed.
            ASSERT_EQ(actual, expected)
                << k.name << " at v = " << v << ", z = " << z << ", a = " << a << ", R = " << R;
            ++compared;
          }
        }
      }
    }
  }
  // Ties the count to the grid sizes (85,248 comparisons). Adding or removing a depth, radius or
  // distance means changing its factor here.
  EXPECT_EQ(compared, 6 * 8 * 6 * 8 * 37);
}

// ---- the whole buried response of a position -------------------------------

struct Load {
  // The tests fill this by position: pressure, radius, then the centre's coordinates.
  double p, a, x, y;
};

struct Material {
  double nu, E;
};

// One layer-1 position below the surface, its integrated corrections in
// `row`, finished and completed with the half-space response of every load.
ResponseComponents buriedTranscription(ResponseComponents row, const Material& m,
                                       const std::vector<Load>& loads, double xp, double yp,
                                       double z) {
  const double nu = m.nu;
  const double E = m.E;
  const double N = 500.0;
  // Evaluated left to right, as (row * (1 + nu)) / E. Forming the factor (1 + nu) / E first would
  // round differently.
  row[0] = row[0] * (1.0 + nu) / E;
  row[1] = -row[1] * (1.0 + nu) / E;
  row[2] = -row[2] * (1.0 + nu) / E;
  for (const Load& load : loads) {
    const double p = load.p;
    const double a = load.a;
    const double R = std::sqrt((load.x - xp) * (load.x - xp) + (load.y - yp) * (load.y - yp));
    double theta = 0.0;
    // The direction from the load's centre to the position. For a load at (2.75, -0.5) and a
    // position at (2, 0) it is atan2(0.5, -0.75), about 2.55 rad. On the axis there is no
    // direction and theta stays 0.
    if (!(load.x == xp && load.y == yp)) theta = std::atan2(yp - load.y, xp - load.x);
    double Q1 = 0, Q2 = 0, Q3 = 0, Q4 = 0, Q5 = 0, Q6 = 0, Q7 = 0, Q8 = 0, Q9 = 0;
    if (R == 0.0) {
      // Closed forms on the axis; Q5, Q8 and Q9 stay 0. With p = 100, a = 1 and z = 0.5, s is
      // 1.1180, Q1 is 55.28 and Q2 is 35.78, so the vertical stress Q1 + Q2 comes to 91.06.
      const double s = std::sqrt(z * z + a * a);
      Q6 = p * (s - z);
      Q1 = Q6 / s;
      Q2 = p * (a * a) * z / std::sqrt(std::pow(z * z + a * a, 3.0));
      Q3 = Q1 / 2.0;
      Q4 = Q2 / 2.0;
      Q7 = z * Q1;
    } else {
      const double hx = 2.0 * a / N;
      const double hphi = pi / N;
      double x = -a;
      double phi = 0.0;
      double s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0;
      // Simpson's rule over 500 panels gives the 499 interior points the weights 4, 2, 4, ..., 4.
      // The end points are left out because q is 0 at x = -a and x = a, and the sine is 0 at both
      // ends of the angle's range.
      double weight = 4.0;
      for (;;) {
        x = x + hx;
        phi = phi + hphi;
        // x is a running sum and carries rounding error, so the end is recognised half a step
        // early. Comparing with a itself could admit a point at or past the rim, where q may be a
        // NaN. The radius must be positive: with a = 0 the step is 0 and x would stay put.
        if (a - hx / 2.0 < x) break;
        s1 = s1 + kernel1(x, z, a, R) * weight;
        s2 = s2 + kernel2(x, z, a, R) * weight;
        s3 = s3 + kernel3(phi, z, a, R) * weight;
        s4 = s4 + kernel4(phi, z, a, R) * weight;
        s5 = s5 + kernel5(phi, z, a, R) * weight;
        s6 = s6 + kernel6(x, z, a, R) * weight;
        weight = weight == 4.0 ? 2.0 : 4.0;
      }
      const double I1 = s1 * hx / 3.0, I2 = s2 * hx / 3.0, I6 = s6 * hx / 3.0;
      const double I3 = s3 * hphi / 3.0, I4 = s4 * hphi / 3.0, I5 = s5 * hphi / 3.0;
      Q1 = p * I1 / (2.0 * pi);
      // Q2 includes Q1, so Q1 has to be complete first.
      Q2 = p * I2 / (2.0 * pi) + Q1;
      Q3 = p * I3 * (a * a) / pi;
      Q4 = p * I4 * (a * a) * z / pi;
      Q5 = R * (a * a) * z * z * 3.0 / pi * p * I5;
      Q6 = p * I6 / (2.0 * pi);
      Q7 = z * Q1;
      Q8 = Q3 * R;
      Q9 = Q4 * R;
    }
    row[0] = row[0] - 2.0 * (1.0 - nu * nu) * Q6 / E - (1.0 + nu) * Q7 / E;
    // Sm is the mean of the two horizontal normal stresses, and H below is the part that turns
    // with twice the angle. At theta = 0 component 3 gains Sm + H and component 4 gains Sm - H; at
    // a right angle they change places.
    const double Sm = (1.0 + 2.0 * nu) * Q1 / 2.0 - Q2 / 2.0;
    if (R != 0.0) {
      const double H = (Q1 / 2.0 - Q3) * (1.0 - 2.0 * nu) + Q4 - Q2 / 2.0;
      row[3] = (row[3] + H * std::cos(2.0 * theta)) + Sm;
      row[4] = (row[4] - H * std::cos(2.0 * theta)) + Sm;
      row[8] = row[8] + H * std::sin(2.0 * theta);
      const double U = (1.0 - 2.0 * nu) * (1.0 + nu) * Q8 / E - (1.0 + nu) * Q9 / E;
      row[1] = row[1] + U * std::cos(theta);
      row[2] = row[2] + U * std::sin(theta);
      // Component 7 is the XZ shear and takes the cosine; component 6 is the YZ shear and takes
      // the sine.
      row[7] = row[7] + Q5 * std::cos(theta);
      row[6] = row[6] + Q5 * std::sin(theta);
    } else {
      // On the axis Q3 = Q1 / 2 and Q4 = Q2 / 2, so H would vanish and only the mean remains.
      row[3] = row[3] + Sm;
      row[4] = row[4] + Sm;
    }
    row[5] = row[5] + (Q1 + Q2);
  }
  return row;
}

// Integrated corrections with no special values, so that every addition
// rounds.
constexpr ResponseComponents someCorrections{0.3127, -0.2071, 0.1193,  5.0371, -4.2209,
                                             2.7183, 0.7071,  -0.6180, 0.5772};

// Pressures of the two loads; several pairs, so that a regrouped sum is
// very likely to round differently in at least one of them.
constexpr std::array<std::array<double, 2>, 6> pressurePairs{
    {{93.7, 71.3}, {88.1, 64.9}, {101.3, 59.7}, {77.7, 93.1}, {66.6, 71.9}, {120.5, 43.3}}};

struct PositionCase {
  double x, y, z;
};

void expectSameRow(const ResponseComponents& actual, const ResponseComponents& expected,
                   const PositionCase& position) {
  // EXPECT rather than ASSERT, so one run shows which of the components differ.
  for (int c = 0; c < responseComponentCount; ++c) {
    EXPECT_EQ(actual[c], expected[c]) << "component " << c + 1 << " at (" << position.x << ", "
                                      << position.y << ", " << position.z << ")";
  }
}

TEST(HalfSpaceTranscription, BuriedPositionsAgreeBitForBit) {
  const Material material{0.35, 1234.5};
  // Off the axes, on them, inside, on and outside the circles, and on the
  // axis of one of the loads.
  const std::vector<PositionCase> positions{
      {2.0, 0.0, 0.537}, {0.3, 0.4, 0.5},   {-1.1, 0.7, 0.05},  {1.0, 0.0, 1.13},
      {0.0, -2.5, 3.0},  {2.75, -0.5, 0.8}, {1e-6, 0.0, 0.537}, {-7.0, 11.0, 0.31}};
  for (const auto& [p1, p2] : pressurePairs) {
    const std::vector<Load> loads{{p1, 1.0, 0.0, 0.0}, {p2, 1.35, 2.75, -0.5}};
    for (const PositionCase& position : positions) {
      NormalisedProblem problem = halfSpaceProblem(material.nu, material.E);
      for (const Load& load : loads) addLoad(problem, load.p, load.a, load.x, load.y);
      addPosition(problem, 1, position.x, position.y, position.z);
      ResponseTable table{};
      // The routine works on the row in place, so the corrections must be there before the call.
      table.rows[0] = someCorrections;
      addBuriedHalfSpaceResponse(problem, table);
      expectSameRow(
          table.rows[0],
          buriedTranscription(someCorrections, material, loads, position.x, position.y, position.z),
          position);
    }
  }
}

// ---- the surface response of a position -------------------------------------

double hypergeometricTranscription(double alpha, double c, double x) {
  // First term of the hypergeometric series with parameters alpha, 1/2 and c; the loop derives
  // each later term from the one before. For alpha = -0.5, c = 1 and x = 0.25 the terms are
  // -0.0625, -0.00293, -0.000305, -0.0000417 and -0.0000066, where it stops with F about 0.93422.
  // The callers keep x below 1.
  double T = alpha * x * 0.5 / c;
  double F = 1.0 + T;
  double n = 2.0;
  do {
    T = T * (alpha + n - 1.0) * (n - 0.5) * x / ((c + n - 1.0) * n);
    F = F + T;
    n = n + 1.0;
  } while (std::fabs(T) > static_cast<double>(1.0e-5f));
  return F;
}

ResponseComponents surfaceTranscription(ResponseComponents row, const Material& m,
                                        const std::vector<Load>& loads, double xp, double yp) {
  const double nu = m.nu;
  const double E = m.E;
  const double f = 1.0 - nu * nu;
  // Unlike the buried case, the factor is formed before it multiplies the row, and the parentheses
  // fix that rounding.
  row[0] = (4.0 * f / E) * row[0];
  row[1] = -(4.0 * f / E) * row[1];
  row[2] = -(4.0 * f / E) * row[2];
  // Components 5 to 7, the vertical stress and the two vertical shears, drop their corrections: at
  // the surface the stress comes from the loads alone and the shears stay 0. Components 3, 4 and 8
  // keep theirs.
  row[5] = 0.0;
  row[6] = 0.0;
  row[7] = 0.0;
  for (const Load& load : loads) {
    const double p = load.p;
    const double a = load.a;
    const double R = std::sqrt((load.x - xp) * (load.x - xp) + (load.y - yp) * (load.y - yp));
    double theta = 0.0;
    if (!(load.x == xp && load.y == yp)) theta = std::atan2(yp - load.y, xp - load.x);
    // Inside, on and outside the circle have separate formulas, and the rim counts only on exact
    // equality. With p = 100 and nu = 0.35 the mean horizontal stress is 85 inside, 42.5 on the
    // rim and 0 outside.
    if (a > R) {
      const double Fh = hypergeometricTranscription(-0.5, 1.0, (R / a) * (R / a));
      row[0] = row[0] - 2.0 * p * a * Fh * f / E;
      if (R != 0.0) {
        const double S = p * (1.0 - 2.0 * nu) * (1.0 + nu) * R / (2.0 * E);
        row[1] = row[1] + S * std::cos(theta);
        row[2] = row[2] + S * std::sin(theta);
      }
      row[3] = row[3] + (1.0 + 2.0 * nu) * p / 2.0;
      row[4] = row[4] + (1.0 + 2.0 * nu) * p / 2.0;
      row[5] = row[5] + p;
    } else if (a == R) {
      row[0] = row[0] - 4.0 * p * a * f / (E * pi);
      const double S = p * a * (1.0 + nu) * (1.0 - 2.0 * nu) / (2.0 * E);
      row[1] = row[1] + S * std::cos(theta);
      row[2] = row[2] + S * std::sin(theta);
      const double Sm = p * (1.0 + 2.0 * nu) / 4.0;
      // Half of what the outside formula gives as R approaches a: -7.5 against -15 for p = 100 and
      // nu = 0.35.
      const double H = -p * (1.0 - 2.0 * nu) / 4.0;
      // Accumulated left to right, as the integrands accumulate S and H.
      row[3] = row[3] + Sm + H * std::cos(2.0 * theta);
      row[4] = row[4] + Sm - H * std::cos(2.0 * theta);
      row[8] = row[8] + H * std::sin(2.0 * theta);
      row[5] = row[5] + p / 2.0;
    } else {
      // The ratio is inverted here so that the series argument stays below 1.
      const double Fh = hypergeometricTranscription(0.5, 2.0, (a / R) * (a / R));
      row[0] = row[0] - p * (a * a) * Fh * f / (E * R);
      const double S = p * (a * a) * (1.0 - 2.0 * nu) * (1.0 + nu) / (2.0 * E * R);
      row[1] = row[1] + S * std::cos(theta);
      row[2] = row[2] + S * std::sin(theta);
      const double H = -p * (a * a) * (1.0 - 2.0 * nu) / (2.0 * (R * R));
      row[3] = row[3] + H * std::cos(2.0 * theta);
      row[4] = row[4] - H * std::cos(2.0 * theta);
      row[8] = row[8] + H * std::sin(2.0 * theta);
    }
  }
  return row;
}

TEST(HalfSpaceTranscription, SurfacePositionsAgreeBitForBit) {
  const Material material{0.35, 1234.5};
  // Centres, insides, both rims (one of them off the axes), outsides and
  // a position close to a rim.
  const std::vector<PositionCase> positions{{0.0, 0.0, 0.0},    {0.3, 0.4, 0.0},   {-1.0, 0.0, 0.0},
                                            {2.0, -1.5, 0.0},   {2.75, -0.5, 0.0}, {-5.0, 3.0, 0.0},
                                            {0.0, 0.99999, 0.0}};
  for (const auto& [p1, p2] : pressurePairs) {
    // The second radius is chosen to suit the position (2, -1.5): its offsets from the centre are
    // 0.75 and 1, so R is exactly 1.25 and the rim branch runs. Other figures could round R off
    // the rim and leave that branch to the on-axis rim case alone.
    const std::vector<Load> loads{{p1, 1.0, 0.0, 0.0}, {p2, 1.25, 2.75, -0.5}};
    for (const PositionCase& position : positions) {
      NormalisedProblem problem = halfSpaceProblem(material.nu, material.E);
      for (const Load& load : loads) addLoad(problem, load.p, load.a, load.x, load.y);
      addPosition(problem, 1, position.x, position.y, position.z);
      ResponseTable table{};
      table.rows[0] = someCorrections;
      addSurfaceHalfSpaceResponse(problem, table);
      expectSameRow(table.rows[0],
                    surfaceTranscription(someCorrections, material, loads, position.x, position.y),
                    position);
    }
  }
}

}  // namespace
}  // namespace korvan
