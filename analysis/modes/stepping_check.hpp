#pragma once
// The self-check of the fixed stepping: its printed responses set beside
// accurate ones, and every response that differs by more than 1 % (or, for
// values near zero, by more than a floor of 0.2 psi, 2e-7 in/in or 0.01
// mil) named with both values.

#include <array>
#include <string>
#include <string_view>

#include "analysis/problem/limits.hpp"
#include "analysis/problem/response_table.hpp"
#include "korvan/units.hpp"

namespace korvan {

// The twelve printed responses of a position, in the report's order.
enum class ReportedQuantity : int {
  normalStressX,
  normalStressY,
  normalStressZ,
  shearStressYZ,
  shearStressXZ,
  shearStressXY,
  normalStrainX,
  normalStrainY,
  normalStrainZ,
  displacementX,
  displacementY,
  displacementZ,
};
inline constexpr int reportedQuantityCount = 12;

// "NORMAL STRESS X" and so on, as the report's rows and columns name them.
std::string_view reportedQuantityName(ReportedQuantity quantity);

struct CheckFinding {
  int position = 0;  // 1-based
  ReportedQuantity quantity = ReportedQuantity::normalStressX;
  double printed = 0.0;   // the fixed stepping's value as the report prints it
  double accurate = 0.0;  // in the report's units (psi, in/in, mils)
  double fixed = 0.0;     // the fixed stepping's value before the report rounds it
};

struct CheckFindings {
  std::array<CheckFinding, maxPositions * reportedQuantityCount> items{};
  int count = 0;
  // Positions the check could not assess: a value or an error estimate of
  // the adaptive integration that is not finite, or a value (printed or
  // accurate) too large for its field. They have no findings.
  std::array<bool, maxPositions> unassessed{};
  int unassessedCount = 0;
};

inline constexpr double checkRelativeLimit = 0.01;
inline constexpr double checkStressFloor = 0.2;         // psi
inline constexpr double checkStrainFloor = 2.0e-7;      // in/in
inline constexpr double checkDisplacementFloor = 0.01;  // mils

// A value in the report's units with the report's decimals for its
// quantity, without the blanks of a field; asterisks when it does not fit
// the field of 24 characters (12 for a strain) that a warning gives it.
// In SI the value is given in MPa or um and has the decimals of an SI
// problem's report (4 for a stress, 2 for a displacement).
std::string reportedText(double value, ReportedQuantity quantity, Units units = Units::us);
// The magnitude below which every value of the quantity fits that field.
double largestReportedText(ReportedQuantity quantity);

// fixedRows and accurateRows hold displacements in inches, as the analyses
// leave them (before the report scales them to mils). With the adaptive
// integration's estimates, a position whose estimate is not finite is not
// assessed either.
CheckFindings compareWithAdaptive(const std::array<ResponseRow, maxPositions>& fixedRows,
                                  const std::array<ResponseRow, maxPositions>& accurateRows,
                                  int positionCount);
CheckFindings compareWithAdaptive(const std::array<ResponseRow, maxPositions>& fixedRows,
                                  const std::array<ResponseRow, maxPositions>& accurateRows,
                                  const std::array<double, maxPositions>& estimatedError,
                                  int positionCount);

// How far a position's fixed values lie from the accurate ones, measured as
// the accurate integration states its own error: the largest difference of
// the stresses relative to the largest accurate stress of the position, of
// the normal strains relative to the largest strain, of the displacements
// relative to the largest displacement; the largest of the three. A group
// whose accurate values are all 0 counts a difference as 1 (100 %).
double largestRelativeDifference(const ResponseRow& fixed, const ResponseRow& accurate);

}  // namespace korvan
