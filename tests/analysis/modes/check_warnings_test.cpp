// The check's findings as warnings: one per position, its worst quantities
// named with both values in the report's decimals and the rest counted; the
// warning about a tolerance that was not reached; and the measure of how
// far a position's fixed values lie from the accurate ones.

#include "analysis/modes/check_warnings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace korvan {
namespace {

CheckFinding finding(int position, ReportedQuantity quantity, double printed, double accurate) {
  return {position, quantity, printed, accurate};
}

TEST(CheckWarnings, OnePerPositionNamingItsWorstQuantitiesFirst) {
  CheckFindings findings;
  using Q = ReportedQuantity;
  // Position 2: differences of 5, 2 (against the floor of 0.2 psi), 1, 10
  // and 2.9 times the limit; position 4 one finding.
  const CheckFinding items[] = {
      finding(2, Q::normalStressX, 105.0, 100.0),      // limit 1 psi
      finding(2, Q::shearStressXZ, -0.3, 0.1),         // limit 0.2 psi
      finding(2, Q::normalStrainZ, 1.515e-4, 1.5e-4),  // limit 1.5e-6
      finding(2, Q::displacementZ, -16.2, -18.0),      // mils, limit 0.18
      finding(2, Q::normalStressZ, 123456.7, 120000.0),
      finding(4, Q::displacementX, 0.04, 0.01),  // the floor of 0.01 mil
  };
  for (const CheckFinding& item : items) findings.items[findings.count++] = item;
  AnalysisWarnings warnings{{AnalysisWarning::Subject::loadedArea, 1, "BEFORE"}};
  appendCheckWarnings(findings, warnings);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_EQ(warnings[1].subject, AnalysisWarning::Subject::position);
  EXPECT_EQ(warnings[1].number, 2);
  EXPECT_EQ(warnings[1].text,
            "PRINTED VALUES OFF BY MORE THAN 1 %: DISPLACEMENT Z -16.200 (ACCURATE -18.000), "
            "NORMAL STRESS X 105.0 (ACCURATE 100.0), NORMAL STRESS Z 123456.7 (ACCURATE "
            "120000.0) AND 2 MORE; USE --accurate");
  EXPECT_EQ(warnings[2].number, 4);
  EXPECT_EQ(warnings[2].text,
            "PRINTED VALUES OFF BY MORE THAN 1 %: DISPLACEMENT X .040 (ACCURATE .010); USE "
            "--accurate");

  AnalysisWarnings none;
  appendCheckWarnings(CheckFindings{}, none);
  EXPECT_TRUE(none.empty());
}

TEST(CheckWarnings, StrainsInTheReportsExponentForm) {
  CheckFindings findings;
  findings.items[findings.count++] =
      finding(1, ReportedQuantity::normalStrainX, -1.979e-4, -1.92708e-4);
  AnalysisWarnings warnings;
  appendCheckWarnings(findings, warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text,
            "PRINTED VALUES OFF BY MORE THAN 1 %: NORMAL STRAIN X -.1979E-03 (ACCURATE "
            "-.1927E-03); USE --accurate");
}

TEST(CheckWarnings, InAnSiProblemTheValuesAreThoseOfItsReport) {
  // The fixed values before rounding: the SI report prints them converted
  // to MPa with four decimals and um with two, strains as they are.
  CheckFinding stress{2, ReportedQuantity::normalStressX, 105.0, 100.0, 104.96};
  CheckFinding strain{2, ReportedQuantity::normalStrainX, -1.979e-4, -1.92708e-4, -1.97851e-4};
  CheckFinding moved{2, ReportedQuantity::displacementZ, -16.2, -18.0, -16.2042};
  CheckFindings findings;
  for (const CheckFinding& item : {moved, stress, strain}) findings.items[findings.count++] = item;
  AnalysisWarnings warnings;
  appendCheckWarnings(findings, warnings, Units::si);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].text,
            "PRINTED VALUES OFF BY MORE THAN 1 %: DISPLACEMENT Z -411.59 (ACCURATE -457.20), "
            "NORMAL STRESS X .7237 (ACCURATE .6895), NORMAL STRAIN X -.1979E-03 (ACCURATE "
            "-.1927E-03); USE --accurate");
  AnalysisWarnings us;
  appendCheckWarnings(findings, us);
  EXPECT_EQ(us[0].text,
            "PRINTED VALUES OFF BY MORE THAN 1 %: DISPLACEMENT Z -16.200 (ACCURATE -18.000), "
            "NORMAL STRESS X 105.0 (ACCURATE 100.0), NORMAL STRAIN X -.1979E-03 (ACCURATE "
            "-.1927E-03); USE --accurate");
}

