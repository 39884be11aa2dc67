#pragma once

#include <optional>
#include <string_view>

#include "analysis/problem.hpp"

namespace korvan {

// Solves the problem and fills its results for positions 1 to
// positionCount. The geometry is scaled while it runs and restored before
// it returns. Returns nullopt when the problem was solved, or the reason
// why it cannot be analysed (a fixed text; then no result is meaningful).
// Allocates nothing.
std::optional<std::string_view> analyseProblem(Problem& problem);

}  // namespace korvan
