#pragma once
// Numbers in the drops file and the options: read whole and finite, and
// written as the shortest text that reads back to the value.

#include <optional>
#include <string>
#include <string_view>

namespace korvan::backcalc {

// A finite number, the whole text (no blanks, no sign "+", not "nan" or
// "inf"); nullopt otherwise.
std::optional<double> finiteNumber(std::string_view text);

std::string shortestText(double value);

}  // namespace korvan::backcalc
