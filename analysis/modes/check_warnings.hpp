#pragma once
// The adaptive integration's findings as warnings of the problem, through
// the one collection that the report, standard error, the CSV and the JSON
// file all take their warnings from.

#include <string_view>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "analysis/modes/stepping_check.hpp"
#include "analysis/problem/analysis_warnings.hpp"

namespace korvan {

// The named quantities of one warning; the others of the position are
// counted ("AND 4 MORE"), so that a line stays readable.
inline constexpr int namedFindingsPerPosition = 3;

// One warning for each position with findings, in the order of the
// positions: its worst quantities (by how far they pass the check's limit)
// with the printed and the accurate value, and the advice to use
// --accurate.
//   POSITION 2: PRINTED VALUES OFF BY MORE THAN 1 %: DISPLACEMENT Z -17.971
//   (ACCURATE -18.804), NORMAL STRAIN Z .1532E-03 (ACCURATE .1611E-03) AND 2
//   MORE; USE --accurate
// The values are given in the units of the problem, as its report prints
// them.
void appendCheckWarnings(const CheckFindings& findings, AnalysisWarnings& warnings,
                         Units units = Units::us);

// What the adaptive integration is for in a warning.
enum class AdaptivePurpose { values, check };

// A warning about the problem when the adaptive integration ended at its
// bounds before it reached its tolerance: the tolerance, the largest
// estimated error and the positions that missed it, and first, when a load
// lay too far from a position for the bound on the work, which and how far
// (in the units given). Nothing when it was reached.
void appendToleranceWarning(const AdaptiveResults& results, int positionCount, double tolerance,
                            AdaptivePurpose purpose, AnalysisWarnings& warnings,
                            Units units = Units::us);

// A warning about the problem when the check could not be made.
void appendCheckNotMadeWarning(std::string_view reason, AnalysisWarnings& warnings);

}  // namespace korvan
