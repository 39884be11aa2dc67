#pragma once
// The review screens: each shows a whole group with numbered entries, lets
// the user change any entry through its entry screen, and on choice 0 saves
// the group to the data file, unless a value could not be read back as
// entered (then the refusals are shown and the choice is asked again).

#include "prep/data_file.hpp"
#include "prep/dialogue.hpp"
#include "prep/working_problem.hpp"

namespace korvan::prep {

void reviewLayers(Dialogue& dialogue, WorkingProblem& problem, int problemNumber, DataFile& file);
void reviewLoadedAreas(Dialogue& dialogue, WorkingProblem& problem, DataFile& file);
void reviewPositions(Dialogue& dialogue, WorkingProblem& problem, DataFile& file);

}  // namespace korvan::prep
