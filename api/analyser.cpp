// The reusable Analyser of the public API: korvan's integration modes over
// one ProblemAnalyser, whose workspace it makes once.

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "api/analyser_state.hpp"
#include "korvan/analysis.hpp"

namespace korvan {

static_assert(AnalysisChoice::smallestTolerance == smallestAccurateTolerance);
static_assert(AnalysisChoice::largestTolerance == largestAccurateTolerance);
static_assert(AnalysisChoice::defaultTolerance == defaultAccurateTolerance);
static_assert(AnalysisChoice::checkTolerance == checkTolerance);

namespace {

// The shortest text that reads back to the value, in capitals: "0.5",
// "1E-13", "0.010000000000000002".
std::string shortest(double value) {
  std::array<char, 32> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  std::string text(digits.data(), error == std::errc() ? end : digits.data());
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

Error choiceError(const char* field, std::string message) {
  return Error{ErrorKind::invalidChoice, std::move(message), field, 0};
}

}  // namespace

namespace api {

Result<IntegrationChoice> integrationChoiceOf(const AnalysisChoice& choice) {
  switch (choice.mode) {
    case AnalysisMode::fixedStepping:
      return IntegrationChoice{IntegrationMode::fixedStepping};
    case AnalysisMode::checkedFixedStepping:
      return IntegrationChoice{IntegrationMode::checkedFixedStepping};
    case AnalysisMode::accurate:
      break;
    default:
      return choiceError("mode", "THE MODE " + std::to_string(static_cast<int>(choice.mode)) +
                                     " IS NONE OF THE INTEGRATION MODES");
  }
  const double tolerance = choice.tolerance;
  if (!std::isfinite(tolerance)) {
    return choiceError("tolerance", "THE TOLERANCE IS NOT A FINITE NUMBER");
  }
  if (!(tolerance >= smallestAccurateTolerance && tolerance <= largestAccurateTolerance)) {
    return choiceError("tolerance",
                       "THE TOLERANCE " + shortest(tolerance) + " IS OUTSIDE 1E-12 TO 1E-2");
  }
  return IntegrationChoice{IntegrationMode::accurate, tolerance};
}

}  // namespace api

Result<Analyser> Analyser::create(const AnalysisChoice& choice) {
  const Result<IntegrationChoice> chosen = api::integrationChoiceOf(choice);
  if (!chosen) return chosen.error();
  return Analyser(choice, std::make_unique<State>(State{ProblemAnalyser(*chosen)}));
}

Analyser::Analyser(const AnalysisChoice& choice, std::unique_ptr<State> state)
    : choice_(choice), state_(std::move(state)) {}

Analyser::Analyser(Analyser&& other) noexcept = default;
Analyser& Analyser::operator=(Analyser&& other) noexcept = default;
Analyser::~Analyser() = default;

Result<Results> Analyser::analyse(const PavementProblem& problem) {
  return api::analyseWith(problem, state_->analyser);
}

Result<Results> analyse(const PavementProblem& problem, const AnalysisChoice& choice) {
  Result<Analyser> analyser = Analyser::create(choice);
  if (!analyser) return analyser.error();
  return analyser->analyse(problem);
}

}  // namespace korvan
