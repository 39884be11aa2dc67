// The integrands and the special functions against a plain transcription of
// their formulas, bit for bit, over many inputs: every bracket term by term
// as written, the additions in their fixed order, both groupings of sigma_x
// and sigma_y, the Bessel series' recurrences and the two asymptotic forms.
// A regrouped product or a reordered sum changes only the last bits, which
// still reach the printed digits of a report.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "analysis/transform/bessel.hpp"
#include "analysis/transform/half_space.hpp"
#include "analysis/transform/integrands.hpp"

namespace korvan {
namespace {

// The f suffix rounds pi and the tolerance to float before they widen to double, so neither equals
// the same digits written as a double. Dropping the suffix would move the last bits of every value
// derived from them.
constexpr double pi = 3.141592f;
constexpr double tolerance = 1.0e-5f;

// The factor is zero from an exponent magnitude of 20 on, with the limit itself included, and for
// either sign. At m = 25 and lambda1 = 1 the exponent is -25, so every surface term becomes zero.
double cutOffExp(double exponent) {
  if (std::fabs(exponent) >= 20.0) return 0.0;
  return std::exp(exponent);
}

// ---- the integrands, transcribed ----------------------------------------

struct Inputs {
  // The three Bessel values are drawn as plain numbers and need not match m, a and r, because the
  // formulas only multiply them in.
  double m, p, a, J1a, J0r, J1r, r, theta, z;
};

// Adds one load's share to the row in place. Components 5, 6 and 7 (sigma_z, tau_yz, tau_xz) are
// left alone, so the routine under test must leave them alone too.
void surfaceTranscription(ResponseComponents& row, const Inputs& in, double lambda1, double nu,
                          double A1, double C1) {
  const double L = in.p * in.a * in.J1a;
  const double Es = cutOffExp(-in.m * lambda1);
  const double Q = A1 + 2.0 * nu * C1;
  row[0] = row[0] + (A1 - (1.0 - 2.0 * nu) * C1) * L * Es * in.J0r / in.m;
  const double S = -2.0 * (1.0 + nu) * L * Q * Es * in.J0r;
  // H divides by m r, so it can only be formed off the axis. At r = 0 sigma_x and sigma_y each
  // take S alone and stay equal if they started equal.
  if (in.r != 0.0) {
    const double H = -2.0 * (1.0 - nu) * (in.J0r - 2.0 * in.J1r / (in.m * in.r)) * L * Q * Es;
    // S goes in before H here, while the top-layer form adds H first. The grouping shows in
    // doubles: with 1, S = -1 and H = 1e-17, (1 + S) + H keeps 1e-17, but (1 + H) + S gives 0.
    row[3] = (row[3] + S) + H * std::cos(2.0 * in.theta);
    row[4] = (row[4] + S) - H * std::cos(2.0 * in.theta);
    row[8] = row[8] + H * std::sin(2.0 * in.theta);
    const double U = Q * L * in.J1r * Es / in.m;
    row[1] = row[1] + U * std::cos(in.theta);
    row[2] = row[2] + U * std::sin(in.theta);
  } else {
    row[3] = row[3] + S;
    row[4] = row[4] + S;
  }
}

void topLayerTranscription(ResponseComponents& row, const Inputs& in, double lambda1, double nu,
                           double A1, double C1) {
  const double L = in.p * in.a * in.J1a;
  const double t = in.m * in.z;
  // Ea and Eb are cut off separately. With m = 15, z = 0.5 and lambda1 = 1, Ea is exp(-7.5), while
  // the exponent of Eb is -22.5 and the factor drops to zero, leaving only the Ea terms in each
  // bracket.
  const double Ea = cutOffExp(-in.m * (lambda1 - in.z));
  const double Eb = cutOffExp(-in.m * (lambda1 + in.z));
  const double Gw = ((3.0 - 4.0 * nu + 2.0 * t) * A1 -
                     (2.0 - 8.0 * nu * (1.0 - nu) + (1.0 - 4.0 * nu) * t) * C1) *
                        Eb -
                    (2.0 - 4.0 * nu - t) * C1 * Ea + A1 * Ea;
  const double Gs = ((3.0 + 4.0 * nu - 2.0 * t) * A1 -
                     (1.0 - 4.0 * nu * (1.0 + 2.0 * nu) - (1.0 - 4.0 * nu) * t) * C1) *
                        Eb +
                    (1.0 + 4.0 * nu + t) * C1 * Ea + A1 * Ea;
  const double Gd = ((3.0 - 4.0 * nu - 2.0 * t) * A1 -
                     (1.0 - 8.0 * nu * (1.0 - nu) - (1.0 - 4.0 * nu) * t) * C1) *
                        Eb +
                    (1.0 + t) * C1 * Ea + A1 * Ea;
  const double Gt = ((2.0 * nu + t) * Ea - (t - 4.0 * nu * t + 2.0 * nu) * Eb) * C1 -
                    (1.0 - 2.0 * t) * A1 * Eb + A1 * Ea;
  const double Gz = ((1.0 - 2.0 * nu - 4.0 * nu * t + t) * Eb - (1.0 - 2.0 * nu - t) * Ea) * C1 -
                    (1.0 + 2.0 * t) * A1 * Eb + A1 * Ea;
  row[0] = row[0] + L * in.J0r * Gw / in.m;
  const double S = -0.5 * L * Gs * in.J0r;
  if (in.r != 0.0) {
    const double H = (in.J1r / (in.m * in.r) - in.J0r / 2.0) * L * Gd;
    row[3] = (row[3] + H * std::cos(2.0 * in.theta)) + S;
    row[4] = (row[4] - H * std::cos(2.0 * in.theta)) + S;
    row[8] = row[8] + H * std::sin(2.0 * in.theta);
    const double U = L * in.J1r * Gd / in.m;
    row[1] = row[1] + U * std::cos(in.theta);
    row[2] = row[2] + U * std::sin(in.theta);
    const double T = -L * in.J1r * Gt;
    // The cosine share belongs to component 7 and the sine share to 6, because tau_yz comes before
    // tau_xz in the row.
    row[7] = row[7] + T * std::cos(in.theta);
    row[6] = row[6] + T * std::sin(in.theta);
  } else {
    row[3] = row[3] + S;
    row[4] = row[4] + S;
  }
  // sigma_z depends on the position only through J0r and z, so it is added on and off the axis
  // alike.
  row[5] = row[5] + L * in.J0r * Gz;
}

// With A = C = 0 and without Ea this is also the semi-infinite layer's form.
void interiorTranscription(ResponseComponents& row, const Inputs& in, double zt, double zb,
                           double nu, double E, double A, double B, double C, double D,
                           bool withBottomFace = true) {
  const double L = in.p * in.a * in.J1a;
  const double t = in.m * in.z;
  // Without a bottom face zb is never read and Ea is zero. The A and C products are then zeros
  // that leave the remaining sums unchanged.
  const double Ea = withBottomFace ? cutOffExp(-in.m * (zb - in.z)) : 0.0;
  const double Eb = cutOffExp(-in.m * (in.z - zt));
  const double Gw = A * Ea - (2.0 - 4.0 * nu - t) * C * Ea - (2.0 - 4.0 * nu + t) * D * Eb - B * Eb;
  const double Gs = (1.0 + 4.0 * nu + t) * C * Ea - (1.0 + 4.0 * nu - t) * D * Eb + A * Ea + B * Eb;
  const double Gd = (1.0 + t) * C * Ea - (1.0 - t) * D * Eb + A * Ea + B * Eb;
  const double Gt = (2.0 * nu + t) * C * Ea + (2.0 * nu - t) * D * Eb + A * Ea - B * Eb;
  // A and C share one bracket multiplied by Ea here, whereas the four brackets above multiply Ea
  // into each term. Expanding this one to match them could round differently.
  const double Gz = (A - (1.0 - 2.0 * nu - t) * C) * Ea + (1.0 - 2.0 * nu + t) * D * Eb + B * Eb;
  row[0] = row[0] + L * (1.0 + nu) * in.J0r * Gw / (E * in.m);
  const double S = -L * in.J0r * Gs / 2.0;
  if (in.r != 0.0) {
    const double H = (in.J1r / (in.m * in.r) - in.J0r / 2.0) * L * Gd;
    row[3] = (row[3] + S) + H * std::cos(2.0 * in.theta);
    row[4] = (row[4] + S) - H * std::cos(2.0 * in.theta);
    row[8] = row[8] + H * std::sin(2.0 * in.theta);
    const double U = -L * in.J1r * (1.0 + nu) * Gd / (E * in.m);
    row[1] = row[1] + U * std::cos(in.theta);
    row[2] = row[2] + U * std::sin(in.theta);
    const double T = -L * in.J1r * Gt;
    row[7] = row[7] + T * std::cos(in.theta);
    row[6] = row[6] + T * std::sin(in.theta);
  } else {
    row[3] = row[3] + S;
    row[4] = row[4] + S;
  }
  row[5] = row[5] + L * in.J0r * Gz;
}

// A deterministic spread of inputs: values in [low, high) that round in
// every operation.
class Spread {
 public:
  // The state advances modulo 2^64 through unsigned wraparound. Its top 53 bits fit a double
  // exactly, so scaling by 2^-53 gives a unit value from 0 up to 1 - 2^-53 without rounding.
  double next(double low, double high) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(state_ >> 11) * 0x1.0p-53;
    return low + (high - low) * unit;
  }

