#pragma once
// The analysis of one problem in the run's integration mode: the fixed
// stepping and its check against the adaptive integration (the default),
// the fixed stepping alone (--no-check), or the adaptive integration alone
// (--accurate).

#include <memory>
#include <optional>
#include <string_view>

#include "analysis/modes/integration_mode.hpp"
#include "analysis/problem/analysis_warnings.hpp"
#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/problem.hpp"
#include "analysis/stepping/fixed_stepping.hpp"

namespace korvan {

struct CheckFindings;

// Holds what the analysis of a problem needs besides the problem: the
// mode and, when the mode uses the adaptive integration, its workspace
// (some megabytes), allocated once when the analyser is made and reused
// for every problem. One analyser serves one problem at a time: a run that
// analyses several problems at once gives each worker its own.
class ModeAnalyser {
 public:
  explicit ModeAnalyser(const IntegrationChoice& choice);
  ~ModeAnalyser();
  ModeAnalyser(ModeAnalyser&&) noexcept;
  ModeAnalyser& operator=(ModeAnalyser&&) noexcept;

  const IntegrationChoice& choice() const { return choice_; }

  // The warnings that the problem's data give before it is solved, for
  // this mode: the adaptive integration does not share the fixed
  // stepping's trouble with loads much wider than the top layer is thick.
  // Lengths are stated in the units given.
  void collectDataWarnings(const Problem& problem, AnalysisWarnings& warnings,
                           Units statedIn = Units::us) const;

  // Solves the problem and fills rows with its results for its positions
  // (in accurate mode the adaptive integration's values). Returns nullopt
  // when it was solved, or the reason why it cannot be analysed (empty
  // when the analysis gave no reason). fixed tells how the fixed stepping
  // went (untouched in accurate mode), outcome what the adaptive
  // integration gave; the findings of the check and a tolerance that was
  // not reached are appended to warnings. Nothing is allocated while the
  // problem is solved. The check's findings state values in statedIn.
  std::optional<std::string_view> analyse(const Problem& problem, ProblemRows& rows,
                                          SteppingSummary& fixed, ModeOutcome& outcome,
                                          AnalysisWarnings& warnings, Units statedIn = Units::us);

  // Solves a general structure by the adaptive integration, whatever the
  // mode (generalStructureChoice), and fills rows and outcome as analyse()
  // does in accurate mode. An analyser of the fixed stepping alone makes
  // its workspace for the first such structure; the normalised copy of the
  // structure and the workspace's storage for its layers are allocated
  // before it is solved, nothing while it is.
  std::optional<std::string_view> analyseGeneral(const GeneralProblem& problem, ProblemRows& rows,
                                                 ModeOutcome& outcome, AnalysisWarnings& warnings);

 private:
  std::optional<std::string_view> analyseInAccurateMode(const Problem& problem, ProblemRows& rows,
                                                        ModeOutcome& outcome,
                                                        AnalysisWarnings& warnings, Units statedIn);
  // The adaptive integration's results, just computed, as the values of
  // an accurate-mode analysis at outcome.choice's tolerance.
  void takeAccurateResults(int positionCount, ProblemRows& rows, ModeOutcome& outcome,
                           AnalysisWarnings& warnings, Units statedIn) const;
  void checkFixedStepping(const Problem& problem, const ProblemRows& rows, ModeOutcome& outcome,
                          AnalysisWarnings& warnings, Units statedIn);

  IntegrationChoice choice_;
  std::unique_ptr<AdaptiveWorkspace> workspace_;
  std::unique_ptr<AdaptiveResults> adaptive_;
  std::unique_ptr<CheckFindings> findings_;
};

}  // namespace korvan