AdaptiveResults missed(int positions, double estimate) {
  AdaptiveResults results;
  results.summary.toleranceReached = false;
  results.summary.largestEstimatedError = estimate;
  for (int i = 0; i < positions; ++i) results.estimatedError[i] = estimate;
  return results;
}

TEST(ToleranceWarning, NamesTheToleranceTheEstimateAndThePositions) {
  AnalysisWarnings warnings;
  AdaptiveResults one = missed(3, 3.4567e-5);
  one.estimatedError[0] = one.estimatedError[1] = 1e-7;  // within 1e-6
  appendToleranceWarning(one, 3, 1e-6, AdaptivePurpose::values, warnings);
  // Twelve positions miss the check's tolerance: ten are named.
  appendToleranceWarning(missed(12, 0.25), 12, 1e-4, AdaptivePurpose::check, warnings);
  AdaptiveResults reached = missed(2, 1e-9);
  reached.summary.toleranceReached = true;
  appendToleranceWarning(reached, 2, 1e-6, AdaptivePurpose::values, warnings);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].subject, AnalysisWarning::Subject::problem);
  EXPECT_EQ(warnings[0].text,
            "THE ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF 1E-06 WITHIN ITS BOUNDS: "
            "ESTIMATED RELATIVE ERROR UP TO 3.5E-05 AT POSITION 3; THE VALUES ARE THE BEST IT "
            "REACHED");
  EXPECT_EQ(warnings[1].text,
            "THE CHECK'S ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF 1E-04 WITHIN ITS "
            "BOUNDS: ESTIMATED RELATIVE ERROR UP TO 2.5E-01 AT POSITIONS 1, 2, 3, 4, 5, 6, 7, 8, "
            "9, 10 AND 2 MORE; ITS FINDINGS ARE LESS CERTAIN");
}

// A stop where the panels became too narrow to halve is said as such, in
// the integration over m and in the buried half-space's alike; the stop at
// the bound on the work keeps its words.
TEST(ToleranceWarning, SaysWhenThePanelsBecameTooNarrow) {
  using adaptive::QuadratureStop;
  AnalysisWarnings warnings;
  AdaptiveResults transform = missed(1, 2e-5);
  transform.summary.transformStop = QuadratureStop::panelTooNarrow;
  AdaptiveResults halfSpace = missed(1, 2e-5);
  halfSpace.summary.transformStop = QuadratureStop::workBound;
  halfSpace.summary.halfSpaceStop = QuadratureStop::panelTooNarrow;
  AdaptiveResults bound = missed(1, 2e-5);
  bound.summary.transformStop = QuadratureStop::workBound;
  for (const AdaptiveResults* results : {&transform, &halfSpace, &bound}) {
    appendToleranceWarning(*results, 1, 1e-6, AdaptivePurpose::values, warnings);
  }
  ASSERT_EQ(warnings.size(), 3u);
  const std::string narrow =
      "THE ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF 1E-06 BEFORE ITS PANELS BECAME "
      "TOO NARROW TO HALVE: ESTIMATED RELATIVE ERROR UP TO 2.0E-05 AT POSITION 1; THE VALUES "
      "ARE THE BEST IT REACHED";
  EXPECT_EQ(warnings[0].text, narrow);
  EXPECT_EQ(warnings[1].text, narrow);
  EXPECT_EQ(warnings[2].text,
            "THE ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF 1E-06 WITHIN ITS BOUNDS: "
            "ESTIMATED RELATIVE ERROR UP TO 2.0E-05 AT POSITION 1; THE VALUES ARE THE BEST IT "
            "REACHED");
}

