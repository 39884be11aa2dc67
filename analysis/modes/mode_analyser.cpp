/*
 * Runs one problem through the chosen integration and gathers its rows, outcome and warnings. The
 * fixed stepping supplies the rows unless the mode is accurate; in the checked mode an adaptive
 * run then judges them without replacing them. Accurate mode and general structures take their
 * rows from the adaptive run alone. The adaptive paths share one workspace and one result buffer,
 * overwritten by each run, so a run's results are copied out or compared before the next. A
 * returned text is a refusal; no value means the rows were filled.
 */
#include "analysis/modes/mode_analyser.hpp"

#include <algorithm>
#include <limits>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "analysis/modes/check_warnings.hpp"
#include "analysis/modes/stepping_check.hpp"
#include "analysis/problem/normalisation.hpp"

namespace korvan {

// The fixed stepping alone needs no adaptive buffers, so the pointers stay null in that mode and
// analyse never reaches code that dereferences them.
ModeAnalyser::ModeAnalyser(const IntegrationChoice& choice) : choice_(choice) {
  if (choice_.mode == IntegrationMode::fixedStepping) return;
  workspace_ = std::make_unique<AdaptiveWorkspace>();
  adaptive_ = std::make_unique<AdaptiveResults>();
  findings_ = std::make_unique<CheckFindings>();
}

ModeAnalyser::~ModeAnalyser() = default;
ModeAnalyser::ModeAnalyser(ModeAnalyser&&) noexcept = default;
ModeAnalyser& ModeAnalyser::operator=(ModeAnalyser&&) noexcept = default;

void ModeAnalyser::collectDataWarnings(const Problem& problem, AnalysisWarnings& warnings,
                                       Units statedIn) const {
  // The qualification is needed: the member of the same name would hide the free function. The
  // checked mode counts as fixed stepping here, because its reported values come from there.
  korvan::collectDataWarnings(problem, warnings,
                              choice_.mode == IntegrationMode::accurate
                                  ? ResultsIntegration::adaptive
                                  : ResultsIntegration::fixedStepping,
                              statedIn);
}

std::optional<std::string_view> ModeAnalyser::analyse(const Problem& problem, ProblemRows& rows,
                                                      SteppingSummary& fixed, ModeOutcome& outcome,
                                                      AnalysisWarnings& warnings, Units statedIn) {
  // Clears what an earlier problem left, so that after a refusal adaptiveRan is false and no old
  // estimates remain.
  outcome = ModeOutcome{};
  outcome.choice = choice_;
  if (choice_.mode == IntegrationMode::accurate) {
    return analyseInAccurateMode(problem, rows, outcome, warnings, statedIn);
  }
  const SteppingResults stepped = analyseProblem(problem);
  // Stored before the refusal is looked at, so the caller has the summary even when the rows are
  // left untouched.
  fixed = stepped.summary;
  if (stepped.refusal) return stepped.refusal;
  rows = stepped.rows;
  if (choice_.mode == IntegrationMode::checkedFixedStepping) {
    checkFixedStepping(problem, rows, outcome, warnings, statedIn);
  }
  return std::nullopt;
}

std::optional<std::string_view> ModeAnalyser::analyseInAccurateMode(const Problem& problem,
                                                                    ProblemRows& rows,
                                                                    ModeOutcome& outcome,
                                                                    AnalysisWarnings& warnings,
                                                                    Units statedIn) {
  const AdaptiveSettings settings{.tolerance = choice_.tolerance};
  if (const auto refused = korvan::analyseAdaptively(problem, settings, *workspace_, *adaptive_)) {
    return refused;
  }
  takeAccurateResults(positionsOf(problem), rows, outcome, warnings, statedIn);
  return std::nullopt;
}

std::optional<std::string_view> ModeAnalyser::analyseGeneral(const GeneralProblem& problem,
                                                             ProblemRows& rows,
                                                             ModeOutcome& outcome,
                                                             AnalysisWarnings& warnings) {
  outcome = ModeOutcome{};
  // A checked run, for example, is recorded here as accurate at the default tolerance, while an
  // accurate run keeps its own.
  outcome.choice = generalStructureChoice(choice_);
  // An analyser of the fixed stepping alone has no workspace until it
  // meets a structure that the fixed stepping cannot analyse.
  if (!workspace_) {
    // findings_ may stay null, since no check follows on this path.
    workspace_ = std::make_unique<AdaptiveWorkspace>();
    adaptive_ = std::make_unique<AdaptiveResults>();
  }
  const AdaptiveSettings settings{.tolerance = outcome.choice.tolerance};
  if (const auto refused =
          korvan::analyseGeneralAdaptively(problem, settings, *workspace_, *adaptive_)) {
    return refused;
  }
  takeAccurateResults(positionsOf(problem.loading), rows, outcome, warnings, problem.statedIn);
  return std::nullopt;
}

// Needs a completed adaptive run in adaptive_ and outcome.choice already set: the tolerance is
// read from there, as for a general structure it can differ from that of choice_.
void ModeAnalyser::takeAccurateResults(int positionCount, ProblemRows& rows, ModeOutcome& outcome,
                                       AnalysisWarnings& warnings, Units statedIn) const {
  rows = adaptive_->rows;
  outcome.adaptiveRan = true;
  outcome.adaptive = adaptive_->summary;
  outcome.estimatedError = adaptive_->estimatedError;
  appendToleranceWarning(*adaptive_, positionCount, outcome.choice.tolerance,
                         AdaptivePurpose::values, warnings, statedIn);
}

// The fixed stepping's values stay as they are; every position is computed
// again by the adaptive integration at the check's tolerance, and what is
// off becomes a warning.
void ModeAnalyser::checkFixedStepping(const Problem& problem, const ProblemRows& rows,
                                      ModeOutcome& outcome, AnalysisWarnings& warnings,
                                      Units statedIn) {
  const AdaptiveSettings settings = steppingCheckSettings;
  if (const auto refused = korvan::analyseAdaptively(problem, settings, *workspace_, *adaptive_)) {
    // A refused check is only a warning; the fixed stepping's rows still stand and analyse reports
    // success.
    appendCheckNotMadeWarning(*refused, warnings);
    return;
  }
  const int positionCount = positionsOf(problem);
  *findings_ = compareWithAdaptive(rows, adaptive_->rows, adaptive_->estimatedError, positionCount);
  outcome.adaptiveRan = true;
  outcome.adaptive = adaptive_->summary;
  outcome.checkFindings = findings_->count;
  // A position the check could not assess has no measure (an empty cell).
  for (int i = 0; i < positionCount; ++i) {
    // Here the measure is the distance between the two integrations, not the adaptive run's own
    // estimate.
    outcome.estimatedError[i] = findings_->unassessed[i]
                                    ? std::numeric_limits<double>::quiet_NaN()
                                    : largestRelativeDifference(rows[i], adaptive_->rows[i]);
  }
  appendToleranceWarning(*adaptive_, positionCount, checkTolerance, AdaptivePurpose::check,
                         warnings, statedIn);
  appendCheckWarnings(*findings_, warnings, statedIn);
}

}  // namespace korvan
