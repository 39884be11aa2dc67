#pragma once
// Loads and positions from the aircraft data file: the list, the choice,
// the design load and its confirmation, then one loaded area per wheel and
// eight depths under each offset point.

#include <filesystem>

#include "prep/dialogue.hpp"
#include "prep/working_problem.hpp"

namespace korvan::prep {

enum class AircraftOutcome {
  taken,         // the loaded areas and positions come from the chosen aircraft
  refused,       // the chosen aircraft cannot be used; the problem is as it was
  fileUnusable,  // the file cannot be opened or read as laid out; the problem is as it was
};

// Fills the loaded areas and positions of the working problem from the
// chosen aircraft. A file that cannot be read as laid out, or an aircraft
// that cannot be used, is named in a message.
AircraftOutcome loadFromAircraftFile(Dialogue& dialogue, WorkingProblem& problem,
                                     const std::filesystem::path& aircraftFile);

// The load-source question and what it leads to. Returns typed when the
// loads are to be typed in (chosen so, or the aircraft file missing or
// unusable), aircraftFile when an aircraft filled the loaded areas and
// positions. After a refused aircraft the question is asked again, so that
// a file none of whose aircraft can be used does not hold the user.
LoadSource chooseLoadSource(Dialogue& dialogue, WorkingProblem& problem,
                            const std::filesystem::path& aircraftFile);

}  // namespace korvan::prep
