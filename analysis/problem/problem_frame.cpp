/*
 * Carries a problem from its raw data to result rows through an engine supplied by the caller,
 * stopping at the first refusal. Both functions follow the same sequence, and its order matters:
 * normalising divides by a length that the data check has to accept first.
 */
#include "analysis/problem/problem_frame.hpp"

#include <cmath>

#include "analysis/problem/problem_checks.hpp"

namespace korvan {

FramedResults analyseInFrame(const Problem& problem, IntegrationEngine& engine) {
  FramedResults results;
  // The assignment is also the test: the reason is stored in the results, and a non-empty one ends
  // the analysis with the rows still zero.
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

namespace korvan {

namespace {

constexpr std::string_view invalidNormalisedDepth =
    "THE DEPTH OF AN INTERFACE IN THICKNESSES OF LAYER 1 IS NOT A FINITE NUMBER";

}  // namespace

FramedResults analyseGeneralInFrame(const GeneralProblem& problem, GeneralEngine& engine) {
  FramedResults results;
  if ((results.refusal = findInvalidGeneralData(problem))) return results;
  const NormalisedGeneralProblem normalised = normaliseGeneralProblem(problem);
  if ((results.refusal = findInvalidNormalisedData(normalised.loading))) return results;
  for (const double depth : normalised.interfaceDepth) {
    // The depths need a test of their own, as findInvalidNormalisedData looks at radii and
    // coordinates alone.
    if (!std::isfinite(depth)) return {invalidNormalisedDepth, {}};
  }

  EngineIntegrals integrals;
  if ((results.refusal = engine.integrate(normalised, integrals))) return results;
  // The layer constants are passed separately because the layer fields of loading are not filled
  // for this purpose.
  results.rows = resultRowsOf(normalised.loading, normalised.modulus, normalised.poissonRatio,
                              integrals.table, integrals.initialStep);
  if (!resultsAreFinite(results.rows, positionsOf(normalised.loading)))
    results.refusal = responsesNotFinite;
  return results;
}

}  // namespace korvan
