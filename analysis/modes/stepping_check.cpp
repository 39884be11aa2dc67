/*
 * Compares the fixed stepping's responses with the adaptive integration's. A response is addressed
 * by its number q, where q / 3 gives the group and q % 3 the axis, so the order of
 * ReportedQuantity, the table of names and the switches must stay in step. compareWithAdaptive
 * sets aside the positions it cannot assess and then records each response whose printed value
 * lies beyond its limit. largestRelativeDifference works on the unrounded values, group by group.
 */
#include "analysis/modes/stepping_check.hpp"

#include <algorithm>
#include <cmath>

#include "common/field_notation.hpp"

namespace korvan {

namespace {

// F-format rounding to d decimals, ties away from zero.
double roundedToDecimals(double value, int decimals) {
  // Negative decimals round to the left of the point: 123456 at -2 decimals is scaled by 0.01 to
  // 1234.56, rounded to 1235 and scaled back to 123500.
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// E10.4: four significant digits.
double roundedToSignificant(double value, int digits) {
  // The logarithm of 0 is minus infinity, and no infinity or NaN converts to an int, so these
  // values are returned as they are.
  if (value == 0.0 || !std::isfinite(value)) return value;
  // For 0.000123456 the logarithm is about -3.9, its floor -4 and the exponent -3; four digits
  // then need 4 + 3 = 7 decimals, which gives 0.0001235.
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  return roundedToDecimals(value, digits - exponent);
}

constexpr double milsPerInch = 1000.0;

// One response in the report's units. Only printed is rounded; floor is the difference that is
// tolerated however small the accurate value is.
struct Reported {
  double printed = 0.0;
  double accurate = 0.0;
  double floor = 0.0;
  double fixed = 0.0;
};

Reported reported(const ResponseRow& fixed, const ResponseRow& accurate, int q) {
  // For example, q = 7 gives group 2 and k = 1, the normal strain in Y.
  const int k = q % 3;
  switch (q / 3) {
    case 0:
      return {roundedToDecimals(fixed.normalStress[k], 1), accurate.normalStress[k],
              checkStressFloor, fixed.normalStress[k]};
    case 1:
      return {roundedToDecimals(fixed.shearStress[k], 1), accurate.shearStress[k], checkStressFloor,
              fixed.shearStress[k]};
    case 2:
      return {roundedToSignificant(fixed.normalStrain[k], 4), accurate.normalStrain[k],
              checkStrainFloor, fixed.normalStrain[k]};
    default:
      // Scaling comes before rounding: 0.0123456 in becomes 12.3456 and prints as 12.346 mils,
      // while three decimals of an inch would leave only 12.
      return {roundedToDecimals(fixed.displacement[k] * milsPerInch, 3),
              accurate.displacement[k] * milsPerInch, checkDisplacementFloor,
              fixed.displacement[k] * milsPerInch};
  }
}

// The largest |fixed - accurate| of a group relative to the largest
// |accurate| in it.
double groupDifference(const std::array<double, 3>& fixed, const std::array<double, 3>& accurate,
                       double& scale) {
  // scale is raised here but never reset, so the caller starts it at 0 and can carry it through
  // several groups.
  double difference = 0.0;
  for (int k = 0; k < 3; ++k) {
    difference = std::max(difference, std::fabs(fixed[k] - accurate[k]));
    scale = std::max(scale, std::fabs(accurate[k]));
  }
  return difference;
}

double relativeTo(double difference, double scale) {
  // Without a scale there is nothing to divide by: two groups of zeros agree, and a difference
  // from zeros counts in full.
  if (scale > 0.0) return difference / scale;
  return difference > 0.0 ? 1.0 : 0.0;
}

// Whether the check can stand on a position's values: every printed and
// accurate value finite and within its field (checked by magnitude, since
// the check allocates nothing).
bool assessable(const ResponseRow& fixed, const ResponseRow& accurate) {
  for (int q = 0; q < reportedQuantityCount; ++q) {
    const Reported r = reported(fixed, accurate, q);
    const double limit = largestReportedText(static_cast<ReportedQuantity>(q));
    // The negated test also catches NaN, for which each comparison is false. For a strain the
    // limit is infinite, so only finiteness is tested.
    if (!(std::fabs(r.printed) < limit && std::fabs(r.accurate) < limit)) return false;
  }
  return true;
}

}  // namespace

// These limits follow from the field widths and the US decimals in reportedText; a change there
// must be carried over here.
double largestReportedText(ReportedQuantity quantity) {
  switch (static_cast<int>(quantity) / 3) {
    case 0:
    case 1:
      return 1.0e20;  // 21 digits, the point, one decimal and a sign in 24
    case 2:
      return HUGE_VAL;  // the exponent form holds every finite value
    default:
      return 1.0e18;  // 19 digits, the point, three decimals and a sign in 24
  }
}

std::string reportedText(double value, ReportedQuantity quantity, Units units) {
  const bool si = units == Units::si;
  std::string text;
  switch (static_cast<int>(quantity) / 3) {
    case 0:
    case 1:
      text = notation::formatFixed(value, 24, si ? 4 : 1);
      break;
    case 2:
      text = notation::formatExponent(value, 12, 4);
      break;
    default:
      text = notation::formatFixed(value, 24, si ? 2 : 3);
      break;
  }
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// A shear stress is named by the axis missing from its pair: shearStressYZ is SHEAR STRESS X.
std::string_view reportedQuantityName(ReportedQuantity quantity) {
  static constexpr std::string_view names[reportedQuantityCount] = {
      "NORMAL STRESS X", "NORMAL STRESS Y", "NORMAL STRESS Z", "SHEAR STRESS X",
      "SHEAR STRESS Y",  "SHEAR STRESS Z",  "NORMAL STRAIN X", "NORMAL STRAIN Y",
      "NORMAL STRAIN Z", "DISPLACEMENT X",  "DISPLACEMENT Y",  "DISPLACEMENT Z"};
  return names[static_cast<int>(quantity)];
}

CheckFindings compareWithAdaptive(const std::array<ResponseRow, maxPositions>& fixedRows,
                                  const std::array<ResponseRow, maxPositions>& accurateRows,
                                  int positionCount) {
  // Zero estimates are finite, so no position is set aside on account of its estimate.
  std::array<double, maxPositions> noEstimates{};
  return compareWithAdaptive(fixedRows, accurateRows, noEstimates, positionCount);
}

CheckFindings compareWithAdaptive(const std::array<ResponseRow, maxPositions>& fixedRows,
                                  const std::array<ResponseRow, maxPositions>& accurateRows,
                                  const std::array<double, maxPositions>& estimatedError,
                                  int positionCount) {
  CheckFindings findings;
  // The clamp keeps i inside the arrays for a negative or too large count. items has room for
  // every response of every position, so findings.count cannot run past its end.
  for (int i = 0; i < std::clamp(positionCount, 0, maxPositions); ++i) {
    if (!std::isfinite(estimatedError[i]) || !assessable(fixedRows[i], accurateRows[i])) {
      findings.unassessed[i] = true;
      ++findings.unassessedCount;
      continue;
    }
    for (int q = 0; q < reportedQuantityCount; ++q) {
      const Reported r = reported(fixedRows[i], accurateRows[i], q);
      // The larger allowance applies. For an accurate stress of 10 psi, 1 % is 0.1 and the floor
      // of 0.2 holds; at 50 psi the limit is 0.5, so a printed 50.6 becomes a finding.
      const double limit = std::max(checkRelativeLimit * std::fabs(r.accurate), r.floor);
      if (!(std::fabs(r.printed - r.accurate) <= limit)) {
        findings.items[findings.count++] = {i + 1, static_cast<ReportedQuantity>(q), r.printed,
                                            r.accurate, r.fixed};
      }
    }
  }
  return findings;
}

double largestRelativeDifference(const ResponseRow& fixed, const ResponseRow& accurate) {
  double stressScale = 0.0, strainScale = 0.0, displacementScale = 0.0;
  // Normal and shear stresses share one scale, which is complete only after both calls. A shear
  // stress that is off by 0.5 psi beside a normal stress of 100 psi thus counts as 0.5 %, however
  // small the shear stress itself is.
  const double stress =
      std::max(groupDifference(fixed.normalStress, accurate.normalStress, stressScale),
               groupDifference(fixed.shearStress, accurate.shearStress, stressScale));
  const double strain = groupDifference(fixed.normalStrain, accurate.normalStrain, strainScale);
  const double displacement =
      groupDifference(fixed.displacement, accurate.displacement, displacementScale);
  // Both rows hold finite values; should one not, it counts as 100 % off.
  const double worst = std::max({relativeTo(stress, stressScale), relativeTo(strain, strainScale),
                                 relativeTo(displacement, displacementScale)});
  return std::isfinite(worst) ? worst : 1.0;
}

}  // namespace korvan
