#include "analysis/problem/interface_conditions.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace korvan {
namespace {

struct SlipCase {
  const char* name;
  std::array<double, 3> slip;
  std::array<bool, 4> fullSlip;
  std::array<double, 4> slipValue;  // of the interfaces that are not full slip
};
void PrintTo(const SlipCase& c, std::ostream* out) {
  *out << c.name;
}

class InterfaceConditions : public ::testing::TestWithParam<SlipCase> {};

// A 0 at interface 1 or 2 makes both full slip and interface 3 bonded,
// whatever its value; otherwise each interface takes its value; interface
// 4 is always bonded.
TEST_P(InterfaceConditions, FollowTheSlipValues) {
  const SlipCase& c = GetParam();
  EXPECT_EQ(hasFullSlip(c.slip), c.fullSlip[0]);
  const auto conditions = interfaceConditionsOf(c.slip);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(conditions[k].fullSlip, c.fullSlip[k]) << "interface " << k + 1;
    if (!c.fullSlip[k]) {
      EXPECT_EQ(conditions[k].slip, c.slipValue[k]) << "interface " << k + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Slips, InterfaceConditions,
    ::testing::Values(
        SlipCase{"Bonded", {1, 1, 1}, {false, false, false, false}, {1, 1, 1, 1}},
        SlipCase{"PartialSlip", {2, 300, 5}, {false, false, false, false}, {2, 300, 5, 1}},
        SlipCase{"ZeroAtInterface1", {0, 7, 5}, {true, true, false, false}, {0, 0, 1, 1}},
        SlipCase{"ZeroAtInterface2", {3, 0, 5}, {true, true, false, false}, {0, 0, 1, 1}},
        // A 0 at interface 3 is a partial slip value like any other.
        SlipCase{"ZeroAtInterface3", {1, 1, 0}, {false, false, false, false}, {1, 1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InterfaceConditions, ZeroMeansFullSlipAtInterfacesOneAndTwoOnly) {
  EXPECT_TRUE(zeroMeansFullSlip(0));
  EXPECT_TRUE(zeroMeansFullSlip(1));
  EXPECT_FALSE(zeroMeansFullSlip(2));
  EXPECT_FALSE(zeroMeansFullSlip(-1));
}

}  // namespace
}  // namespace korvan
