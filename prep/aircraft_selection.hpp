#pragma once
// Loads and positions from the aircraft data file: the list, the choice,
// the design load and its confirmation, then one loaded area per wheel and
// eight depths under each offset point.

#include <filesystem>

#include "prep/dialogue.hpp"
#include "prep/working_problem.hpp"

namespace korvan::prep {

// Fills the loaded areas and positions of the working problem from the
// chosen aircraft. When the file cannot be read as laid out, shows a message
// naming its line, leaves the problem as it was and returns false: the
// loads are then typed in.
bool loadFromAircraftFile(Dialogue& dialogue, WorkingProblem& problem,
                          const std::filesystem::path& aircraftFile);

}  // namespace korvan::prep
