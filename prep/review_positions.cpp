/*
 * Lists the evaluation positions in one or two columns and lets the user change the count or one
 * position until the group is saved. The layout is chosen anew at each redraw, since the count may
 * have changed. Both layouts number the entries alike, with the count as entry 1 and position n as
 * entry n + 1, and reviewPositions relies on this when it turns a choice into a position.
 */
#include "prep/entry_screens.hpp"
#include "prep/problem_writer.hpp"
#include "prep/review_choice.hpp"
#include "prep/review_screens.hpp"
#include "prep/save_checks.hpp"

namespace korvan::prep {

using notation::Layout;

namespace {

// Up to this many positions the list has one column; beyond it two, the
// left one holding 15 rows (more when the right one would overflow).
constexpr int oneColumnLimit = 22;
constexpr int leftColumnRows = 15;

void showOneColumn(Dialogue& dialogue, const WorkingProblem& problem) {
  static const Layout heading(
      "1X ' 1) NUMBER OF EVALUATION POSITIONS : ' I2 / "
      "4X 'POSITION  LAYER   X, IN.    Y, IN.    Z, IN.'");
  static const Layout row("1X I2 ')' 4X I3 6X I2 3X F8.2 2X F8.2 2X F8.2");
  dialogue.write(heading, {problem.positionCount});
  for (int i = 0; i < problem.positionCount; ++i) {
    dialogue.write(row, {i + 2, i + 1, problem.positionLayer[i], problem.positionX[i],
                         problem.positionY[i], problem.positionZ[i]});
  }
}

// Rows with a partner on the right come first, then the rest of the left column alone. With 23
// positions, rows 1 to 8 pair positions 1 to 8 with 16 to 23, and rows 9 to 15 stand alone.
void showTwoColumns(Dialogue& dialogue, const WorkingProblem& problem) {
  static const Layout heading(
      "1X ' 1) NUMBER OF EVALUATION POSITIONS : ' I2 / "
      "5X 'POS LAYER X, IN. Y, IN. Z, IN.' 6X 'POS LAYER X, IN. Y, IN. Z, IN.'");
  static const Layout pairRow(
      "1X I2 ')' 1X I3 2X I2 3X 3(F6.1 1X) 1X I2 ')' 1X I3 2X I2 3X 3(F6.1 1X)");
  static const Layout singleRow("1X I2 ')' 1X I3 2X I2 3X F6.1 1X F6.1 1X F6.1");
  const int count = problem.positionCount;
  dialogue.write(heading, {count});
  for (int r = 1; r <= count - leftColumnRows; ++r) {
    const int left = r - 1;
    // Index of position r + 15: row 1 shows position 16, held at index 15, as entry 17.
    const int right = r + leftColumnRows - 1;
    dialogue.write(pairRow, {r + 1, r, problem.positionLayer[left], problem.positionX[left],
                             problem.positionY[left], problem.positionZ[left], r + 16, r + 15,
                             problem.positionLayer[right], problem.positionX[right],
                             problem.positionY[right], problem.positionZ[right]});
  }
  // At 30 positions the left column is fully paired, so this loop starts at 16 and does not run.
  for (int r = count - leftColumnRows + 1; r <= leftColumnRows; ++r) {
    const int i = r - 1;
    dialogue.write(singleRow, {r + 1, r, problem.positionLayer[i], problem.positionX[i],
                               problem.positionY[i], problem.positionZ[i]});
  }
}

void showPositionScreen(Dialogue& dialogue, const WorkingProblem& problem) {
  static const Layout lead("/");
  dialogue.write(lead);
  if (problem.positionCount <= oneColumnLimit) {
    showOneColumn(dialogue, problem);
  } else {
    showTwoColumns(dialogue, problem);
  }
}

}  // namespace

void reviewPositions(Dialogue& dialogue, WorkingProblem& problem, DataFile& file) {
  for (;;) {
    showPositionScreen(dialogue, problem);
    // From here on the problem counts as typed, wherever its loads came from. This is set before
    // any change or save check, and enterProblem has finished testing the source by then; the next
    // problem chooses its source afresh.
    problem.loadSource = LoadSource::typed;
    std::int32_t choice = 0;
    for (;;) {
      choice = askReviewChoice(dialogue, " ENTER NUMBER TO CHANGE - 0 TO SAVE ==> ",
                               problem.positionCount + 1);
      if (choice != 0) break;
      if (acceptSave(dialogue, positionGroupRefusals(problem))) {
        writePositionGroup(file, problem);
        return;
      }
    }
    if (choice == 1) {
      askPositionCount(dialogue, problem);
    } else {
      // Undoes the shift by one in the list: choice 2 is position 1.
      askPosition(dialogue, problem, choice - 1);
    }
  }
}

}  // namespace korvan::prep
