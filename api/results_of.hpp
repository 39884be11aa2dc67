#pragma once
// The library's Results of a solved problem: the same values, from the
// same function, as korvan's CSV and JSON rows.

#include "analysis/modes/solved_problem.hpp"
#include "analysis/problem/problem.hpp"
#include "analysis/results/problem_results.hpp"
#include "korvan/analysis.hpp"

namespace korvan::api {

// problem must have been analysed (solved.analysed()).
Results toResults(const Problem& problem, const SolvedProblem& solved);
// The same from the outputs' view of it.
Results toResults(const ProblemResults& view, const SolvedProblem& solved);

// The Results of a solved general problem in the given units, with the
// note of a general structure.
Results toResults(const GeneralProblem& problem, const SolvedProblem& solved, Units units);

// The Results converted from US customary units to the given ones.
void convertResults(Results& results, Units units);

}  // namespace korvan::api
