#include "analysis/modes/check_warnings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "analysis/problem/stated_length.hpp"
#include "common/exponent_text.hpp"

namespace korvan {

namespace {

// Positions named in a warning about the tolerance; more are counted.
constexpr int namedPositions = 10;

constexpr std::string_view notAssessedText =
    "THE CHECK COULD NOT ASSESS THIS POSITION: ITS ADAPTIVE INTEGRATION GAVE NO FINITE, "
    "PRINTABLE VALUE OR ERROR ESTIMATE HERE";

// "1, 2, 3" of at most namedPositions, and " AND 4 MORE".
std::string positionList(const std::array<int, maxPositions>& positions, int count) {
  std::string text;
  for (int k = 0; k < std::min(count, namedPositions); ++k) {
    text += (k == 0 ? "" : ", ") + std::to_string(positions[k]);
  }
  if (count > namedPositions) text += " AND " + std::to_string(count - namedPositions) + " MORE";
  return text;
}

std::string atPositions(const std::array<int, maxPositions>& positions, int count) {
  return (count == 1 ? " AT POSITION " : " AT POSITIONS ") + positionList(positions, count);
}

enum class Group { stress, strain, displacement };

Group groupOf(ReportedQuantity quantity) {
  const int row = static_cast<int>(quantity) / 3;
  return row <= 1 ? Group::stress : row == 2 ? Group::strain : Group::displacement;
}

// How many times the difference passes the check's limit for the value.
double excess(const CheckFinding& finding) {
  double floor = checkStressFloor;
  if (groupOf(finding.quantity) == Group::strain) floor = checkStrainFloor;
  if (groupOf(finding.quantity) == Group::displacement) floor = checkDisplacementFloor;
  const double limit = std::max(checkRelativeLimit * std::fabs(finding.accurate), floor);
  const double ratio = std::fabs(finding.printed - finding.accurate) / limit;
  return std::isnan(ratio) ? HUGE_VAL : ratio;
}

// What a value of the group measures, for its units.
Quantity unitQuantityOf(ReportedQuantity quantity) {
  constexpr Quantity byGroup[] = {Quantity::stress, Quantity::strain, Quantity::displacement};
  return byGroup[static_cast<int>(groupOf(quantity))];
}

// A finding's printed and accurate values as the problem's report states
// them: in SI the report prints the unrounded value converted.
std::string findingText(const CheckFinding& finding, Units units) {
  const auto text = [&](double value) {
    return reportedText(fromUsUnits(value, unitQuantityOf(finding.quantity), units),
                        finding.quantity, units);
  };
  return std::string(reportedQuantityName(finding.quantity)) + " " +
         text(units == Units::si ? finding.fixed : finding.printed) + " (ACCURATE " +
         text(finding.accurate) + ")";
}

std::string positionWarning(const CheckFinding* first, const CheckFinding* last, Units units) {
  std::array<const CheckFinding*, reportedQuantityCount> worst{};
  const int count = static_cast<int>(last - first);
  for (int k = 0; k < count; ++k) worst[k] = first + k;
  // Equal excesses keep the report's order. (std::sort: a stable sort may
  // take a buffer of its own.)
  std::sort(worst.begin(), worst.begin() + count, [](const CheckFinding* a, const CheckFinding* b) {
    const double ea = excess(*a), eb = excess(*b);
    return ea != eb ? ea > eb : a < b;
  });
  const int named = std::min(count, namedFindingsPerPosition);
  std::string text = "PRINTED VALUES OFF BY MORE THAN 1 %: ";
  for (int k = 0; k < named; ++k) {
    const CheckFinding& finding = *worst[k];
    if (k > 0) text += ", ";
    text += findingText(finding, units);
  }
  if (count > named) text += " AND " + std::to_string(count - named) + " MORE";
  text += "; USE --accurate";
  return text;
}

}  // namespace

void appendCheckWarnings(const CheckFindings& findings, AnalysisWarnings& warnings, Units units) {
  const CheckFinding* items = findings.items.data();
  // The positions not assessed take their places among those with
  // findings, in the order of the positions.
  int nextUnassessed = 0;
  const auto unassessedBefore = [&](int position) {
    for (; nextUnassessed < std::min(position - 1, maxPositions); ++nextUnassessed) {
      if (findings.unassessed[nextUnassessed]) {
        warnings.push_back(
            {AnalysisWarning::Subject::position, nextUnassessed + 1, std::string(notAssessedText)});
      }
    }
  };
  for (int k = 0; k < findings.count;) {
    int end = k;
    while (end < findings.count && items[end].position == items[k].position) ++end;
    unassessedBefore(items[k].position);
    warnings.push_back({AnalysisWarning::Subject::position, items[k].position,
                        positionWarning(items + k, items + end, units)});
    k = end;
  }
  unassessedBefore(maxPositions + 1);
}

void appendToleranceWarning(const AdaptiveResults& results, int positionCount, double tolerance,
                            AdaptivePurpose purpose, AnalysisWarnings& warnings, Units units) {
  if (results.summary.toleranceReached) return;
  // A position without a finite estimate is named apart; in the check it
  // has a warning of its own, that the check could not assess it.
  std::array<int, maxPositions> missed{}, unestimated{};
  int missedCount = 0, unestimatedCount = 0;
  double largest = 0.0;
  for (int i = 0; i < std::clamp(positionCount, 0, maxPositions); ++i) {
    const double estimate = results.estimatedError[i];
    if (!std::isfinite(estimate)) {
      unestimated[unestimatedCount++] = i + 1;
      continue;
    }
    largest = std::max(largest, estimate);
    if (!(estimate <= tolerance)) missed[missedCount++] = i + 1;
  }
  if (std::isfinite(results.summary.largestEstimatedError)) {
    largest = std::max(largest, results.summary.largestEstimatedError);
  }
  const bool check = purpose == AdaptivePurpose::check;
  if (check && missedCount == 0 && unestimatedCount > 0) return;
  std::string text = check ? "THE CHECK'S ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF "
                           : "THE ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF ";
  // Where it stopped short: at its bound on the work, or where what was
  // left to bisect had become too narrow to halve (the transform
  // integration's or the buried half-space's panels).
  const bool tooNarrow =
      adaptive::worseOf(results.summary.transformStop, results.summary.halfSpaceStop) ==
      adaptive::QuadratureStop::panelTooNarrow;
  text += exponentText(tolerance) +
          (tooNarrow ? " BEFORE ITS PANELS BECAME TOO NARROW TO HALVE: " : " WITHIN ITS BOUNDS: ");
  const AdaptiveSummary& summary = results.summary;
  if (summary.farLoad > 0) {
    text += "LOADED AREA " + std::to_string(summary.farLoad) + " IS " +
            statedLength(summary.farDistance, units) + " FROM POSITION " +
            std::to_string(summary.farPosition) +
            ", TOO FAR FOR ITS OSCILLATIONS TO BE FOLLOWED WITHIN THE BOUND ON THE WORK; ";
  }
  const bool withoutEstimates = !check && unestimatedCount > 0;
  if (missedCount > 0 || !withoutEstimates) {
    text += "ESTIMATED RELATIVE ERROR UP TO " + exponentText(largest, 2);
    if (missedCount > 0) text += atPositions(missed, missedCount);
    if (withoutEstimates) text += ", AND ";
  }
  if (withoutEstimates) text += "NO FINITE ESTIMATE" + atPositions(unestimated, unestimatedCount);
  text += check ? "; ITS FINDINGS ARE LESS CERTAIN" : "; THE VALUES ARE THE BEST IT REACHED";
  warnings.push_back({AnalysisWarning::Subject::problem, 0, std::move(text)});
}

void appendCheckNotMadeWarning(std::string_view reason, AnalysisWarnings& warnings) {
  warnings.push_back({AnalysisWarning::Subject::problem, 0,
                      "THE FIXED STEPPING COULD NOT BE CHECKED: " + std::string(reason)});
}

}  // namespace korvan
