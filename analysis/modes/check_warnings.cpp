#include "analysis/modes/check_warnings.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/exponent_text.hpp"
#include "common/field_notation.hpp"

namespace korvan {

namespace {

// Positions named in a warning about the tolerance; more are counted.
constexpr int namedPositions = 10;

enum class Group { stress, strain, displacement };

Group groupOf(ReportedQuantity quantity) {
  const int row = static_cast<int>(quantity) / 3;
  return row <= 1 ? Group::stress : row == 2 ? Group::strain : Group::displacement;
}

// A value with the report's decimals for its quantity, without the blanks
// of a field, and wide enough never to turn into asterisks.
std::string asReported(double value, ReportedQuantity quantity) {
  std::string text;
  switch (groupOf(quantity)) {
    case Group::stress:
      text = notation::formatFixed(value, 24, 1);
      break;
    case Group::strain:
      text = notation::formatExponent(value, 12, 4);
      break;
    case Group::displacement:
      text = notation::formatFixed(value, 24, 3);
      break;
  }
  text.erase(0, text.find_first_not_of(' '));
  return text;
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

std::string positionWarning(const CheckFinding* first, const CheckFinding* last) {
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
    text += std::string(reportedQuantityName(finding.quantity)) + " " +
            asReported(finding.printed, finding.quantity) + " (ACCURATE " +
            asReported(finding.accurate, finding.quantity) + ")";
  }
  if (count > named) text += " AND " + std::to_string(count - named) + " MORE";
  text += "; USE --accurate";
  return text;
}

}  // namespace

void appendCheckWarnings(const CheckFindings& findings, AnalysisWarnings& warnings) {
  const CheckFinding* items = findings.items.data();
  for (int k = 0; k < findings.count;) {
    int end = k;
    while (end < findings.count && items[end].position == items[k].position) ++end;
    warnings.push_back({AnalysisWarning::Subject::position, items[k].position,
                        positionWarning(items + k, items + end)});
    k = end;
  }
}

void appendToleranceWarning(const AdaptiveResults& results, int positionCount, double tolerance,
                            AdaptivePurpose purpose, AnalysisWarnings& warnings) {
  if (results.summary.toleranceReached) return;
  std::string text = purpose == AdaptivePurpose::values
                         ? "THE ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF "
                         : "THE CHECK'S ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF ";
  text += exponentText(tolerance) + " WITHIN ITS BOUNDS: ESTIMATED RELATIVE ERROR UP TO " +
          exponentText(results.summary.largestEstimatedError, 2);
  std::string missed;
  int missedCount = 0;
  for (int i = 0; i < std::clamp(positionCount, 0, maxPositions); ++i) {
    if (!(results.estimatedError[i] <= tolerance)) {
      if (++missedCount <= namedPositions) {
        missed += (missed.empty() ? "" : ", ") + std::to_string(i + 1);
      }
    }
  }
  if (missedCount > 0) {
    text += (missedCount == 1 ? " AT POSITION " : " AT POSITIONS ") + missed;
    if (missedCount > namedPositions) {
      text += " AND " + std::to_string(missedCount - namedPositions) + " MORE";
    }
  }
  text += purpose == AdaptivePurpose::values ? "; THE VALUES ARE THE BEST IT REACHED"
                                             : "; ITS FINDINGS ARE LESS CERTAIN";
  warnings.push_back({AnalysisWarning::Subject::problem, 0, std::move(text)});
}

void appendCheckNotMadeWarning(std::string_view reason, AnalysisWarnings& warnings) {
  warnings.push_back({AnalysisWarning::Subject::problem, 0,
                      "THE FIXED STEPPING COULD NOT BE CHECKED: " + std::string(reason)});
}

}  // namespace korvan
