#include "analysis/problem/problem_frame.hpp"

#include "analysis/problem/problem_checks.hpp"

namespace korvan {

FramedResults analyseInFrame(const Problem& problem, IntegrationEngine& engine) {
  FramedResults results;
  if ((results.refusal = findInvalidProblemData(problem))) return results;
  const NormalisedProblem normalised = normaliseProblem(problem);
  if ((results.refusal = findInvalidNormalisedData(normalised))) return results;
  if ((results.refusal = findLoadTooFar(normalised))) return results;

  EngineIntegrals integrals;
  if ((results.refusal = engine.integrate(normalised, integrals))) return results;
  results.rows = resultRowsOf(normalised, integrals.table, integrals.initialStep);
  if (!resultsAreFinite(results.rows, positionsOf(normalised)))
    results.refusal = responsesNotFinite;
  return results;
}

}  // namespace korvan
