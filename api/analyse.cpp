/*
 * Turns a PavementProblem or a LayeredProblem into Results. The input is first converted to the
 * analysis's own problem, then solved with the caller's ModeAnalyser, and the solved values are
 * copied into the public structures. A refused input ends as invalidProblem with the field at
 * fault, and a solve that gave no analysis as analysisFailed. Finished Results pass one last check
 * that their responses are finite before the caller gets them. The analyse() functions here add a
 * default AnalysisChoice and forward to the overloads that take one.
 */
#include <cmath>

#include "analysis/input/layered_conversion.hpp"
#include "analysis/input/problem_conversion.hpp"
#include "analysis/modes/solved_problem.hpp"
#include "analysis/results/problem_results.hpp"
#include "api/analyser_state.hpp"
#include "api/results_of.hpp"
#include "common/version.hpp"
#include "korvan/analysis.hpp"

namespace korvan {

namespace {

WarningSubject subjectOf(AnalysisWarning::Subject subject) {
  switch (subject) {
    case AnalysisWarning::Subject::loadedArea:
      return WarningSubject::loadedArea;
    case AnalysisWarning::Subject::position:
      return WarningSubject::position;
    // Leaves the switch for the return below, which also serves a value outside the enumeration.
    case AnalysisWarning::Subject::problem:
      break;
  }
  return WarningSubject::problem;
}

IntegrationRule ruleOf(IntegrationScheme scheme) {
  // Simpson is the one scheme tested for; another scheme added later would be reported as Weddle
  // until it gets a case here.
  return scheme == IntegrationScheme::simpson ? IntegrationRule::simpson : IntegrationRule::weddle;
}

// As the CSV leaves the cell empty for an estimate that is not a finite
// number.
std::optional<double> finiteOrNone(std::optional<double> value) {
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}

bool allFinite(const std::array<double, 3>& values) {
  return std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]);
}

// Covers the 21 responses, not x, y, z or the error estimate: an estimate that is not finite is
// emptied by finiteOrNone and does not fail the problem.
bool allFinite(const PositionResult& p) {
  return allFinite(p.normalStress) && allFinite(p.shearStress) && allFinite(p.normalStrain) &&
         allFinite(p.displacementMils) && allFinite(p.shearStrain) &&
         allFinite(p.principalStress) && allFinite(p.principalStrain);
}

}  // namespace

namespace api {

Results toResults(const Problem& problem, const SolvedProblem& solved) {
  return toResults(korvan::resultsOf(0, problem, solved), solved);
}

Results toResults(const ProblemResults& view, const SolvedProblem& solved) {
  Results results;
  const Problem& problem = view.problem;
  results.positions.reserve(static_cast<std::size_t>(view.positionCount()));
  for (int i = 0; i < view.positionCount(); ++i) {
    // The indices below rest on the order of positionValuesOf: three coordinates, then seven
    // groups of three. Displacements sit at 12 to 14, between normal and shear strain, so a value
    // inserted there shifts every later index.
    const PositionValues v = positionValuesOf(view, i);
    PositionResult& p = results.positions.emplace_back();
    p.layer = problem.positionLayer[i];
    p.x = v[0];
    p.y = v[1];
    p.z = v[2];
    p.normalStress = {v[3], v[4], v[5]};
    p.shearStress = {v[6], v[7], v[8]};
    p.normalStrain = {v[9], v[10], v[11]};
    p.displacementMils = {v[12], v[13], v[14]};
    p.shearStrain = {v[15], v[16], v[17]};
    p.principalStress = {v[18], v[19], v[20]};
    p.principalStrain = {v[21], v[22], v[23]};
    p.estimatedRelativeError = finiteOrNone(estimatedErrorOf(view, i));
  }
  for (const AnalysisWarning& warning : solved.warnings) {
    results.warnings.push_back({subjectOf(warning.subject), warning.number, warning.text});
  }
  const SteppingSummary& summary = solved.integration;
  results.integration = {ruleOf(summary.scheme), summary.initialStep, summary.transformPoints,
                         summary.lastTransformParameter, summary.lastStep};
  const ModeOutcome& outcome = solved.outcome;
  results.mode = outcome.choice.mode;
  results.tolerance = adaptiveToleranceOf(outcome.choice);
  // Without an adaptive run results.adaptive stays empty, and its presence tells the caller that
  // one took place.
  if (outcome.adaptiveRan) {
    const AdaptiveSummary& adaptive = outcome.adaptive;
    results.adaptive =
        AdaptiveIntegration{adaptive.toleranceReached, adaptive.largestEstimatedError,
                            adaptive.transformPoints, adaptive.panels, outcome.checkFindings};
  }
  return results;
}

namespace {

Result<Results> finiteResults(Results results) {
  for (const PositionResult& position : results.positions) {
    // One such position refuses the whole problem; the other positions are not returned.
    if (!allFinite(position)) {
      return Error{ErrorKind::analysisFailed, "THE COMPUTED RESPONSES ARE NOT FINITE NUMBERS", "",
                   0};
    }
  }
  return results;
}

}  // namespace

Result<Results> analyseWith(const PavementProblem& input, ModeAnalyser& analyser) {
  Problem problem;
  if (const auto refusal = input::toProblem(input, problem)) {
    return Error{ErrorKind::invalidProblem, refusal->message, refusal->field, 0};
  }
  const SolvedProblem solved = solveProblem(problem, "", analyser);
  if (!solved.analysed()) return Error{ErrorKind::analysisFailed, solved.refusal, "", 0};
  return finiteResults(api::toResults(problem, solved));
}

Result<Results> analyseWith(const LayeredProblem& input, ModeAnalyser& analyser) {
  GeneralProblem problem;
  if (const auto refusal = input::toGeneralProblem(input, problem)) {
    return Error{ErrorKind::invalidProblem, refusal->message, refusal->field, 0};
  }
  const SolvedProblem solved = solveGeneralProblem(problem, "", analyser);
  if (!solved.analysed()) return Error{ErrorKind::analysisFailed, solved.refusal, "", 0};
  // The finite check follows the conversion to input.units, so it judges the very numbers the
  // caller receives.
  return finiteResults(api::toResults(problem, solved, input.units));
}

}  // namespace api

Result<Results> analyse(const PavementProblem& problem) {
  return analyse(problem, AnalysisChoice{});
}

Result<Results> analyse(const LayeredProblem& problem) {
  return analyse(problem, AnalysisChoice{});
}

std::string version() {
  return std::string(projectVersion);
}

}  // namespace korvan
