#pragma once
// Between the library's LayeredProblem and the analysis's GeneralProblem:
// the checks that name every refused value, and the units converted on the
// way in (the analysis works in US customary units).

#include <cstddef>
#include <optional>
#include <string>

#include "analysis/input/problem_conversion.hpp"
#include "analysis/problem/general_problem.hpp"
#include "korvan/problem.hpp"

namespace korvan::input {

// Fills problem from input in US customary units, every position with its
// layer. Returns the first refusal: the units, the numbers of layers and
// interfaces (then nothing else is filled), the title, loaded areas and
// positions, the layers, the interfaces, the layers taken from depths.
std::optional<InputRefusal> toGeneralProblem(const LayeredProblem& input, GeneralProblem& problem);

// The field path of interface k (0-based), or of its member:
// "interfaces[1]", "interfaces[1].springStiffness".
std::string interfaceField(std::size_t k, const char* member = nullptr);

// The same problem in the given units, every value converted by the
// factors of korvan/units.hpp.
LayeredProblem convertedProblem(const LayeredProblem& problem, Units units);

}  // namespace korvan::input
