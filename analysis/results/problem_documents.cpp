/*
 * Renders one solved problem into the texts that are wanted: the report section for the file and
 * for the screen, the CSV rows and the JSON object. Everything is written to string streams and
 * returned, so no output file is touched here. Both entry points take the same path, the report
 * first and then the data; they differ in the form of the problem and in the writer of the
 * section. The data units affect only the CSV and JSON texts, not the report.
 */
#include "analysis/results/problem_documents.hpp"

#include <sstream>

#include "analysis/report/problem_report.hpp"
#include "analysis/results/csv_results.hpp"
#include "analysis/results/json_results.hpp"
#include "analysis/results/problem_results.hpp"
#include "common/console.hpp"

namespace korvan {

namespace {

// The report's section (file and screen) by writeSection, into documents.
template <class WriteSection>
void addReport(ProblemDocuments& documents, const SolvedProblem& solved, std::int32_t number,
               const WantedDocuments& wanted, WriteSection writeSection) {
  // Without a wanted report text the section is not written at all, and writeSection is not
  // called.
  if (!wanted.report && !wanted.screen) return;
  // The section as the file and the screen get it: the screen starts each
  // section with no record open.
  std::ostringstream file;
  // The streams are declared before the console and the report that use them, so that they are
  // destroyed after them. The empty input gives a read from the keyboard an immediate end of
  // input.
  std::ostringstream screen;
  std::istringstream noKeyboard;
  Console console(noKeyboard, screen);
  ReportOutput report(file, console);
  if (solved.analysed()) {
    writeSection(report);
  } else {
    writeUnanalysableProblem(report, number, solved.refusal);
  }
  // Warnings follow the section of a refused problem too.
  writeReportWarnings(report, solved.warnings);
  // Both texts are produced in one pass, but only a wanted one is kept; the other member stays as
  // it was.
  if (wanted.report) documents.reportText = std::move(file).str();
  if (wanted.screen) documents.screenText = std::move(screen).str();
}

// The results are taken by value because their units are set here for both writers.
void addData(ProblemDocuments& documents, ProblemResults results, const WantedDocuments& wanted,
             Units dataUnits) {
  results.units = dataUnits;
  if (wanted.csv) {
    std::ostringstream rows;
    writeCsvRows(rows, results);
    documents.csvRows = std::move(rows).str();
  }
  if (wanted.json) documents.jsonProblem = serialised(problemJson(results));
}

}  // namespace

ProblemDocuments problemDocuments(std::int32_t number, const Problem& problem,
                                  const SolvedProblem& solved, const LocalTime& executed,
                                  const IntegrationChoice& integration,
                                  const WantedDocuments& wanted, Units dataUnits) {
  ProblemDocuments documents;
  addReport(documents, solved, number, wanted, [&](ReportOutput& report) {
    writeProblemReport(report, problem, solved.rows, number, executed, integration);
  });
  addData(documents, resultsOf(number, problem, solved), wanted, dataUnits);
  return documents;
}

ProblemDocuments problemDocuments(std::int32_t number, const GeneralProblem& problem,
                                  Units problemUnits, const SolvedProblem& solved,
                                  const LocalTime& executed, const IntegrationChoice& integration,
                                  const WantedDocuments& wanted, Units dataUnits) {
  const std::optional<Problem> five = fixedSteppingFormOf(problem);
  // A problem in US units that also has the fixed-stepping form goes to the other overload, so its
  // documents are the same whichever form it was given in.
  if (five && problemUnits == Units::us) {
    return problemDocuments(number, *five, solved, executed, integration, wanted, dataUnits);
  }
  ProblemDocuments documents;
  // For a general structure the report names the integration recorded with the solution, which may
  // differ from the one requested; otherwise it names the requested one.
  addReport(documents, solved, number, wanted, [&](ReportOutput& report) {
    writeGeneralProblemReport(report, problem, problemUnits, solved.rows, number, executed,
                              solved.generalStructure ? solved.outcome.choice : integration,
                              solved.generalStructure);
  });
  // The data use the fixed-stepping form wherever there is one, even when other problem units sent
  // the report through the general writer.
  addData(documents, five ? resultsOf(number, *five, solved) : resultsOf(number, problem, solved),
          wanted, dataUnits);
  return documents;
}

}  // namespace korvan
