#pragma once
// The choice at the foot of a review screen, shared by the three screens.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prep/dialogue.hpp"

namespace korvan::prep {

// Asks until the answer is an integer from 0 to highest.
std::int32_t askReviewChoice(Dialogue& dialogue, std::string_view prompt, std::int32_t highest);

// Shows the refusals of a save; true when there were none.
bool acceptSave(Dialogue& dialogue, const std::vector<std::string>& refusals);

}  // namespace korvan::prep
