#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/driver/integration_rules.hpp"
#include "analysis/problem.hpp"

namespace korvan {

// Solves the problem and fills its results for positions 1 to
// positionCount. The geometry is scaled while it runs and restored before
// it returns. Returns nullopt when the problem was solved, or the reason
// why it cannot be analysed (a fixed text; then no result is meaningful).
// Allocates nothing.
std::optional<std::string_view> analyseProblem(Problem& problem);

// How the integration over m went, for measurements and checks.
struct IntegrationSummary {
  IntegrationScheme scheme = IntegrationScheme::weddle;
  double initialStep = 0.0;          // 0 until the step is chosen
  std::int32_t transformPoints = 0;  // values of m at which the layered system was solved
  double lastTransformParameter = 0.0;
  double lastStep = 0.0;
};

// The same, also telling how the integration went.
std::optional<std::string_view> analyseProblem(Problem& problem, IntegrationSummary& summary);

}  // namespace korvan
