#pragma once
// What keeps a group from being saved: a value that its field would write as
// asterisks, or that korvan would read back as invalid data (a thickness or
// modulus of zero or less, a Poisson's ratio above .5 or of -1 or less, a
// radius of zero, a position outside its layer). Each refusal is a message
// naming the entry and its limit; an empty list means the group may be saved.

#include <optional>
#include <string>
#include <vector>

#include "prep/working_problem.hpp"

namespace korvan::prep {

std::vector<std::string> layerGroupRefusals(const WorkingProblem& problem);
std::vector<std::string> loadedAreaGroupRefusals(const WorkingProblem& problem);
std::vector<std::string> positionGroupRefusals(const WorkingProblem& problem);

// The refusal of one evaluation position (index from 0), if any: its layer
// number, its coordinates' fields, and its depth against the saved layers.
std::optional<std::string> positionRefusal(const WorkingProblem& problem, int position);

}  // namespace korvan::prep