// An estimate that is not finite is never printed: the accurate mode names
// its position as without an estimate; the check leaves it to the
// position's own warning that it could not be assessed.
TEST(ToleranceWarning, NamesPositionsWithoutAFiniteEstimateInWords) {
  AnalysisWarnings warnings;
  AdaptiveResults results = missed(3, 2e-5);
  results.summary.largestEstimatedError = HUGE_VAL;
  results.estimatedError[0] = 1e-7;
  results.estimatedError[1] = HUGE_VAL;
  appendToleranceWarning(results, 3, 1e-6, AdaptivePurpose::values, warnings);
  results.estimatedError[2] = std::nan("");
  appendToleranceWarning(results, 3, 1e-6, AdaptivePurpose::values, warnings);
  appendToleranceWarning(results, 3, 1e-4, AdaptivePurpose::check, warnings);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].text,
            "THE ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF 1E-06 WITHIN ITS BOUNDS: "
            "ESTIMATED RELATIVE ERROR UP TO 2.0E-05 AT POSITION 3, AND NO FINITE ESTIMATE AT "
            "POSITION 2; THE VALUES ARE THE BEST IT REACHED");
  EXPECT_EQ(warnings[1].text,
            "THE ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF 1E-06 WITHIN ITS BOUNDS: NO "
            "FINITE ESTIMATE AT POSITIONS 2, 3; THE VALUES ARE THE BEST IT REACHED");
}

TEST(CheckWarnings, PositionsNotAssessedTakeTheirPlaceAmongTheFindings) {
  CheckFindings findings;
  findings.items[findings.count++] = finding(2, ReportedQuantity::displacementX, 0.04, 0.01);
  for (const int i : {0, 2}) findings.unassessed[i] = true;
  findings.unassessedCount = 2;
  AnalysisWarnings warnings;
  appendCheckWarnings(findings, warnings);
  ASSERT_EQ(warnings.size(), 3u);
  const std::string notAssessed =
      "THE CHECK COULD NOT ASSESS THIS POSITION: ITS ADAPTIVE INTEGRATION GAVE NO FINITE, "
      "PRINTABLE VALUE OR ERROR ESTIMATE HERE";
  EXPECT_EQ(warnings[0].number, 1);
  EXPECT_EQ(warnings[0].text, notAssessed);
  EXPECT_EQ(warnings[1].number, 2);
  EXPECT_EQ(warnings[2].number, 3);
  EXPECT_EQ(warnings[2].text, notAssessed);
}

struct DifferenceCase {
  const char* name;
  ResponseRow fixed;
  ResponseRow accurate;
  double expected;
};

class RelativeDifference : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(RelativeDifference, EachGroupAgainstItsLargestAccurateValue) {
  const DifferenceCase& row = GetParam();
  EXPECT_NEAR(largestRelativeDifference(row.fixed, row.accurate), row.expected, 1e-12);
}

ResponseRow row(std::array<double, 3> stress, std::array<double, 3> shear,
                std::array<double, 3> strain, std::array<double, 3> displacement) {
  return {stress, shear, displacement, strain, 0.0};
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RelativeDifference,
    ::testing::Values(
        DifferenceCase{"same", row({100, 50, 20}, {0, 3, 0}, {1e-4, -2e-4, 3e-4}, {0, 0, -0.02}),
                       row({100, 50, 20}, {0, 3, 0}, {1e-4, -2e-4, 3e-4}, {0, 0, -0.02}), 0.0},
        // A shear 2 psi off against the largest stress, 100 psi.
        DifferenceCase{"shear_against_the_largest_stress",
                       row({100, 50, 20}, {0, 5, 0}, {1e-4, -2e-4, 3e-4}, {0, 0, -0.02}),
                       row({100, 50, 20}, {0, 3, 0}, {1e-4, -2e-4, 3e-4}, {0, 0, -0.02}), 0.02},
        // Strains 3e-6 off of 3e-4; the deflection 1e-4 in off of 0.02 in.
        DifferenceCase{"worst_group_counts",
                       row({100, 50, 20}, {0, 3, 0}, {1e-4, -2e-4, 3.03e-4}, {0, 0, -0.0201}),
                       row({100, 50, 20}, {0, 3, 0}, {1e-4, -2e-4, 3e-4}, {0, 0, -0.02}), 0.01},
        // No load: nothing to compare against, and no difference.
        DifferenceCase{"all_zero", row({}, {}, {}, {}), row({}, {}, {}, {}), 0.0},
        DifferenceCase{"difference_against_zero", row({}, {}, {}, {0, 0, 1e-6}),
                       row({}, {}, {}, {}), 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan
