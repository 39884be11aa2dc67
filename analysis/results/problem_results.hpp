#pragma once
// One problem as the results files show it: what was read, what the
// analysis gave, and the warnings about it; and the values of one position
// under the column names that the CSV header and the JSON keys share.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "analysis/modes/integration_mode.hpp"
#include "analysis/modes/solved_problem.hpp"
#include "analysis/problem/analysis_warnings.hpp"
#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/limits.hpp"
#include "analysis/problem/problem.hpp"
#include "analysis/problem/result_rows.hpp"
#include "analysis/stepping/fixed_stepping.hpp"
#include "korvan/units.hpp"
#include "korvan/value_columns.hpp"

namespace korvan {

struct ProblemResults {
  std::int32_t number = 0;             // 1-based, in the data file
  const Problem& problem;              // as read
  const ProblemRows& rows;             // the results when analysed
  std::string_view refusal;            // empty: analysed
  const SteppingSummary* integration;  // the fixed stepping's; nullptr when it did not run
  std::span<const AnalysisWarning> warnings;
  // The mode and what the adaptive integration gave; nullptr leaves them
  // out.
  const ModeOutcome* outcome = nullptr;
  // The structure when it is a general one (problem then holds its title,
  // loads and positions only); nullptr for a five-layer problem.
  const GeneralProblem* general = nullptr;
  // Analysed as a general structure by the adaptive integration: the
  // outputs give generalStructureNote.
  bool generalStructure = false;
  // The units of the values that the CSV and JSON give (korvan --units).
  Units units = Units::us;

  bool analysed() const { return refusal.empty(); }
  int positionCount() const;    // 0 when not analysed
  int loadedAreaCount() const;  // as stored, at most maxLoadedAreas
};

// The view of the outputs (CSV rows, JSON object) of problem number
// (1-based) once solved. Borrows both.
ProblemResults resultsOf(std::int32_t number, const Problem& problem, const SolvedProblem& solved);

// The same for a general problem.
ProblemResults resultsOf(std::int32_t number, const GeneralProblem& problem,
                         const SolvedProblem& solved);

// The title without the blanks that pad it to its 80 characters.
std::string_view titleOf(const Problem& problem);

// The estimated relative error of position i (0-based), when the adaptive
// integration gave one.
std::optional<double> estimatedErrorOf(const ProblemResults& results, int i);

// The values of a position, in the order of their names
// (korvan/value_columns.hpp: the CSV header, the JSON keys and Python's
// columns).
using PositionValues = std::array<double, positionValueNames.size()>;

// Position i (0-based) of an analysed problem: the coordinates as given,
// the responses with the displacements in mils as the report prints them,
// and the derived values with the constants of the position's layer; in
// results.units (SI: mm, MPa, um).
PositionValues positionValuesOf(const ProblemResults& results, int i);

}  // namespace korvan
