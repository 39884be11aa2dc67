/*
 * Works one read problem out into strings held in memory: the report section, its screen echo,
 * warning lines, CSV rows and JSON text, with an outcome. A problem that could not be read returns
 * early with its failure alone. One that cannot be analysed still gets a report line and results,
 * which carry the reason.
 */
#include "analysis/problem_work.hpp"

#include <optional>
#include <sstream>
#include <string_view>

#include "analysis/driver/analyse_problem.hpp"
#include "analysis/driver/analysis_warnings.hpp"
#include "analysis/problem_report.hpp"
#include "analysis/results/csv_results.hpp"
#include "analysis/results/json_results.hpp"
#include "analysis/results/problem_results.hpp"
#include "common/console.hpp"

namespace korvan {

ProblemPiece workOutProblem(ReadProblem& read, const AnalysisOptions& options, const Clock& clock) {
  ProblemPiece piece;
  piece.number = read.number;
  if (read.failure) {
    piece.outcome = ProblemPiece::Outcome::readFailure;
    piece.failure = *read.failure;
    return piece;
  }
  Problem& problem = read.problem;
  // Taken before the analysis and the report receive the problem, so that the results carry the
  // geometry as it stood on entry.
  const InputGeometry given = inputGeometryOf(problem);
  AnalysisWarnings warnings;
  IntegrationSummary summary;
  std::string_view unanalysable = read.unanalysable;
  if (unanalysable.empty()) {
    collectDataWarnings(problem, warnings);
    std::ostringstream errorLines;
    writeWarningLines(warnings, read.number, errorLines);
    piece.errorLines = errorLines.str();
    if (const std::optional<std::string_view> reason = analyseProblem(problem, summary)) {
      // From here on an empty text means that the analysis succeeded, so a refusal without a
      // reason must be given one.
      unanalysable = reason->empty() ? std::string_view("THE ANALYSIS GAVE NO RESULT") : *reason;
    }
  }

  // The section as the file and the screen get it: the screen starts each
  // section with no record open, right after the progress line.
  std::ostringstream file;
  std::ostringstream screen;
  std::istringstream noKeyboard;
  Console console(noKeyboard, screen);
  ReportOutput report(file, console);
  if (unanalysable.empty()) {
    writeProblemReport(report, problem, read.number, clock.now());
  } else {
    writeUnanalysableProblem(report, read.number, unanalysable);
  }
  writeReportWarnings(report, warnings);
  piece.reportText = file.str();
  piece.screenText = screen.str();

  // The report has already scaled an analysed problem's displacements to mils in place, so
  // building the results before it would change their unit.
  const ProblemResults results{read.number, problem, given, unanalysable, &summary, warnings};
  if (options.csvName) {
    std::ostringstream rows;
    writeCsvRows(rows, results);
    piece.csvRows = rows.str();
  }
  if (options.jsonName) piece.jsonProblem = serialised(problemJson(results));
  piece.outcome =
      unanalysable.empty() ? ProblemPiece::Outcome::reported : ProblemPiece::Outcome::notAnalysed;
  return piece;
}

}  // namespace korvan
