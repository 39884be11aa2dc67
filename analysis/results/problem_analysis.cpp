/*
 * Analyses one problem in the mode chosen at construction and leaves the values in the problem's
 * own rows, whichever integration produced them. In accurate mode the adaptive integration
 * supplies the values; in the other modes the fixed stepping does, and the checked mode then runs
 * the adaptive integration only to compare. The adaptive storage is allocated once and used again
 * for each problem, so an analyser handles one problem at a time.
 */
#include "analysis/results/problem_analysis.hpp"

#include <algorithm>
#include <limits>

#include "analysis/accurate/accurate_analysis.hpp"
#include "analysis/accurate/check_warnings.hpp"
#include "analysis/accurate/stepping_check.hpp"
#include "analysis/driver/normalisation.hpp"

namespace korvan {

ProblemAnalyser::ProblemAnalyser(const IntegrationChoice& choice) : choice_(choice) {
  // Pure fixed stepping leaves the three pointers null. Only the branches for the other modes in
  // analyse may therefore reach the methods that dereference them.
  if (choice_.mode == IntegrationMode::fixedStepping) return;
  workspace_ = std::make_unique<AccurateWorkspace>();
  adaptive_ = std::make_unique<AccurateResults>();
  findings_ = std::make_unique<CheckFindings>();
}

ProblemAnalyser::~ProblemAnalyser() = default;
// A move takes the adaptive storage along, so a moved-from analyser of an adaptive mode must not
// analyse again before it is assigned a new one.
ProblemAnalyser::ProblemAnalyser(ProblemAnalyser&&) noexcept = default;
ProblemAnalyser& ProblemAnalyser::operator=(ProblemAnalyser&&) noexcept = default;

void ProblemAnalyser::collectDataWarnings(const Problem& problem,
                                          AnalysisWarnings& warnings) const {
  // The qualification picks the free function; an unqualified name would find this member instead.
  korvan::collectDataWarnings(problem, warnings,
                              choice_.mode == IntegrationMode::accurate
                                  ? ResultsIntegration::adaptive
                                  : ResultsIntegration::fixedStepping);
}

std::optional<std::string_view> ProblemAnalyser::analyse(Problem& problem,
                                                         IntegrationSummary& fixed,
                                                         IntegrationOutcome& outcome,
                                                         AnalysisWarnings& warnings) {
  // Reset first, so that nothing of the previous problem remains when this one is refused. An
  // empty return value means the problem was analysed, otherwise it holds the reason.
  outcome = IntegrationOutcome{};
  outcome.choice = choice_;
  if (choice_.mode == IntegrationMode::accurate) {
    return analyseAccurately(problem, outcome, warnings);
  }
  // A refusal ends the analysis here, so the check runs only on values that exist.
  if (const auto refused = analyseProblem(problem, fixed)) return refused;
  if (choice_.mode == IntegrationMode::checkedFixedStepping) {
    checkFixedStepping(problem, outcome, warnings);
  }
  return std::nullopt;
}

std::optional<std::string_view> ProblemAnalyser::analyseAccurately(Problem& problem,
                                                                   IntegrationOutcome& outcome,
                                                                   AnalysisWarnings& warnings) {
  const AccurateSettings settings{.tolerance = choice_.tolerance};
  if (const auto refused = korvan::analyseAccurately(problem, settings, *workspace_, *adaptive_)) {
    return refused;
  }
  const int positionCount = positionsOf(problem);
  // The report, the CSV and the JSON file take the values from the
  // problem's rows, as they do after the fixed stepping.
  std::copy_n(adaptive_->rows.begin(), positionCount, problem.results.begin());
  // Set only after a successful run: the outputs read the adaptive summary only when this flag is
  // true.
  outcome.adaptiveRan = true;
  outcome.adaptive = adaptive_->summary;
  outcome.estimatedError = adaptive_->estimatedError;
  appendToleranceWarning(*adaptive_, positionCount, choice_.tolerance, AdaptivePurpose::values,
                         warnings);
  return std::nullopt;
}

// The fixed stepping's values stay as they are; every position is computed
// again by the adaptive integration at the check's tolerance, and what is
// off becomes a warning.
void ProblemAnalyser::checkFixedStepping(const Problem& problem, IntegrationOutcome& outcome,
                                         AnalysisWarnings& warnings) {
  // The run uses the settings, while the warning below names checkTolerance; this keeps the two
  // from drifting apart.
  static_assert(steppingCheckSettings.tolerance == checkTolerance);
  const AccurateSettings settings = steppingCheckSettings;
  // A refused check does not refuse the problem: the fixed stepping's values stand, and a warning
  // says why they were not checked.
  if (const auto refused = korvan::analyseAccurately(problem, settings, *workspace_, *adaptive_)) {
    appendCheckNotMadeWarning(*refused, warnings);
    return;
  }
  const int positionCount = positionsOf(problem);
  *findings_ = compareWithAccurate(problem.results, adaptive_->rows, adaptive_->estimatedError,
                                   positionCount);
  outcome.adaptiveRan = true;
  outcome.adaptive = adaptive_->summary;
  outcome.checkFindings = findings_->count;
  // A position the check could not assess has no measure (an empty cell).
  for (int i = 0; i < positionCount; ++i) {
    // In this mode the estimate is the difference found between the two integrations, not the
    // adaptive integration's own error estimate as in accurate mode.
    outcome.estimatedError[i] =
        findings_->unassessed[i]
            ? std::numeric_limits<double>::quiet_NaN()
            : largestRelativeDifference(problem.results[i], adaptive_->rows[i]);
  }
  appendToleranceWarning(*adaptive_, positionCount, checkTolerance, AdaptivePurpose::check,
                         warnings);
  appendCheckWarnings(*findings_, warnings);
}

}  // namespace korvan
