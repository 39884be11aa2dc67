#pragma once
// Between the library's PavementProblem and the analysis's own Problem: the
// checks that make every refusal name its value, the layer taken from a
// depth, and the way back for a problem read from a data file.

#include <optional>
#include <string>

#include "analysis/problem/problem.hpp"
#include "korvan/problem.hpp"

namespace korvan::api {

struct InputRefusal {
  std::string field;    // "layers[1].modulus"
  std::string message;  // in the words of korvan's refusals
};

// Fills problem from input and derives the pressures, as the data file's
// reader does. Returns the first refusal found, in the order in which
// korvan meets them (the counts and loaded areas, the positions, the
// layers, the interfaces), or nullopt. What fits into problem is filled
// even then: its title always.
std::optional<InputRefusal> toProblem(const PavementProblem& input, Problem& problem);

// The problem as a data file held it: every position names its layer,
// every loaded area has a load. Entries beyond the counts are not taken.
PavementProblem toPavementProblem(const Problem& problem);

}  // namespace korvan::api
