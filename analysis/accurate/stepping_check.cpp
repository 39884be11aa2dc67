/*
 * Checks the fixed-stepping responses, rounded as they are printed, against the unrounded accurate
 * ones. For each position compareWithAccurate walks a flat quantity index, which reported() turns
 * into a pair of values and a floor in the same unit. Pairs further apart than the limit become
 * findings, in order of position, then quantity.
 */
#include "analysis/accurate/stepping_check.hpp"

#include <algorithm>
#include <cmath>

namespace korvan {

namespace {

// F-format rounding to d decimals, ties away from zero.
double roundedToDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// E10.4: four significant digits.
double roundedToSignificant(double value, int digits) {
  // Zero and non-finite values have no usable decimal exponent to cast to int; a NaN passes
  // through and is reported by the comparison.
  if (value == 0.0 || !std::isfinite(value)) return value;
  // For 0.00012346 the exponent is -3, so four digits mean 7 decimals: 0.0001235.
  const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
  return roundedToDecimals(value, digits - exponent);
}

constexpr double milsPerInch = 1000.0;

struct Reported {
  double printed = 0.0;
  double accurate = 0.0;
  double floor = 0.0;
};

Reported reported(const ResponseRow& fixed, const ResponseRow& accurate, int q) {
  // The index holds four groups of three axes: q = 7 is group 2, axis 1, the normal strain Y. The
  // enum and the name table must keep this order.
  const int k = q % 3;
  switch (q / 3) {
    case 0:
      return {roundedToDecimals(fixed.normalStress[k], 1), accurate.normalStress[k],
              checkStressFloor};
    case 1:
      return {roundedToDecimals(fixed.shearStress[k], 1), accurate.shearStress[k],
              checkStressFloor};
    case 2:
      return {roundedToSignificant(fixed.normalStrain[k], 4), accurate.normalStrain[k],
              checkStrainFloor};
    default:
      // Scaled before rounding, so the three decimals, the floor and the finding are all in mils.
      return {roundedToDecimals(fixed.displacement[k] * milsPerInch, 3),
              accurate.displacement[k] * milsPerInch, checkDisplacementFloor};
  }
}

}  // namespace

std::string_view reportedQuantityName(ReportedQuantity quantity) {
  static constexpr std::string_view names[reportedQuantityCount] = {
      "NORMAL STRESS X", "NORMAL STRESS Y", "NORMAL STRESS Z", "SHEAR STRESS X",
      "SHEAR STRESS Y",  "SHEAR STRESS Z",  "NORMAL STRAIN X", "NORMAL STRAIN Y",
      "NORMAL STRAIN Z", "DISPLACEMENT X",  "DISPLACEMENT Y",  "DISPLACEMENT Z"};
  return names[static_cast<int>(quantity)];
}

CheckFindings compareWithAccurate(const std::array<ResponseRow, maxPositions>& fixedRows,
                                  const std::array<ResponseRow, maxPositions>& accurateRows,
                                  int positionCount) {
  CheckFindings findings;
  // The clamp keeps i inside both arrays; a negative count gives no findings.
  for (int i = 0; i < std::clamp(positionCount, 0, maxPositions); ++i) {
    for (int q = 0; q < reportedQuantityCount; ++q) {
      const Reported r = reported(fixedRows[i], accurateRows[i], q);
      // The floor takes over where the accurate value is near 0 and a relative limit would vanish.
      const double limit = std::max(checkRelativeLimit * std::fabs(r.accurate), r.floor);
      // A value that is not a number differs by definition.
      if (!(std::fabs(r.printed - r.accurate) <= limit)) {
        // Positions are stored 1-based.
        findings.items[findings.count++] = {i + 1, static_cast<ReportedQuantity>(q), r.printed,
                                            r.accurate};
      }
    }
  }
  return findings;
}

}  // namespace korvan
