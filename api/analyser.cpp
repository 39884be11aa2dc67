// The reusable Analyser of the public API: korvan's integration modes over
// one ModeAnalyser, whose workspace it makes once.

#include <cmath>
#include <memory>
#include <string>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "api/analyser_state.hpp"
#include "api/written_values.hpp"
#include "common/command_line.hpp"
#include "korvan/analysis.hpp"

namespace korvan {

namespace {

// "1E-12 TO 1E-2", from the limits.
std::string toleranceRange() {
  std::string range = cli::powerOfTenText(smallestAccurateTolerance) + " TO " +
                      cli::powerOfTenText(largestAccurateTolerance);
  // Raises the exponent letter to match the capitals of the messages: 1e-12 becomes 1E-12.
  for (char& c : range) c = c == 'e' ? 'E' : c;
  return range;
}

Error choiceError(const char* field, std::string message) {
  return Error{ErrorKind::invalidChoice, std::move(message), field, 0};
}

}  // namespace

namespace api {

// The tolerance is looked at for the accurate mode alone. The two fixed stepping modes return
// before the checks, so a tolerance out of range is no error with them.
Result<IntegrationChoice> integrationChoiceOf(const AnalysisChoice& choice) {
  // The library's modes are the analysis's own (korvan/integration_modes.hpp).
  switch (choice.mode) {
    case AnalysisMode::fixedStepping:
    case AnalysisMode::checkedFixedStepping:
      return IntegrationChoice{choice.mode};
    case AnalysisMode::accurate:
      break;
    // Reached when an integer outside the enumeration was cast to AnalysisMode; the message gives
    // that integer.
    default:
      return choiceError("mode", "THE MODE " + std::to_string(static_cast<int>(choice.mode)) +
                                     " IS NONE OF THE INTEGRATION MODES");
  }
  const double tolerance = choice.tolerance;
  // Tested before the range so that NaN and the infinities get a message of their own.
  if (!std::isfinite(tolerance)) {
    return choiceError("tolerance", "THE TOLERANCE IS NOT A FINITE NUMBER");
  }
  // Both limits are themselves accepted.
  if (!(tolerance >= smallestAccurateTolerance && tolerance <= largestAccurateTolerance)) {
    return choiceError("tolerance", "THE TOLERANCE " + shortestText(tolerance) + " IS OUTSIDE " +
                                        toleranceRange());
  }
  return IntegrationChoice{IntegrationMode::accurate, tolerance};
}

Error movedFromError() {
  return Error{ErrorKind::invalidChoice,
               "THE ANALYSER HAS BEEN MOVED FROM: IT HOLDS NO MODE NOR WORKSPACE", "", 0};
}

}  // namespace api

// The choice is checked before the State is made, so a refused choice never builds a ModeAnalyser.
// The choice is kept as given beside the IntegrationChoice derived from it.
Result<Analyser> Analyser::create(const AnalysisChoice& choice) {
  const Result<IntegrationChoice> chosen = api::integrationChoiceOf(choice);
  if (!chosen) return chosen.error();
  return Analyser(choice, std::make_unique<State>(State{ModeAnalyser(*chosen)}));
}

Analyser::Analyser(const AnalysisChoice& choice, std::unique_ptr<State> state)
    : choice_(choice), state_(std::move(state)) {}

// The moves and the destructor are defaulted here, where State is a complete type, because
// unique_ptr must see it to delete it. A move leaves the source with a null state_, which both
// analyse() members test before they use it.
Analyser::Analyser(Analyser&& other) noexcept = default;
Analyser& Analyser::operator=(Analyser&& other) noexcept = default;
Analyser::~Analyser() = default;

Result<Results> Analyser::analyse(const PavementProblem& problem) {
  if (!state_) return api::movedFromError();
  return api::analyseWith(problem, state_->analyser);
}

Result<Results> Analyser::analyse(const LayeredProblem& problem) {
  if (!state_) return api::movedFromError();
  return api::analyseWith(problem, state_->analyser);
}

namespace {

// Makes an Analyser for this one problem and drops it afterwards, workspace included. A caller
// with many problems avoids that cost by holding one Analyser.
template <class AnyProblem>
Result<Results> analyseOnce(const AnyProblem& problem, const AnalysisChoice& choice) {
  Result<Analyser> analyser = Analyser::create(choice);
  if (!analyser) return analyser.error();
  return analyser->analyse(problem);
}

}  // namespace

Result<Results> analyse(const PavementProblem& problem, const AnalysisChoice& choice) {
  return analyseOnce(problem, choice);
}

Result<Results> analyse(const LayeredProblem& problem, const AnalysisChoice& choice) {
  return analyseOnce(problem, choice);
}

}  // namespace korvan
