#include "analysis/program/problem_output.hpp"

#include <sstream>

#include "analysis/modes/solved_problem.hpp"
#include "analysis/problem/analysis_warnings.hpp"
#include "analysis/report/problem_report.hpp"
#include "analysis/results/csv_results.hpp"
#include "analysis/results/json_results.hpp"
#include "common/console.hpp"

namespace korvan {

ProblemOutput analyseAndFormat(const ReadProblem& read, const AnalysisOptions& options,
                               ModeAnalyser& analyser, const Clock& clock) {
  ProblemOutput piece;
  piece.number = read.number;
  if (read.failure) {
    piece.outcome = ProblemOutput::Outcome::readFailure;
    piece.failure = *read.failure;
    return piece;
  }
  const Problem& problem = read.problem;
  // The one path from a problem's data to its results, shared with the
  // library.
  const SolvedProblem solved = solveProblem(problem, read.unanalysable, analyser);
  std::ostringstream errorLines;
  // A refusal is told on standard error as the warnings are, with the
  // report's words: a script that sees status 1 learns why there.
  if (!solved.analysed()) {
    errorLines << "PROBLEM " << read.number << " CANNOT BE ANALYSED: " << solved.refusal << '\n';
  }
  writeWarningLines(solved.warnings, read.number, errorLines);
  piece.errorLines = errorLines.str();

  // The section as the file and the screen get it: the screen starts each
  // section with no record open, right after the progress line.
  std::ostringstream file;
  std::ostringstream screen;
  std::istringstream noKeyboard;
  Console console(noKeyboard, screen);
  ReportOutput report(file, console);
  if (solved.analysed()) {
    writeProblemReport(report, problem, solved.rows, read.number, clock.now(), analyser.choice());
  } else {
    writeUnanalysableProblem(report, read.number, solved.refusal);
  }
  writeReportWarnings(report, solved.warnings);
  piece.reportText = file.str();
  piece.screenText = screen.str();

  const ProblemResults results = resultsOf(read.number, problem, solved);
  if (options.csvName) {
    std::ostringstream rows;
    writeCsvRows(rows, results);
    piece.csvRows = rows.str();
  }
  if (options.jsonName) piece.jsonProblem = serialised(problemJson(results));
  piece.outcome =
      solved.analysed() ? ProblemOutput::Outcome::reported : ProblemOutput::Outcome::notAnalysed;
  return piece;
}

}  // namespace korvan
