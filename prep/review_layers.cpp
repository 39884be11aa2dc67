/*
 * Shows the title and the five layers as a table, and changes or saves them. The outer loop of
 * reviewLayers redraws the table after each change, while the inner loop asks for a choice and
 * handles saving. Choice 1 goes straight to the title screen; choices 2 to 5 pick a table row and
 * need a layer number as well. The only way out, short of an exception, is a save without
 * refusals, which writes the layer group.
 */
#include <array>
#include <optional>
#include <string>

#include "prep/entry_screens.hpp"
#include "prep/problem_writer.hpp"
#include "prep/review_choice.hpp"
#include "prep/review_screens.hpp"
#include "prep/save_checks.hpp"

namespace korvan::prep {

using notation::Layout;

namespace {

constexpr int tableRows = 4;
// Each cell must be this wide to keep the columns straight: valueCell gives 11 characters and a
// blank, and the SEMI-INF text is padded to 12 by hand.
constexpr std::size_t cellWidth = 12;
using Cell = std::string;
using CellTable = std::array<std::array<Cell, layerCount>, tableRows>;

Cell valueCell(float value) {
  return notation::formatFixed(value, 11, 2) + " ";
}

// Rows follow the numbering on the screen: row 0 is choice 2, row 3 is choice 5. The last layer
// has no thickness and no interface under it, so it gets a text and a blank cell there.
CellTable buildCells(const WorkingProblem& problem) {
  CellTable cells;
  for (int layer = 0; layer < layerCount; ++layer) {
    const bool last = layer == layerCount - 1;
    cells[0][layer] = valueCell(problem.modulus[layer]);
    cells[1][layer] = last ? Cell("    SEMI-INF") : valueCell(problem.thickness[layer]);
    cells[2][layer] = valueCell(problem.poissonRatio[layer]);
    cells[3][layer] = last ? Cell(cellWidth, ' ') : valueCell(problem.slip[layer]);
  }
  return cells;
}

void showLayerScreen(Dialogue& dialogue, const WorkingProblem& problem) {
  static const Layout titleLine("1X '1) TITLE          : ' A50 / /");
  static const Layout rowStart30("A30 \\");
  static const Layout rowStart20("A20 \\");
  static const Layout cellLayout("A12 \\");
  static const Layout headerEnd("1X / 80('=')");
  static const Layout rowEnd("/");
  static constexpr std::array<const char*, tableRows> rowHeadings = {
      " 2) MODULUS         ", " 3) THICKNESS       ", " 4) POISSON         ",
      " 5) LAY INT. COND.  "};

  const CellTable cells = buildCells(problem);
  dialogue.emptyLines(24);
  dialogue.write(titleLine, {viewOf(problem.title)});
  dialogue.write(rowStart30, {"    LAYER NUMBER              "});
  for (int layer = 1; layer <= layerCount; ++layer) {
    // The heading is 30 wide and the row headings 20, so the digit for layer 1 lands in column 31,
    // above the last digit of a value that fills columns 21 to 31.
    const Cell number = notation::formatInteger(layer, 1) + std::string(cellWidth - 1, ' ');
    dialogue.write(cellLayout, {number});
  }
  dialogue.write(headerEnd);
  for (int row = 0; row < tableRows; ++row) {
    dialogue.write(rowStart20, {rowHeadings[row]});
    for (const Cell& cell : cells[row]) dialogue.write(cellLayout, {cell});
    dialogue.write(rowEnd);
  }
}

}  // namespace

void reviewLayers(Dialogue& dialogue, WorkingProblem& problem, int problemNumber, DataFile& file) {
  for (;;) {
    showLayerScreen(dialogue, problem);
    std::int32_t choice = 0;
    // After a refused save only the choice is asked again. Redrawing would write 24 empty lines
    // and push the refusals off the screen.
    for (;;) {
      choice = askReviewChoice(dialogue, " ENTER NUMBER TO CHANGE - 0 TO SAVE  ==> ", 5);
      if (choice != 0) break;
      if (acceptSave(dialogue, layerGroupRefusals(problem))) {
        writeLayerGroup(file, problem);
        return;
      }
    }
    if (choice == 1) {
      askTitle(dialogue, problem, problemNumber);
      continue;
    }
    std::optional<std::int32_t> layer;
    while (!layer) {
      dialogue.prompt(" ENTER LAYER NUMBER TO CHANGE        ==> ");
      layer = dialogue.readInteger("the number of the layer to change");
    }
    // A number that is no layer drops the choice and redraws the table, whereas an unreadable one
    // is asked again above.
    if (*layer < 1 || *layer > layerCount) continue;
    switch (choice) {
      case 2:
        askModulus(dialogue, problem, *layer);
        break;
      case 3:
        askThickness(dialogue, problem, *layer);
        break;
      case 4:
        askPoissonRatio(dialogue, problem, *layer);
        break;
      default: {
        // Leaving full slip at interface 1 would leave interface 2 at 0, and
        // the file would then still select full slip: interface 2 is asked too.
        const bool wasFullSlip = problem.slip[0] == 0.0f;
        askSlip(dialogue, problem, *layer);
        // wasFullSlip is read before askSlip can replace the value. If interface 1 goes from 0 to
        // 500 while interface 2 holds 0, interface 2 is asked; if it goes from 300 to 500, it is
        // not.
        if (*layer == 1 && wasFullSlip && problem.slip[0] != 0.0f && problem.slip[1] == 0.0f) {
          askSlip(dialogue, problem, 2);
        }
        break;
      }
    }
  }
}

}  // namespace korvan::prep
