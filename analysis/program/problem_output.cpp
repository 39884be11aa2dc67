#include "analysis/program/problem_output.hpp"

#include <sstream>

#include "analysis/modes/solved_problem.hpp"
#include "analysis/problem/analysis_warnings.hpp"
#include "analysis/results/problem_documents.hpp"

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
  const SolvedProblem solved = read.general
                                   ? solveGeneralProblem(*read.general, read.unanalysable, analyser)
                                   : solveProblem(problem, read.unanalysable, analyser);
  std::ostringstream errorLines;
  // A refusal is told on standard error as the warnings are, with the
  // report's words: a script that sees status 1 learns why there.
  if (!solved.analysed()) {
    errorLines << "PROBLEM " << read.number << " CANNOT BE ANALYSED: " << solved.refusal << '\n';
  }
  writeWarningLines(solved.warnings, read.number, errorLines);
  piece.errorLines = errorLines.str();

  // The screen shows the section right after the progress line.
  const WantedDocuments wanted{.csv = options.csvName.has_value(),
                               .json = options.jsonName.has_value()};
  ProblemDocuments documents =
      read.general ? problemDocuments(read.number, *read.general, read.units, solved, clock.now(),
                                      analyser.choice(), wanted, options.dataUnits)
                   : problemDocuments(read.number, problem, solved, clock.now(), analyser.choice(),
                                      wanted, options.dataUnits);
  piece.reportText = std::move(documents.reportText);
  piece.screenText = std::move(documents.screenText);
  piece.csvRows = std::move(documents.csvRows);
  piece.jsonProblem = std::move(documents.jsonProblem);
  piece.outcome =
      solved.analysed() ? ProblemOutput::Outcome::reported : ProblemOutput::Outcome::notAnalysed;
  return piece;
}

}  // namespace korvan
