/*
 * Takes a problem from its data to a filled SolvedProblem. A refusal from reading ends the path at
 * once; otherwise the data warnings are collected first and the analyser appends its own to the
 * same collection. A general problem with a fixed-stepping form is handed to the five-layer path,
 * any other to the analyser's general analysis. Since an empty refusal marks a problem as
 * analysed, both paths replace an empty failure reason by a stock text.
 */
#include "analysis/modes/solved_problem.hpp"

#include <optional>

namespace korvan {

SolvedProblem solveProblem(const Problem& problem, std::string_view readingRefusal,
                           ModeAnalyser& analyser, Units statedIn) {
  SolvedProblem solved;
  solved.refusal = readingRefusal;
  solved.outcome.choice = analyser.choice();  // also for a problem refused on reading
  if (!solved.analysed()) return solved;
  analyser.collectDataWarnings(problem, solved.warnings, statedIn);
  if (const std::optional<std::string_view> reason = analyser.analyse(
          problem, solved.rows, solved.integration, solved.outcome, solved.warnings, statedIn)) {
    solved.refusal = reason->empty() ? std::string_view("THE ANALYSIS GAVE NO RESULT") : *reason;
  }
  return solved;
}

SolvedProblem solveProblem(const Problem& problem, std::string_view readingRefusal) {
  // Without the check the analyser holds no workspace: nothing to allocate.
  ModeAnalyser fixedStepping({IntegrationMode::fixedStepping});
  return solveProblem(problem, readingRefusal, fixedStepping);
}

SolvedProblem solveGeneralProblem(const GeneralProblem& problem, std::string_view readingRefusal,
                                  ModeAnalyser& analyser) {
  // This runs before readingRefusal is looked at, so the conversion must also cope with data that
  // were refused.
  if (const std::optional<Problem> five = fixedSteppingFormOf(problem)) {
    return solveProblem(*five, readingRefusal, analyser, problem.statedIn);
  }
  SolvedProblem solved;
  solved.refusal = readingRefusal;
  solved.generalStructure = true;
  solved.outcome.choice = generalStructureChoice(analyser.choice());
  if (!solved.analysed()) return solved;
  collectGeneralDataWarnings(problem, solved.warnings);
  if (const std::optional<std::string_view> reason =
          analyser.analyseGeneral(problem, solved.rows, solved.outcome, solved.warnings)) {
    solved.refusal = reason->empty() ? std::string_view("THE ANALYSIS GAVE NO RESULT") : *reason;
  }
  return solved;
}

}  // namespace korvan
