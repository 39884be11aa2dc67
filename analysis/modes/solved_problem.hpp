#pragma once
// One problem from its data to everything that an output shows of it: the
// warnings about its data, the analysis in the run's integration mode, and
// how the integration went. korvan's run and the library both take this one
// path, so their results cannot drift apart.

#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/modes/integration_mode.hpp"
#include "analysis/modes/mode_analyser.hpp"
#include "analysis/problem/analysis_warnings.hpp"
#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/problem.hpp"
#include "analysis/problem/result_rows.hpp"
#include "analysis/stepping/fixed_stepping.hpp"

namespace korvan {

struct SolvedProblem {
  std::string refusal;  // why the problem was not analysed; empty when it was
  ProblemRows rows{};   // the results of positions 1 to positionCount when analysed
  AnalysisWarnings warnings;
  SteppingSummary integration;  // the fixed stepping's (not run in accurate mode)
  ModeOutcome outcome;          // the mode, and what the adaptive integration gave
  // A structure that the fixed stepping cannot analyse: the adaptive
  // integration gave the values whatever the mode chosen (outcome names
  // mode accurate), and every output says so (generalStructureNote).
  bool generalStructure = false;

  bool analysed() const { return refusal.empty(); }
};

// Analyses the problem in the analyser's mode.
// readingRefusal is the reason why its data cannot be analysed as they were
// read (the reader's, or the library's checks of its input); when it is
// not empty, nothing is analysed and no warning is collected, and it
// becomes the refusal. The warnings state values in statedIn, the units
// that the problem was given in (its values are in US customary units).
SolvedProblem solveProblem(const Problem& problem, std::string_view readingRefusal,
                           ModeAnalyser& analyser, Units statedIn = Units::us);

// The same by the fixed stepping without its check (the library's
// analyse()).
SolvedProblem solveProblem(const Problem& problem, std::string_view readingRefusal);

// The line that the outputs give a problem analysed as a general structure.
inline constexpr std::string_view generalStructureNote =
    "NOTE: THE FIXED STEPPING CANNOT ANALYSE THIS STRUCTURE: "
    "THE VALUES ARE THE ADAPTIVE INTEGRATION'S (MODE ACCURATE)";

// Analyses a general problem: one of the fixed stepping's form (see
// fixedSteppingFormOf) exactly as solveProblem does in the analyser's mode,
// any other by the adaptive integration whatever the mode, at the
// analyser's tolerance in accurate mode and the accurate mode's default
// tolerance otherwise. The warnings state values in problem.statedIn.
SolvedProblem solveGeneralProblem(const GeneralProblem& problem, std::string_view readingRefusal,
                                  ModeAnalyser& analyser);

}  // namespace korvan
