#pragma once
// The entry screens: each asks for one value or one group of values of the
// working problem, for first entry and for changes from the review screens.
// Layer and loaded-area numbers are 1-based, as on the screen. Every value
// is held as the data file will write it (rounded to its field's decimals),
// so that the review screens show what is saved.

#include <filesystem>

#include "prep/dialogue.hpp"
#include "prep/working_problem.hpp"

namespace korvan::prep {

void askTitle(Dialogue& dialogue, WorkingProblem& problem, int problemNumber);
void askModulus(Dialogue& dialogue, WorkingProblem& problem, int layer);
void askThickness(Dialogue& dialogue, WorkingProblem& problem, int layer);
void askPoissonRatio(Dialogue& dialogue, WorkingProblem& problem, int layer);
// The slip value of the interface under the layer, with its rules: none
// asked under layers 4 and 5 (bonded), none under 2 and 3 once full slip is
// chosen, 0 refused under layer 3.
void askSlip(Dialogue& dialogue, WorkingProblem& problem, int layer);
// Typed loads (1), or the aircraft data file (2); the aircraft data file is
// taken only when it exists. The screen is cleared first unless clearScreen
// is false.
LoadSource askLoadSource(Dialogue& dialogue, const std::filesystem::path& aircraftFile,
                         bool clearScreen = true);
void askLoadedAreaCount(Dialogue& dialogue, WorkingProblem& problem);
void askLoadedArea(Dialogue& dialogue, WorkingProblem& problem, int area);
void askPositionCount(Dialogue& dialogue, WorkingProblem& problem);
void askPosition(Dialogue& dialogue, WorkingProblem& problem, int position);

}  // namespace korvan::prep
