#pragma once
// The choice at the foot of a review screen, shared by the three screens.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prep/dialogue.hpp"
#include "prep/working_problem.hpp"

namespace korvan::prep {

// What keeps a group of the working problem from being saved.
using GroupRefusals = std::vector<std::string> (*)(const WorkingProblem&);

// Asks until the answer is an integer from 0 to highest. A 0 while the
// group has refusals shows them and asks again, the screen staying up.
// Returns the entry to change, or 0 when the group may be saved.
std::int32_t askChangeOrSave(Dialogue& dialogue, std::string_view prompt, std::int32_t highest,
                             const WorkingProblem& problem, GroupRefusals groupRefusals);

}  // namespace korvan::prep
