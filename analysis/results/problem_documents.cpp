#include "analysis/results/problem_documents.hpp"

#include <sstream>

#include "analysis/report/problem_report.hpp"
#include "analysis/results/csv_results.hpp"
#include "analysis/results/json_results.hpp"
#include "analysis/results/problem_results.hpp"
#include "common/console.hpp"

namespace korvan {

ProblemDocuments problemDocuments(std::int32_t number, const Problem& problem,
                                  const SolvedProblem& solved, const LocalTime& executed,
                                  const IntegrationChoice& integration,
                                  const WantedDocuments& wanted) {
  ProblemDocuments documents;
  if (wanted.report || wanted.screen) {
    // The section as the file and the screen get it: the screen starts each
    // section with no record open.
    std::ostringstream file;
    std::ostringstream screen;
    std::istringstream noKeyboard;
    Console console(noKeyboard, screen);
    ReportOutput report(file, console);
    if (solved.analysed()) {
      writeProblemReport(report, problem, solved.rows, number, executed, integration);
    } else {
      writeUnanalysableProblem(report, number, solved.refusal);
    }
    writeReportWarnings(report, solved.warnings);
    if (wanted.report) documents.reportText = std::move(file).str();
    if (wanted.screen) documents.screenText = std::move(screen).str();
  }
  const ProblemResults results = resultsOf(number, problem, solved);
  if (wanted.csv) {
    std::ostringstream rows;
    writeCsvRows(rows, results);
    documents.csvRows = std::move(rows).str();
  }
  if (wanted.json) documents.jsonProblem = serialised(problemJson(results));
  return documents;
}

}  // namespace korvan