 private:
  // The fixed seed, with a fresh Spread in each test, makes case n the same on every run. Adding,
  // removing or reordering a draw changes all inputs after it.
  std::uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

// A row already holding the contributions of earlier loads.
ResponseComponents startRow(Spread& spread) {
  ResponseComponents row{};
  for (double& value : row) value = spread.next(-3.0, 3.0);
  return row;
}

// Leaves z unset, since its range depends on the layer; the caller must fill it before a form that
// reads z. Axis cases skip the draws for r and theta.
Inputs inputsAt(Spread& spread, int n) {
  Inputs in;
  // The lower bound keeps the divisions by m finite. The upper one passes 20, so with lambda1 = 1
  // roughly a fifth of the surface cases hit the cut-off.
  in.m = spread.next(0.01, 25.0);
  in.p = spread.next(20.0, 250.0);
  in.a = spread.next(0.2, 3.0);
  in.J1a = spread.next(-0.6, 0.6);
  in.J0r = spread.next(-1.0, 1.0);
  in.J1r = spread.next(-0.6, 0.6);
  // Every fifth case on the load's axis.
  in.r = n % 5 == 0 ? 0.0 : spread.next(0.01, 12.0);
  in.theta = n % 5 == 0 ? 0.0 : spread.next(-3.14159, 3.14159);
  return in;
}

// Reports the first differing component; false when there is one.
bool sameRow(const ResponseComponents& actual, const ResponseComponents& expected,
             const char* routine, int n) {
  for (int c = 0; c < responseComponentCount; ++c) {
    // Exact comparison on purpose: any tolerance would hide a regrouped sum. A NaN on either side
    // counts as a difference, while zeros of opposite sign count as equal.
    if (actual[c] != expected[c]) {
      ADD_FAILURE() << routine << ", case " << n << ", component " << c + 1 << ": " << actual[c]
                    << " instead of " << expected[c];
      return false;
    }
  }
  return true;
}

constexpr int caseCount = 2000;

TEST(IntegrandTranscription, SurfaceAndTopLayerAgreeBitForBit) {
  Spread spread;
  for (int n = 0; n < caseCount; ++n) {
    Inputs in = inputsAt(spread, n);
    const double lambda1 = 1.0;
    const double nu = spread.next(0.1, 0.49);
    const double A1 = spread.next(-2.0, 2.0);
    const double C1 = spread.next(-2.0, 2.0);
    in.z = spread.next(0.001, 1.0);
    const PairTerm pair = pairTerm(in.r, in.theta, in.J0r, in.J1r);
    const LoadTerm load{in.p, in.a, in.J1a};
    // From an empty row every addition is compared on its own; from a
    // filled one, the way it is accumulated.
    for (const ResponseComponents& start : {ResponseComponents{}, startRow(spread)}) {
      ResponseComponents expected = start;
      ResponseComponents actual = start;
      surfaceTranscription(expected, in, lambda1, nu, A1, C1);
      surfaceCorrectionIntegrand(actual, in.m, load, pair, lambda1, nu, A1, C1);
      if (!sameRow(actual, expected, "surface", n)) return;

      // Both rows go back to the start, otherwise the surface shares would be carried into the
      // top-layer comparison.
      expected = start;
      actual = start;
      topLayerTranscription(expected, in, lambda1, nu, A1, C1);
      topLayerCorrectionIntegrand(actual, in.m, load, pair, in.z, lambda1, nu, A1, C1);
      if (!sameRow(actual, expected, "top layer", n)) return;
    }
  }
}

TEST(IntegrandTranscription, InteriorAndSemiInfiniteLayersAgreeBitForBit) {
  Spread spread;
  for (int n = 0; n < caseCount; ++n) {
    Inputs in = inputsAt(spread, n);
    const double zt = spread.next(1.0, 3.0);
    // The layer is at least 0.3 thick and z is drawn between its faces, which keeps both exponents
    // from being positive.
    const double zb = zt + spread.next(0.3, 4.0);
    in.z = spread.next(zt, zb);
    const double nu = spread.next(0.1, 0.49);
    const double E = spread.next(5000.0, 500000.0);
    const double A = spread.next(-1.0, 1.0), B = spread.next(-1.0, 1.0);
    const double C = spread.next(-1.0, 1.0), D = spread.next(-1.0, 1.0);
    const PairTerm pair = pairTerm(in.r, in.theta, in.J0r, in.J1r);
    const LoadTerm load{in.p, in.a, in.J1a};
    // Dividing by m bounds the exponent instead of the depth: at m = 0.5 the point lies up to 30
    // below the face, and m (z - zt) stays below 15.
    const double zInLayer5 = zt + spread.next(0.0, 15.0) / in.m;  // factor not cut off
    for (const ResponseComponents& start : {ResponseComponents{}, startRow(spread)}) {
      ResponseComponents expected = start;
      ResponseComponents actual = start;
      interiorTranscription(expected, in, zt, zb, nu, E, A, B, C, D);
      interiorLayerIntegrand(actual, in.m, load, pair, in.z,
                             InteriorLayerTerm{zt, zb, nu, E, A, B, C, D});
      if (!sameRow(actual, expected, "interior", n)) return;

      Inputs below = in;
      below.z = zInLayer5;
      expected = start;
      actual = start;
      interiorTranscription(expected, below, zt, 0.0, nu, E, 0.0, B, 0.0, D, false);
      semiInfiniteLayerIntegrand(actual, below.m, load, pair, below.z,
                                 SemiInfiniteLayerTerm{zt, nu, E, B, D});
      if (!sameRow(actual, expected, "semi-infinite layer", n)) return;
    }
  }
}

// ---- the special functions, transcribed ----------------------------------

double j0Series(double x) {
  // Each term follows from the last through -(h/k)^2, and the term that ends the loop is still
  // added. For x = 2 the terms are -1, 0.25, -0.02778, 0.00174, -0.0000694 and 0.0000019, which
  // stops at k = 6 with 0.22389.
  double S = 1.0, T = 1.0, k = 0.0;
  const double h = x / 2.0;
  do {
    k = k + 1.0;
    T = -T * (h / k) * (h / k);
    S = S + T;
  } while (std::fabs(T) > tolerance);
  return S;
}

double j1Series(double x) {
  double S = 1.0, T = 1.0, k = 0.0;
  const double h = x / 2.0;
  do {
    k = k + 1.0;
    // The division by k comes first and that by k + 1 last, unlike the paired quotients in
    // j0Series. The tolerance is tested on T before the final scaling by x / 2.
    T = -(T / k) * h * h / (k + 1.0);
    S = S + T;
  } while (std::fabs(T) > tolerance);
  return x * S / 2.0;
}

TEST(BesselTranscription, PairAndArrayAgreeBitForBitAcrossBothBranches) {
  Spread spread;
  for (int n = 0; n < caseCount; ++n) {
    const double m = spread.next(0.0, 30.0);
    const double r = spread.next(0.0, 2.0);
    const double x = m * r;
    double j0 = 0.0, j1 = 0.0;
    // The product m r runs up to 60, so both branches are reached; exactly 16 still uses the
    // series.
    if (x > 16.0) {
      const double amplitude = std::sqrt(1.0 / (x / 2.0) / pi);
      j0 = std::cos(x - static_cast<double>(0.785398f)) * amplitude;
      j1 = std::sin(x - static_cast<double>(0.785398f)) * amplitude;
    } else {
      j0 = j0Series(x);
      j1 = j1Series(x);
    }
    const BesselPair pair = besselJ0J1(m, r);
    ASSERT_EQ(pair.j0, j0) << "J0 at m = " << m << ", r = " << r;
    ASSERT_EQ(pair.j1, j1) << "J1 at m = " << m << ", r = " << r;

    std::array<double, maxLoadedAreas> radii{};
    radii[0] = r;
    std::array<double, maxLoadedAreas> out{};
    besselJ1Array(1, m, radii, out);
    const double xa = radii[0] * m;
    // The array form takes its phase from pi / 4 and its amplitude from (2 / pi) / xa, not from
    // the rounded constant and quotient used for the pair. The two J1 values may therefore differ
    // in the last bits, and each needs its own expectation.
    const double expected =
        xa > 16.0 ? std::sin(xa - pi / 4.0) * std::sqrt((2.0 / pi) / xa) : j1Series(xa);
    ASSERT_EQ(out[0], expected) << "J1 array at m = " << m << ", a = " << r;
  }
}

double hypergeometricTranscription(double alpha, double c, double x) {
  // This is the n = 1 term of 2F1(alpha, 1/2; c; x), so the loop starts at n = 2 and always adds
  // at least that term. For alpha = -0.5, c = 1, x = 0.5 the terms are -0.125 and -0.01171875,
  // giving 0.86328125 after the first pass.
  double T = alpha * x * 0.5 / c;
  double F = 1.0 + T;
  double n = 2.0;
  do {
    T = T * (alpha + n - 1.0) * (n - 0.5) * x / ((c + n - 1.0) * n);
    F = F + T;
    n = n + 1.0;
  } while (std::fabs(T) > tolerance);
  return F;
}

TEST(HypergeometricTranscription, BothSeriesAgreeBitForBit) {
  Spread spread;
  for (int n = 0; n < caseCount; ++n) {
    // Staying below 1 keeps the series convergent. Close to 1 the terms fall only about as 1/n^2,
    // so more than a hundred are summed and rounding differences have room to build up.
    const double x = spread.next(0.0, 0.9999);
    ASSERT_EQ(hypergeometricHalf(-0.5, 1.0, x), hypergeometricTranscription(-0.5, 1.0, x))
        << "x = " << x;
    ASSERT_EQ(hypergeometricHalf(0.5, 2.0, x), hypergeometricTranscription(0.5, 2.0, x))
        << "x = " << x;
  }
}

}  // namespace
}  // namespace korvan
