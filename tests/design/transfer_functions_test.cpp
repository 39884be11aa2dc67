// The named transfer functions against the values quoted for them, and the
// refusals of coefficients, strains and moduli out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "korvan/design_transfer.hpp"

namespace korvan::design {
namespace {

TEST(TransferFunctions, TheNamedModelsGiveTheQuotedRepetitions) {
  const Result<TransferFunction> fatigue = transferFunction("asphalt-institute-fatigue");
  ASSERT_TRUE(fatigue);
  EXPECT_EQ(fatigue->mode, DamageMode::fatigue);
  const Result<double> nf = allowableRepetitions(*fatigue, 1e-4, 500000.0);
  ASSERT_TRUE(nf);
  // The quoted figures are rounded to four or five digits, so the ratio is held to 1e-4 and not to
  // machine precision.
  EXPECT_NEAR(*nf / 1.5776e7, 1.0, 1e-4);

  const Result<TransferFunction> rutting = transferFunction("asphalt-institute-rutting");
  ASSERT_TRUE(rutting);
  EXPECT_EQ(rutting->mode, DamageMode::rutting);
  // No modulus is given, and the rutting model does without one; the fatigue model refuses that,
  // as the last test shows.
  const Result<double> nd = allowableRepetitions(*rutting, 2e-4);
  ASSERT_TRUE(nd);
  EXPECT_NEAR(*nd / 4.959e7, 1.0, 1e-4);

  // eps = 2.8e-2 N^-0.25: a strain of 2.8e-4 allows 1e8 repetitions.
  const Result<TransferFunction> shell = transferFunction("shell-rutting");
  ASSERT_TRUE(shell);
  // Solved for N this is (2.8e-2 / 2.8e-4)^4 = 100^4 = 1e8, an exact value, hence the tighter
  // tolerance.
  const Result<double> ns = allowableRepetitions(*shell, 2.8e-4);
  ASSERT_TRUE(ns);
  EXPECT_NEAR(*ns / 1e8, 1.0, 1e-12);
}

TEST(TransferFunctions, TheMixFactorAndAUsersPowerLaw) {
  // Va = 5, Vb = 11: M = 4.84 (11/16 - 0.69) = -0.0121, C = 0.9725.
  const Result<double> c = asphaltMixFactor(5, 11);
  ASSERT_TRUE(c);
  EXPECT_NEAR(*c, std::pow(10.0, 4.84 * (11.0 / 16.0 - 0.69)), 1e-15);
  TransferFunction fatigue = *transferFunction("asphalt-institute-fatigue");
  // The factor multiplies the repetitions, so 0.9725 brings the 1.5776e7 of the first test down to
  // about 1.534e7.
  fatigue.c = *c;
  EXPECT_NEAR(*allowableRepetitions(fatigue, 1e-4, 500000.0) / (1.5776e7 * *c), 1.0, 1e-4);

  const Result<TransferFunction> own = powerLaw("own", DamageMode::rutting, 2.0, 3.0, 1.0);
  ASSERT_TRUE(own);
  // N = k1 * strain^-k2 * modulus^-k3 = 2 * 1e6 / 4 = 500000, with the factor c left at 1.
  EXPECT_DOUBLE_EQ(*allowableRepetitions(*own, 1e-2, 4.0), 2.0 * 1e6 / 4.0);
}

TEST(TransferFunctions, RefusalsNameTheItemAndTheValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each row spoils one coefficient and names it. The message must also carry the name given to
  // the law.
  const struct {
    const char* field;
    double k1, k2, k3, c;
  } badLaws[] = {{"k1", 0, 3, 0, 1},  {"k1", -1, 3, 0, 1}, {"k2", 1, -3, 0, 1},
                 {"k3", 1, 3, -1, 1}, {"c", 1, 3, 0, 0},   {"k2", 1, nan, 0, 1}};
  for (const auto& bad : badLaws) {
    const Result<TransferFunction> law =
        powerLaw("mine", DamageMode::fatigue, bad.k1, bad.k2, bad.k3, bad.c);
    ASSERT_FALSE(law) << bad.field;
    EXPECT_EQ(law.error().field, bad.field);
    EXPECT_NE(law.error().message.find("mine"), std::string::npos) << law.error().message;
  }
  // Part of a model's name is not enough to find it.
  EXPECT_EQ(transferFunction("asphalt-fatigue").error().field, "name");

  const TransferFunction fatigue = *transferFunction("asphalt-institute-fatigue");
  // A missing modulus is refused because the fatigue law depends on it. The strain of 1e-300 is
  // positive, but raised to -3.291 it goes far beyond the largest double, so it is refused as a
  // strain and does not give infinity.
  const struct {
    double strain;
    std::optional<double> modulus;
    const char* field;
  } badInputs[] = {{-1e-4, 5e5, "strain"},  {0, 5e5, "strain"},
                   {nan, 5e5, "strain"},    {1e-4, std::nullopt, "modulus"},
                   {1e-4, -5e5, "modulus"}, {1e-300, 5e5, "strain"}};
  for (const auto& bad : badInputs) {
    const Result<double> n = allowableRepetitions(fatigue, bad.strain, bad.modulus);
    ASSERT_FALSE(n) << bad.strain;
    EXPECT_EQ(n.error().field, bad.field) << n.error().message;
  }
  // The fields here are air_voids and binder_volume, the names of the quantities and not of the
  // coefficient c they produce.
  EXPECT_EQ(asphaltMixFactor(0, 11).error().field, "air_voids");
  EXPECT_EQ(asphaltMixFactor(5, -1).error().field, "binder_volume");
}

}  // namespace
}  // namespace korvan::design
