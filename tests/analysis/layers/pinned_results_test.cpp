// Both solvers reproduced to the last bit. The reports must agree to the
// last printed digit with any evaluation of the same formulas in the same
// order, so a sum regrouped or a product reassociated is a fault even when
// every condition of the layered system still holds to rounding: the
// residual tests cannot see it, these can. The expected bits come from a
// separate straight-line evaluation of the formulas, written apart from the
// solvers' matrix code; the cases cover bonding, partial slip (including
// h3 = 0), full slip, small m and a partly cut-off large m.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "analysis/layers/layer_coefficients.hpp"
#include "tests/analysis/layers/structures.hpp"

namespace korvan {
namespace {

// The fourteen coefficients in their fixed order, then the check value.
using Outputs = std::array<double, 15>;

struct PinnedCase {
  std::string name;
  const LayerData* layers;
  bool fullSlip;
  SlipValues slip;
  double m;
  Outputs expected;
};

Outputs outputsOf(const CoefficientSolution& s) {
  const LayerCoefficients& c = s.coefficients;
  return {c.A1, c.C1, c.A2, c.B2, c.C2, c.D2, c.A3,        c.B3,
          c.C3, c.D3, c.A4, c.B4, c.C4, c.D4, s.checkValue};
}

class PinnedResultsTest : public ::testing::TestWithParam<PinnedCase> {};

TEST_P(PinnedResultsTest, EveryBitAsEvaluatedInTheStatedOrder) {
  const PinnedCase& row = GetParam();
  const CoefficientSolution solution = row.fullSlip
                                           ? solveFullSlipCoefficients(row.m, *row.layers, 1e-4)
                                           : solveCoefficients(row.m, *row.layers, 1e-4, row.slip);
  const Outputs actual = outputsOf(solution);
  static const char* const names[15] = {"A1", "C1", "A2", "B2", "C2", "D2", "A3",        "B3",
                                        "C3", "D3", "A4", "B4", "C4", "D4", "checkValue"};
  for (int i = 0; i < 15; ++i) {
    // Bit patterns, so that a zero of the wrong sign is caught as well.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(actual[i]),
              std::bit_cast<std::uint64_t>(row.expected[i]))
        << names[i] << ": " << actual[i] << " instead of " << row.expected[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Solvers, PinnedResultsTest,
    ::testing::Values(
        PinnedCase{"BondedStiffOverSoft",
                   &testing::stiffOverSoft,
                   false,
                   {1.0, 1.0, 1.0},
                   0.5,
                   {-0x1.1068cdfdac7dep+2, 0x1.e5ee2e05368e4p+1, -0x1.2df919deaee5cp+0,
                    0x1.57451d2f6b466p-1, 0x1.689b1b0d7a187p-1, 0x1.42b26f4cd5ea9p-1,
                    -0x1.31b60395cd09cp-2, 0x1.c6ed3e3b9b4b8p-3, 0x1.eaa21fb6ce5c4p-4,
                    0x1.672d944deb76cp-4, -0x1.b5b08fcc0d304p-4, 0x1.6796b3331443p-4,
                    0x1.067589499e32ap-5, 0x1.4366c803bc8fdp-6, -0x1.15bcb267e3449p+3}},
        PinnedCase{"PartialSlipAlternating",
                   &testing::alternating,
                   false,
                   {5.0, 1.0, 20.0},
                   2.0,
                   {-0x1.d8e533a1d5e5fp+0, 0x1.b11e4ac3dcd0cp-1, 0x1.0c91631b85c17p-5,
                    -0x1.763b77750a0e6p-5, -0x1.5dbfe6374af3ap-8, 0x1.d7b4ddd3c2933p-5,
                    -0x1.b447c9f233bp-4, -0x1.e141de1f45p-5, 0x1.eb4fdc3e15eabp-7,
                    0x1.7abbe94eb4cp-7, 0x1.351de76e2512bp-9, -0x1.a2bb32e6bb785p-8,
                    -0x1.d7d7f7f644602p-13, 0x1.17925e701e2ep-10, -0x1.06f1693b15964p+0}},
        PinnedCase{"LargeSlipSmallM",
                   &testing::softOverStiff,
                   false,
                   {1000.0, 1000.0, 1000.0},
                   0.05,
                   {0x1.60546c25d754p-3, -0x1.ba364fe27039cp-1, 0x1.3a808b05eef55p-2,
                    0x1.798bf467149abp-2, -0x1.6db0562fad855p-2, 0x1.4d1b4d89696p-2,
                    0x1.641d81e2aca05p-2, 0x1.bb396d5de1e58p-2, -0x1.7dc7407d92562p-2,
                    0x1.a99b8962881b1p-2, 0x1.b25ab917dcc86p-3, 0x1.7b93ba41e177dp-2,
                    -0x1.891aa77a135d3p-3, 0x1.b785b5a78801fp-2, 0x1.5b9b3175b3a5ap+0}},
        // exp(-2 x1) and exp(-x4) are cut off; layer 3 held at interface 3.
        PinnedCase{"PartlyCutOffSlipThree0",
                   &testing::thinLayers,
                   false,
                   {1.7, 1.2, 0.0},
                   12.0,
                   {-0x1.664ffc72bbbfp-10, 0x1.d6095550983bfp-14, 0x1.caaf025cf3b2dp-17,
                    -0x1.ea713a183649bp-15, -0x1.cf8658349fd4fp-21, 0x1.bec5c964d0bffp-18,
                    0x1.3347ba4007314p-22, -0x1.3a0d65d50f276p-18, -0x1.3492fbc645c9dp-26,
                    0x1.b993603845cecp-22, 0x0p+0, 0x1.2f03c8982b499p-19, 0x0p+0,
                    -0x1.eb8ed1fa020f2p-24, -0x1.769560fb5adep-14}},
        PinnedCase{"FullSlipStiffOverSoft",
                   &testing::stiffOverSoft,
                   true,
                   {},
                   0.5,
                   {-0x1.3e12af9bde918p+3, 0x1.4298b3c0e794ap+3, -0x1.972805dd404cfp+1,
                    0x1.690be3d146fbp-4, 0x1.f8041b8ca81b7p+0, 0x1.2fcec6fed6d43p+1,
                    -0x1.b97004851c3ddp-1, -0x1.df32e98fb4f5ep-2, 0x1.453adaf86b45ep-2,
                    0x1.a2fe9668fad59p-1, -0x1.9a3eb23d17533p-2, -0x1.2c24b5d990e34p-4,
                    0x1.e1b266da4b9cdp-4, 0x1.c066027b062bfp-3, 0x0p+0}},
        PinnedCase{"FullSlipAlternating",
                   &testing::alternating,
                   true,
                   {},
                   3.0,
                   {-0x1.1a74f3b0f111ep+0, 0x1.68372fb4b76f5p-2, -0x1.01557c35f6b47p-10,
                    -0x1.08c94e657665ep-4, 0x1.2f95eefb30a7dp-13, 0x1.e16bf8cf09965p-6,
                    -0x1.a30508779d985p-7, -0x1.de5abb34ffde9p-7, 0x1.3b10737dbefb5p-10,
                    0x1.b8ca6d1eeb525p-10, 0x1.b4104fcac7debp-15, -0x1.4aec829e2d4c1p-12,
                    -0x1.c3bb36f52d0f8p-19, 0x1.4995eac60b46dp-15, 0x0p+0}},
        PinnedCase{"FullSlipPartlyCutOff",
                   &testing::thinLayers,
                   true,
                   {},
                   12.0,
                   {-0x1.a8dabd6204721p-10, 0x1.17cccbb06b5e7p-13, -0x1.5241bcc9f6ab7p-18,
                    -0x1.e24f44bec8b04p-13, 0x1.d1a2ec69464b6p-22, 0x1.527add96ed588p-16,
                    -0x1.e38a2bf6523ep-17, -0x1.08f897cb321bp-14, 0x1.8d72fea091c08p-21,
                    0x1.1c3e88b34ef7cp-18, -0x1.2e4c3c73da445p-24, -0x1.13e46614d4acp-22,
                    0x1.a2414df5f5d57p-29, 0x1.46db212ed5d43p-26, 0x0p+0}}),
    [](const ::testing::TestParamInfo<PinnedCase>& info) { return info.param.name; });

// --- Sweeps over m -------------------------------------------------------------

// A single regrouped sum changes the last bit in only a few per cent of the
// cases, so a handful of pinned cases can miss it. Each sweep folds every bit
// of both solvers' outputs over 119 values of m (0.01 to 30) into one FNV-1a
// digest; the partial-slip digest covers four sets of slip values.

std::uint64_t fold(std::uint64_t digest, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int byte = 0; byte < 8; ++byte) {
    digest ^= (bits >> (8 * byte)) & 0xffu;
    digest *= 0x100000001b3ull;
  }
  return digest;
}

std::uint64_t fold(std::uint64_t digest, const CoefficientSolution& solution) {
  for (const double value : outputsOf(solution)) digest = fold(digest, value);
  return fold(digest, static_cast<double>(solution.statusFlag));
}

struct SweepCase {
  std::string name;
  const LayerData* layers;
  std::uint64_t bondedAndPartialSlip;
  std::uint64_t fullSlip;
};

class PinnedSweepTest : public ::testing::TestWithParam<SweepCase> {};

TEST_P(PinnedSweepTest, DigestsOfEveryBitOverM) {
  const SweepCase& row = GetParam();
  const SlipValues slips[] = {
      {1.0, 1.0, 1.0}, {5.0, 1.0, 20.0}, {1000.0, 1000.0, 1000.0}, {1.7, 1.2, 0.0}};
  const std::uint64_t offsetBasis = 0xcbf29ce484222325ull;
  std::uint64_t partial = offsetBasis;
  std::uint64_t full = offsetBasis;
  for (double m = 0.01; m < 30.0; m *= 1.07) {
    for (const SlipValues& slip : slips) {
      partial = fold(partial, solveCoefficients(m, *row.layers, 1e-4, slip));
    }
    full = fold(full, solveFullSlipCoefficients(m, *row.layers, 1e-4));
  }
  EXPECT_EQ(partial, row.bondedAndPartialSlip) << "solveCoefficients";
  EXPECT_EQ(full, row.fullSlip) << "solveFullSlipCoefficients";
}

INSTANTIATE_TEST_SUITE_P(Structures, PinnedSweepTest,
                         ::testing::Values(SweepCase{"StiffOverSoft", &testing::stiffOverSoft,
                                                     0x2b455e93e0d5a570ull, 0x411f07e0c4c21033ull},
                                           SweepCase{"SoftOverStiff", &testing::softOverStiff,
                                                     0x829837718a7290cbull, 0xc8d4553c3b0acf7cull},
                                           SweepCase{"Alternating", &testing::alternating,
                                                     0x9fefc9ba3de4946full, 0x01a86ec7fdb75bd2ull},
                                           SweepCase{"ThinLayers", &testing::thinLayers,
                                                     0x249fa72fc99e0f0eull, 0x1fbb89fdb1da2b21ull}),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace korvan
