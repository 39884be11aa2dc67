#include "analysis/driver/analyse_problem.hpp"

namespace korvan {

// Placeholder until the integration lands: every response is zero.
std::optional<std::string_view> analyseProblem(Problem& problem) {
  for (int i = 0; i < problem.positionCount && i < maxPositions; ++i) {
    problem.results[i] = ResponseRow{};
  }
  return std::nullopt;
}

}  // namespace korvan
