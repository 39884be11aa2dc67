#pragma once
// Data that the layered solution cannot take: the analysis refuses them
// before it starts instead of computing meaningless or non-finite numbers.

#include <optional>
#include <string_view>

#include "analysis/problem.hpp"

namespace korvan {

// The reason why the problem cannot be analysed, or nullopt. Checks the
// layer data (thicknesses of layers 1 to 4 and moduli above 0, Poisson's
// ratios above -1 and at most .5, slip values not negative) and that every
// value the analysis reads is a finite number.
std::optional<std::string_view> findInvalidProblemData(const Problem& problem);

}  // namespace korvan
