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

  bool analysed() const { return refusal.empty(); }
};

// Analyses the problem in the analyser's mode.
// readingRefusal is the reason why its data cannot be analysed as they were
// read (the reader's, or the library's checks of its input); when it is
// not empty, nothing is analysed and no warning is collected, and it
// becomes the refusal.
SolvedProblem solveProblem(const Problem& problem, std::string_view readingRefusal,
                           ModeAnalyser& analyser);

// The same by the fixed stepping without its check (the library's
// analyse()).
SolvedProblem solveProblem(const Problem& problem, std::string_view readingRefusal);

}  // namespace korvan
