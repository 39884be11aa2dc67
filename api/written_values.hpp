#pragma once
// What writing a problem to a data file would change: each value is
// written to the decimals of its field, and a value that its field cannot
// hold closely would read back as another problem.

#include <optional>
#include <string>

#include "analysis/problem/problem.hpp"
#include "korvan/problem.hpp"
#include "korvan/result.hpp"
#include "prep/working_problem.hpp"

namespace korvan::api {

// The shortest text that reads back to the value, in capitals: "0.5",
// "1E-13", "0.010000000000000002".
std::string shortestText(double value);

// The first value of the problem (number `number` of the file) whose
// written form moves it by more than a thousandth of itself (and more than
// a hundredth of its field's last digit, so that a coordinate of 1e-16 is
// written as 0), or turns a partial slip value into the condition of
// another interface, as Error of kind valueNotWritable naming the field
// and the value; nullopt when the file holds every value as given.
// problem is input as the analysis takes it (the loads derived from the
// pressures), working as korvan-prep holds it.
std::optional<Error> valueMovedByWriting(const PavementProblem& input, const Problem& problem,
                                         const prep::WorkingProblem& working, int number);

}  // namespace korvan::api
