/*
 * Lists the loaded areas with numbered entries and lets the user change the count or one area
 * until the group is saved. Each change leads back to a fresh list, so a new count at once alters
 * both the entries shown and the highest choice accepted.
 */
#include "prep/entry_screens.hpp"
#include "prep/problem_writer.hpp"
#include "prep/review_choice.hpp"
#include "prep/review_screens.hpp"
#include "prep/save_checks.hpp"

namespace korvan::prep {

using notation::Layout;

namespace {

void showLoadedAreaScreen(Dialogue& dialogue, const WorkingProblem& problem) {
  static const Layout lead("/");
  static const Layout countLine("1X '1) NUMBER OF LOADED AREAS : ' I2");
  static const Layout areaLines(
      "1X I2 ')' ' LOADED AREA NUMBER' I3 / "
      "5X 'RADIUS OF LOADED AREA (IN) : ' F9.2 / "
      "5X 'VERTICAL LOAD (LB)         : ' F9.0 / "
      "5X 'X-COORDINATE  (IN)         : ' F9.2 / "
      "5X 'Y-COORDINATE  (IN)         : ' F9.2");
  dialogue.write(lead);
  dialogue.write(countLine, {problem.loadedAreaCount});
  for (int area = 0; area < problem.loadedAreaCount; ++area) {
    // Entry 1 is the count, so area 1 is entry 2. With 3 areas the entries run to 4, and choice 4
    // reaches askLoadedArea as area 3.
    dialogue.write(areaLines, {area + 2, area + 1, problem.radius[area], problem.load[area],
                               problem.x[area], problem.y[area]});
  }
}

}  // namespace

void reviewLoadedAreas(Dialogue& dialogue, WorkingProblem& problem, DataFile& file) {
  for (;;) {
    showLoadedAreaScreen(dialogue, problem);
    std::int32_t choice = 0;
    for (;;) {
      choice = askReviewChoice(dialogue, " ENTER NUMBER TO CHANGE - 0 TO SAVE ==> ",
                               problem.loadedAreaCount + 1);
      if (choice != 0) break;
      // When the save is refused, the inner loop asks again below the refusals without repeating
      // the list.
      if (acceptSave(dialogue, loadedAreaGroupRefusals(problem))) {
        writeLoadedAreaGroup(file, problem);
        return;
      }
    }
    // A larger count brings in entries with the values they hold.
    if (choice == 1) {
      askLoadedAreaCount(dialogue, problem);
    } else {
      askLoadedArea(dialogue, problem, choice - 1);
    }
  }
}

}  // namespace korvan::prep
