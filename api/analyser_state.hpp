#pragma once
// What an Analyser holds behind the public header: the analysis's own
// ModeAnalyser (the mode and the adaptive integration's workspace), and
// the one path from a PavementProblem to its Results in any mode.

#include <optional>

#include "analysis/modes/integration_mode.hpp"
#include "analysis/modes/mode_analyser.hpp"
#include "korvan/analysis.hpp"
#include "korvan/result.hpp"

namespace korvan {

struct Analyser::State {
  ModeAnalyser analyser;
};

// The library's way to the ModeAnalyser of an Analyser (formatResults
// and writeResultFiles analyse with it): none when the Analyser has been
// moved from.
struct AnalyserAccess {
  static ModeAnalyser* problemAnalyser(Analyser& analyser) {
    return analyser.state_ ? &analyser.state_->analyser : nullptr;
  }
};

namespace api {

// The analysis's choice for the library's; nullopt with the Error when
// korvan's options could not give it.
Result<IntegrationChoice> integrationChoiceOf(const AnalysisChoice& choice);

// The refusal of a call on an Analyser that has been moved from.
Error movedFromError();

// Checks the problem, solves it with the analyser and gives its Results:
// the path of analyse() and of Analyser::analyse().
Result<Results> analyseWith(const PavementProblem& input, ModeAnalyser& analyser);
Result<Results> analyseWith(const LayeredProblem& input, ModeAnalyser& analyser);

}  // namespace api
}  // namespace korvan
