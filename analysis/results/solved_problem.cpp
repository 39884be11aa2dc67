/*
 * Takes one problem from reading to results, stopping at the first refusal, and lends the outcome
 * to the outputs as a view.
 */
#include "analysis/results/solved_problem.hpp"

#include <optional>

namespace korvan {

SolvedProblem solveProblem(Problem& problem, std::string_view readingRefusal) {
  SolvedProblem solved;
  solved.given = inputGeometryOf(problem);
  solved.refusal = readingRefusal;
  if (!solved.analysed()) return solved;
  collectDataWarnings(problem, solved.warnings);
  if (const std::optional<std::string_view> reason = analyseProblem(problem, solved.integration)) {
    // An empty refusal means analysed to the view, so a failure without a text needs this one to
    // count as refused.
    solved.refusal = reason->empty() ? std::string_view("THE ANALYSIS GAVE NO RESULT") : *reason;
  }
  return solved;
}

ProblemResults resultsOf(std::int32_t number, const Problem& problem, const SolvedProblem& solved) {
  return ProblemResults{number,         problem, solved.given, solved.refusal, &solved.integration,
                        solved.warnings};
}

}  // namespace korvan
