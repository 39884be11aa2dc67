// The integrands: the worked examples to every quoted digit, and the
// properties that tie the forms together.

#include "analysis/transform/integrands.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/analysis/transform/quoted_value.hpp"

namespace korvan {
namespace {

using testing::matchesQuoted;

// The worked example shared by the three routines: p = 80, a = 0.9,
// J1(m a) = 0.44, J0r = 0.3, J1r = 0.2 (plain inputs, not J0(m r) and
// J1(m r)), m = 0.7, r = 1.3, theta = 0.4.
constexpr double exampleM = 0.7;
const LoadTerm exampleLoad{80.0, 0.9, 0.44};
const PairTerm examplePair = pairTerm(1.3, 0.4, 0.3, 0.2);

// Interior: z = 1.7 in a layer from 1.0 to 2.5, nu = 0.3, E = 30000,
// A = 0.11, B = -0.07, C = 0.05, D = 0.02.
ResponseComponents interiorExample() {
  ResponseComponents row{};
  interiorLayerIntegrand(row, exampleM, exampleLoad, examplePair, 1.7,
                         InteriorLayerTerm{1.0, 2.5, 0.3, 30000.0, 0.11, -0.07, 0.05, 0.02});
  return row;
}

// Top layer: z = 0.6, lambda1 = 1, nu = 0.3, A1 = 0.11, C1 = -0.07.
ResponseComponents topLayerExample() {
  ResponseComponents row{};
  topLayerCorrectionIntegrand(row, exampleM, exampleLoad, examplePair, 0.6, 1.0, 0.3, 0.11, -0.07);
  return row;
}

// Surface: lambda1 = 1, nu = 0.3, A1 = 0.11, C1 = -0.07.
ResponseComponents surfaceExample() {
  ResponseComponents row{};
  surfaceCorrectionIntegrand(row, exampleM, exampleLoad, examplePair, 1.0, 0.3, 0.11, -0.07);
  return row;
}

// Expected additions in component order u_z, u_x, u_y, sigma_x, sigma_y,
// sigma_z, tau_yz, tau_xz, tau_xy; an empty text means "exactly 0".
struct ExampleCase {
  const char* routine;
  ResponseComponents (*evaluate)();
  std::array<const char*, responseComponentCount> expected;
};

void PrintTo(const ExampleCase& c, std::ostream* os) {
  *os << c.routine;
}

class IntegrandExamples : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(IntegrandExamples, AllNineAdditionsMatchTheQuotedDigits) {
  const ExampleCase c = GetParam();
  const ResponseComponents row = c.evaluate();
  for (int k = 0; k < responseComponentCount; ++k) {
    const std::string expected = c.expected[k];
    if (expected.empty()) {
      EXPECT_EQ(row[k], 0.0) << c.routine << " component " << k;
    } else {
      EXPECT_TRUE(matchesQuoted(row[k], expected)) << c.routine << " component " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, IntegrandExamples,
    ::testing::Values(ExampleCase{"interior",
                                  interiorExample,
                                  {"5.44058E-5", "-3.06443E-5", "-1.29562E-5", "-0.365437",
                                   "-0.626724", "0.589186", "-0.369144", "-0.873107", "0.134516"}},
                      ExampleCase{"top layer",
                                  topLayerExample,
                                  {"2.761344", "0.240554", "0.101705", "-0.174269", "-0.263149",
                                   "0.083842", "-0.086890", "-0.205515", "0.045757"}},
                      ExampleCase{"surface",
                                  surfaceExample,
                                  {"0.930425", "0.281519", "0.119024", "-0.688793", "-0.980038", "",
                                   "", "", "0.149938"}}),
    [](const auto& info) {
      std::string name = info.param.routine;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// At depth 0 the top-layer form must reduce to the surface form: 4(1 - nu)
// times its u_z and U, the same S and H, no T and no sigma_z.
struct SurfaceLimitCase {
  double m, nu, A1, C1, r, theta, j0r, j1r;
};

void PrintTo(const SurfaceLimitCase& c, std::ostream* os) {
  *os << "m " << c.m << ", nu " << c.nu << ", r " << c.r;
}

class TopLayerAtTheSurface : public ::testing::TestWithParam<SurfaceLimitCase> {};

TEST_P(TopLayerAtTheSurface, ReducesToTheSurfaceForm) {
  const SurfaceLimitCase c = GetParam();
  const LoadTerm load{95.0, 0.8, 0.31};
  const PairTerm pair = pairTerm(c.r, c.theta, c.j0r, c.j1r);
  ResponseComponents top{};
  ResponseComponents surface{};
  topLayerCorrectionIntegrand(top, c.m, load, pair, 0.0, 1.0, c.nu, c.A1, c.C1);
  surfaceCorrectionIntegrand(surface, c.m, load, pair, 1.0, c.nu, c.A1, c.C1);

  const double factor = 4.0 * (1.0 - c.nu);
  const auto near = [](double a, double b) {
    return std::abs(a - b) <= 1e-12 * (1.0 + std::abs(b));
  };
  EXPECT_TRUE(near(top[verticalDisplacement], factor * surface[verticalDisplacement]));
  EXPECT_TRUE(near(top[displacementX], factor * surface[displacementX]));
  EXPECT_TRUE(near(top[displacementY], factor * surface[displacementY]));
  EXPECT_TRUE(near(top[normalStressX], surface[normalStressX]));
  EXPECT_TRUE(near(top[normalStressY], surface[normalStressY]));
  EXPECT_TRUE(near(top[shearStressXY], surface[shearStressXY]));
  EXPECT_EQ(top[normalStressZ], 0.0);
  EXPECT_EQ(top[shearStressXZ], 0.0);
  EXPECT_EQ(top[shearStressYZ], 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    SeveralLayerStates, TopLayerAtTheSurface,
    ::testing::Values(SurfaceLimitCase{0.7, 0.3, 0.11, -0.07, 1.3, 0.4, 0.3, 0.2},
                      SurfaceLimitCase{2.5, 0.45, -0.8, 0.35, 0.6, 2.2, -0.1, 0.33},
                      SurfaceLimitCase{0.05, 0.15, 1.2, 0.9, 4.0, -1.1, 0.97, 0.08},
                      SurfaceLimitCase{1.0, 0.35, 0.4, -0.2, 0.0, 0.0, 1.0, 0.0}));

// On a load's axis (r = 0, J0r = 1, J1r = 0) only u_z, the mean stress S and
// sigma_z are added; the horizontal components and shears receive nothing.
// S must equal the mean of sigma_x and sigma_y that a call off the axis
// gives with the same J0r.
struct AxisCase {
  const char* routine;
  void (*evaluate)(ResponseComponents&, const PairTerm&);
};

void PrintTo(const AxisCase& c, std::ostream* os) {
  *os << c.routine;
}

class IntegrandOnTheAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(IntegrandOnTheAxis, AddsOnlyTheMeanHorizontalStress) {
  const AxisCase c = GetParam();
  ResponseComponents axis{};
  axis[displacementX] = 0.25;  // a previous load's share stays as it was
  c.evaluate(axis, pairTerm(0.0, 0.0, 1.0, 0.0));
  EXPECT_EQ(axis[displacementX], 0.25);
  EXPECT_EQ(axis[displacementY], 0.0);
  EXPECT_EQ(axis[shearStressXZ], 0.0);
  EXPECT_EQ(axis[shearStressYZ], 0.0);
  EXPECT_EQ(axis[shearStressXY], 0.0);
  EXPECT_NE(axis[normalStressX], 0.0);
  EXPECT_EQ(axis[normalStressX], axis[normalStressY]);

  ResponseComponents offAxis{};
  c.evaluate(offAxis, pairTerm(0.8, 0.3, 1.0, 0.35));
  const double mean = (offAxis[normalStressX] + offAxis[normalStressY]) / 2.0;
  EXPECT_NEAR(axis[normalStressX], mean, 1e-12 * std::abs(mean));
  EXPECT_EQ(axis[verticalDisplacement], offAxis[verticalDisplacement]);
  EXPECT_EQ(axis[normalStressZ], offAxis[normalStressZ]);
}

INSTANTIATE_TEST_SUITE_P(
    AllThree, IntegrandOnTheAxis,
    ::testing::Values(AxisCase{"surface",
                               [](ResponseComponents& row, const PairTerm& pair) {
                                 surfaceCorrectionIntegrand(row, 0.7, exampleLoad, pair, 1.0, 0.3,
                                                            0.11, -0.07);
                               }},
                      AxisCase{"top_layer",
                               [](ResponseComponents& row, const PairTerm& pair) {
                                 topLayerCorrectionIntegrand(row, 0.7, exampleLoad, pair, 0.6, 1.0,
                                                             0.3, 0.11, -0.07);
                               }},
                      AxisCase{"interior",
                               [](ResponseComponents& row, const PairTerm& pair) {
                                 interiorLayerIntegrand(row, 0.7, exampleLoad, pair, 1.7,
                                                        InteriorLayerTerm{1.0, 2.5, 0.3, 30000.0,
                                                                          0.11, -0.07, 0.05, 0.02});
                               }},
                      AxisCase{"semi_infinite",
                               [](ResponseComponents& row, const PairTerm& pair) {
                                 semiInfiniteLayerIntegrand(
                                     row, 0.7, exampleLoad, pair, 4.6,
                                     SemiInfiniteLayerTerm{4.0, 0.45, 9000.0, 0.013, 0.021});
                               }}),
    [](const auto& info) { return std::string(info.param.routine); });

TEST(SurfaceCorrectionIntegrand, AddsNothingOnceTheExponentReachesTheCutOff) {
  for (double m : {20.0, 35.0}) {
    ResponseComponents row{};
    surfaceCorrectionIntegrand(row, m, exampleLoad, examplePair, 1.0, 0.3, 0.11, -0.07);
    for (double v : row) EXPECT_EQ(v, 0.0) << m;
  }
}

// The interior factors decay away from the layer's faces: at the top face the
// B term enters with weight 1, at the bottom face the A term. With one
// coefficient non-zero, u_z = L (1 + nu) J0r Gw / (E m) is known by hand:
// Gw = -B at z = zt, Gw = A at z = zb.
TEST(InteriorLayerIntegrand, FaceFactorsAreOneAtTheirOwnFace) {
  const double m = 0.7;
  const double L = 80.0 * 0.9 * 0.44;
  const double scale = L * 1.3 * 0.3 / (30000.0 * m);

  ResponseComponents atTop{};
  interiorLayerIntegrand(atTop, m, exampleLoad, examplePair, 1.0,
                         InteriorLayerTerm{1.0, 2.5, 0.3, 30000.0, 0.0, -0.07, 0.0, 0.0});
  EXPECT_NEAR(atTop[verticalDisplacement], scale * 0.07, 1e-15);

  ResponseComponents atBottom{};
  interiorLayerIntegrand(atBottom, m, exampleLoad, examplePair, 2.5,
                         InteriorLayerTerm{1.0, 2.5, 0.3, 30000.0, 0.11, 0.0, 0.0, 0.0});
  EXPECT_NEAR(atBottom[verticalDisplacement], scale * 0.11, 1e-15);
}

// Layer 5 is the interior form with A = C = 0 and no bottom face: with those
// coefficients zero the interior routine's Ea terms vanish whatever Ea is,
// so both routines must add the same nine values bit for bit.
struct SemiInfiniteCase {
  const char* name;
  double m, z, r, theta, j0r, j1r;
};

void PrintTo(const SemiInfiniteCase& c, std::ostream* os) {
  *os << c.name;
}

class SemiInfiniteLayerIntegrandTest : public ::testing::TestWithParam<SemiInfiniteCase> {};

TEST_P(SemiInfiniteLayerIntegrandTest, IsTheInteriorFormWithoutTheBottomTerms) {
  const SemiInfiniteCase c = GetParam();
  const double top = 4.0, nu = 0.45, E = 9000.0, B = 0.013, D = -0.021;
  const PairTerm pair = pairTerm(c.r, c.theta, c.j0r, c.j1r);
  ResponseComponents semiInfinite{};
  semiInfinite.fill(0.5);  // earlier loads' shares
  ResponseComponents interior = semiInfinite;
  semiInfiniteLayerIntegrand(semiInfinite, c.m, exampleLoad, pair, c.z,
                             SemiInfiniteLayerTerm{top, nu, E, B, D});
  // Any bottom depth will do; one below z keeps the interior Ea below 1.
  interiorLayerIntegrand(interior, c.m, exampleLoad, pair, c.z,
                         InteriorLayerTerm{top, c.z + 1.0, nu, E, 0.0, B, 0.0, D});
  for (int k = 0; k < responseComponentCount; ++k) {
    EXPECT_EQ(semiInfinite[k], interior[k]) << "component " << k;
  }
  EXPECT_NE(semiInfinite[verticalDisplacement], 0.5);
  EXPECT_NE(semiInfinite[normalStressZ], 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, SemiInfiniteLayerIntegrandTest,
    ::testing::Values(SemiInfiniteCase{"AtTheTopFace", 0.7, 4.0, 1.3, 0.4, 0.3, 0.2},
                      SemiInfiniteCase{"Deeper", 0.7, 6.5, 1.3, 0.4, 0.3, 0.2},
                      SemiInfiniteCase{"SmallM", 0.01, 5.0, 2.0, -1.2, 0.99, 0.01},
                      SemiInfiniteCase{"OnTheAxis", 1.5, 5.0, 0.0, 0.0, 1.0, 0.0},
                      // m (z - lambda4) = 19.9: just inside the cut-off.
                      SemiInfiniteCase{"NearTheCutOff", 9.95, 6.0, 0.6, 2.2, -0.1, 0.33}),
    [](const auto& info) { return std::string(info.param.name); });

// At the top face Eb = 1, and with D = 0 the brackets are B itself:
// u_z = -L (1 + nu) J0r B / (E m), sigma_z = L J0r B. From a depth of
// 20/m below the face on, the factor is cut off and nothing is added.
TEST(SemiInfiniteLayerIntegrand, TopFaceFactorIsOneAndTheCutOffAddsNothing) {
  const double m = 0.7, nu = 0.45, E = 9000.0, B = 0.013;
  const double L = 80.0 * 0.9 * 0.44;
  ResponseComponents atTop{};
  semiInfiniteLayerIntegrand(atTop, m, exampleLoad, examplePair, 4.0,
                             SemiInfiniteLayerTerm{4.0, nu, E, B, 0.0});
  EXPECT_NEAR(atTop[verticalDisplacement], -L * (1.0 + nu) * 0.3 * B / (E * m), 1e-15);
  EXPECT_NEAR(atTop[normalStressZ], L * 0.3 * B, 1e-15);

  // m = 0.5 and 40 below the face: an exponent of exactly -20. In the last
  // case m z overflows.
  struct CutOffCase {
    double m, depthBelowTop;
  };
  for (const CutOffCase c :
       {CutOffCase{0.5, 40.0}, CutOffCase{0.5, 70.0}, CutOffCase{4.0, 1e308}}) {
    ResponseComponents row{};
    row.fill(0.25);
    semiInfiniteLayerIntegrand(row, c.m, exampleLoad, examplePair, 4.0 + c.depthBelowTop,
                               SemiInfiniteLayerTerm{4.0, nu, E, B, -0.021});
    for (const double v : row) EXPECT_EQ(v, 0.25) << c.depthBelowTop;
  }
}

}  // namespace
}  // namespace korvan
