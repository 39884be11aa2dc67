#pragma once
// Between the library's LayeredProblem and the analysis's GeneralProblem:
// the checks that name every refused value, the units converted on the way
// in (the analysis works in US customary units) and the results on the
// way out.

#include <optional>

#include "analysis/modes/solved_problem.hpp"
#include "analysis/problem/general_problem.hpp"
#include "api/problem_conversion.hpp"
#include "korvan/analysis.hpp"
#include "korvan/problem.hpp"

namespace korvan::api {

// Fills problem from input in US customary units, every position with its
// layer. Returns the first refusal: the units, the numbers of layers and
// interfaces (then nothing else is filled), the title, loaded areas and
// positions, the layers, the interfaces, the layers taken from depths.
std::optional<InputRefusal> toGeneralProblem(const LayeredProblem& input, GeneralProblem& problem);

// The Results of the solved problem in the given units, with the note of a
// general structure.
Results toResults(const GeneralProblem& problem, const SolvedProblem& solved, Units units);

// The Results converted from US customary units to the given ones.
void convertResults(Results& results, Units units);

}  // namespace korvan::api
