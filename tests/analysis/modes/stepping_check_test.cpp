// The check of the fixed stepping: which differences it names, with the
// printed value and the accurate one, on rows made by hand and on the
// regions where the stepping is known to drift.

#include "analysis/modes/stepping_check.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/stepping/fixed_stepping.hpp"
#include "tests/analysis/adaptive/adaptive_test_support.hpp"

namespace korvan {
namespace {

struct CheckCase {
  const char* name;
  ReportedQuantity quantity;
  double fixedValue;  // in the rows' units (displacements in inches)
  double accurateValue;
  bool flagged;
  double printed;  // as the report prints the fixed value
};

void setQuantity(ResponseRow& row, ReportedQuantity q, double value) {
  const int k = static_cast<int>(q) % 3;
  switch (static_cast<int>(q) / 3) {
    case 0:
      row.normalStress[k] = value;
      break;
    case 1:
      row.shearStress[k] = value;
      break;
    case 2:
      row.normalStrain[k] = value;
      break;
    default:
      row.displacement[k] = value;
      break;
  }
}

class SteppingCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SteppingCheck, FlagsDifferencesBeyondOnePercentOrTheFloor) {
  const CheckCase& c = GetParam();
  std::array<ResponseRow, maxPositions> fixed{}, accurate{};
  setQuantity(fixed[1], c.quantity, c.fixedValue);
  setQuantity(accurate[1], c.quantity, c.accurateValue);
  const CheckFindings findings = compareWithAdaptive(fixed, accurate, 2);
  ASSERT_EQ(findings.count, c.flagged ? 1 : 0);
  if (!c.flagged) return;
  EXPECT_EQ(findings.items[0].position, 2);
  EXPECT_EQ(findings.items[0].quantity, c.quantity);
  EXPECT_DOUBLE_EQ(findings.items[0].printed, c.printed);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SteppingCheck,
    ::testing::Values(
        // 1 % of 100 psi is 1 psi: 101.04 prints 101.0, within; 101.26 prints 101.3.
        CheckCase{"stress_within_one_percent", ReportedQuantity::normalStressZ, 101.04, 100.0,
                  false, 0},
        CheckCase{"stress_beyond_one_percent", ReportedQuantity::normalStressZ, 101.26, 100.0, true,
                  101.3},
        // Near zero the floor of 0.2 psi holds.
        CheckCase{"shear_within_floor", ReportedQuantity::shearStressXZ, 0.24, 0.1, false, 0},
        CheckCase{"shear_beyond_floor", ReportedQuantity::shearStressXZ, -0.26, 0.0, true, -0.3},
        // Strains print with four digits; floor 2e-7.
        CheckCase{"strain_beyond_one_percent", ReportedQuantity::normalStrainX, -1.2345e-4, -1.2e-4,
                  true, -1.235e-4},
        CheckCase{"strain_within_floor", ReportedQuantity::normalStrainZ, 1.5e-7, 0.0, false, 0},
        // Displacements in mils: 0.01 mil floor, 1 % above it.
        CheckCase{"deflection_beyond_one_percent", ReportedQuantity::displacementZ, -0.0202,
                  -0.0199, true, -20.2},
        CheckCase{"deflection_within_floor", ReportedQuantity::displacementX, 0.000004, -0.000004,
                  false, 0},
        CheckCase{"deflection_upward_flagged", ReportedQuantity::displacementZ, 0.0011, -0.0012,
                  true, 1.1}),
    [](const auto& info) { return std::string(info.param.name); });

// A value or estimate the check cannot stand on: the position is not
// assessed and has no findings; the others are checked as ever.
TEST(CheckAssessment, DoesNotAssessAPositionWithoutUsableAccurateValues) {
  struct Unusable {
    const char* name;
    ReportedQuantity quantity;
    double accurate;
    double estimate;
  };
  const Unusable cases[] = {
      {"infinite", ReportedQuantity::normalStressX, HUGE_VAL, 1e-5},
      {"not_a_number", ReportedQuantity::displacementZ, std::nan(""), 1e-5},
      {"too_wide_for_its_field", ReportedQuantity::normalStressY, 3e30, 1e-5},
      {"estimate_not_finite", ReportedQuantity::normalStressZ, 100.0, HUGE_VAL},
  };
  for (const Unusable& c : cases) {
    std::array<ResponseRow, maxPositions> fixed{}, accurate{};
    std::array<double, maxPositions> estimates{};
    setQuantity(accurate[1], c.quantity, c.accurate);
    estimates[1] = c.estimate;
    setQuantity(fixed[2], ReportedQuantity::normalStressZ, 110.0);  // 10 % off
    setQuantity(accurate[2], ReportedQuantity::normalStressZ, 100.0);
    const CheckFindings findings = compareWithAdaptive(fixed, accurate, estimates, 3);
    EXPECT_EQ(findings.unassessedCount, 1) << c.name;
    EXPECT_TRUE(findings.unassessed[1]) << c.name;
    ASSERT_EQ(findings.count, 1) << c.name;
    EXPECT_EQ(findings.items[0].position, 3) << c.name;
  }
  // The limit on the magnitude agrees with the field: just below it every
  // value prints, at ten times it the field overflows.
  for (int q = 0; q < reportedQuantityCount; ++q) {
    const auto quantity = static_cast<ReportedQuantity>(q);
    const double limit = largestReportedText(quantity);
    for (const double value : {-0.999 * limit, 0.999 * limit, -1e300, 1e-300}) {
      if (std::fabs(value) >= limit) continue;
      EXPECT_EQ(reportedText(value, quantity).find('*'), std::string::npos) << q << " " << value;
    }
    if (std::isfinite(limit)) {
      EXPECT_NE(reportedText(-100.0 * limit, quantity).find('*'), std::string::npos) << q;
    }
  }
}

// Full slip under a load of eight top-layer thicknesses' radius: the
// stepping's surface deflection is some 5 % low and the vertical strain on
// top of layer 2 40 % off; a bonded structure under thick asphalt and a
// moderate radius passes the check.
TEST(SteppingCheckOnProblems, FlagsTheFullSlipWideLoadAndPassesTheBenignCase) {
  const auto findingsFor = [](std::array<double, 3> slip, double radius, double thickness) {
    Problem problem =
        testing::layeredProblem({400000, 40000, 15000, 10000, 10000}, {.35, .40, .40, .45, .45});
    problem.thickness[0] = thickness;
    problem.slip = slip;
    testing::addLoad(problem, 9000.0, radius, 0.0, 0.0);
    for (const double z : {0.0, thickness, thickness + 12.0}) {
      testing::addPosition(problem, z <= thickness ? 1 : 2, 0.0, 0.0, z);
    }
    Problem fixed = problem;
    const SteppingResults fixedSolved = analyseProblem(fixed);
    EXPECT_FALSE(fixedSolved.refusal.has_value());
    const AdaptiveResults accurate = testing::analyseAccurate(problem, 1.0e-4);
    return compareWithAdaptive(fixedSolved.rows, accurate.rows, problem.positionCount);
  };
  const CheckFindings flagged = findingsFor({0, 0, 1}, 8.0, 1.0);
  ASSERT_GT(flagged.count, 0);
  bool deflection = false;
  for (int k = 0; k < flagged.count; ++k) {
    deflection |= flagged.items[k].position == 1 &&
                  flagged.items[k].quantity == ReportedQuantity::displacementZ;
  }
  EXPECT_TRUE(deflection);
  EXPECT_EQ(findingsFor({1, 1, 1}, 6.0, 8.0).count, 0);
}

}  // namespace
}  // namespace korvan
