#pragma once
// Warnings about a problem whose results are computed but deserve caution.
// They are collected once per problem, outside the solve, and every output
// takes them from that one collection: standard error, the report section,
// the CSV and the JSON file. Later checks append to the same collection.

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/problem.hpp"
#include "korvan/units.hpp"

namespace korvan {

struct AnalysisWarning {
  enum class Subject { problem, loadedArea, position };
  Subject subject = Subject::problem;
  std::int32_t number = 0;  // 1-based number of the loaded area or position; 0 for the problem
  std::string text;         // "DEPTH 4.010 IN. LIES OUTSIDE LAYER 1 (0.000 TO 4.000 IN.)"
};

using AnalysisWarnings = std::vector<AnalysisWarning>;

// The subject as the warning lines name it: "POSITION 2", "LOADED AREA 1";
// empty for the problem as a whole.
std::string subjectOf(const AnalysisWarning& warning);

// The subject and the text: "POSITION 2: DEPTH 4.010 IN. ...".
std::string describe(const AnalysisWarning& warning);

// Appends the warnings that the problem's data give before it is solved: a
// slip value that is not a whole number (the report shows it rounded), a
// loaded-area radius of more than 8 times the thickness of layer 1, a depth
// outside its layer by more than 0.005 in, and a depth of 0 in a layer other
// than 1.
void collectDataWarnings(const Problem& problem, AnalysisWarnings& warnings);

// The integration that the results come from. The warning about a wide
// load concerns the fixed stepping only: the adaptive integration controls
// its error there as everywhere.
enum class ResultsIntegration { fixedStepping, adaptive };

// The same warnings, without those that do not concern the integration,
// stating lengths in the units that the problem was given in ("DEPTH
// 101.854 MM. LIES OUTSIDE LAYER 1 (0.000 TO 101.600 MM.)").
void collectDataWarnings(const Problem& problem, AnalysisWarnings& warnings,
                         ResultsIntegration integration, Units units = Units::us);

// The warnings of a general structure's data: a depth outside its layer by
// more than 0.005 in and a depth of 0 in a layer other than 1, in the words
// of collectDataWarnings and the units of problem.statedIn.
void collectGeneralDataWarnings(const GeneralProblem& problem, AnalysisWarnings& warnings);

// One line for each warning: "WARNING: PROBLEM 7, POSITION 2: DEPTH ...".
// problemNumber is the 1-based number of the problem in its file.
void writeWarningLines(std::span<const AnalysisWarning> warnings, std::int32_t problemNumber,
                       std::ostream& errors);

}  // namespace korvan
