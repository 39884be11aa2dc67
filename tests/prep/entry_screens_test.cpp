// The entry screens as the screen shows them, byte for byte: the empty lines
// that clear the screen, each heading and prompt, and what is shown again
// when an answer does not read as a number or a choice lies outside a list.

#include <gtest/gtest.h>

#include <string>

#include "tests/prep/prep_session.hpp"

namespace korvan::prep::testing {
namespace {

// Stands for a cleared screen with 24 lines and for the smaller gap of 10 lines above the load and
// position entries.
std::string emptyLines(std::size_t count) {
  return std::string(count, '\n');
}

// Includes its empty lines because this screen is always cleared before it is shown, even after a
// wrong answer.
const std::string modulusScreen =
    emptyLines(24) + "ENTER FOR LAYER NO.:  1\n\n....MODULUS OF ELASTICITY (PSI): ";
// Has no empty lines of its own: the first showing puts 24 before it, and a repeat after a wrong
// answer follows directly.
const std::string slipScreen =
    "SLIP CONDITIONS:  1= COMPLETE ADHESION\n"
    "                  2-1000= PARTIAL SLIP\n"
    "                  0= FULL SLIP [FULL SLIP AT\n"
    "                     INTERFACES 1 AND 2, FULL\n"
    "                     ADHESION AT INTERFACE 3\n"
    "\n"
    "  ENTER LAYER INTERFACE CONDITION ==> ";
// Opens with one empty line of its own, in addition to the 24 that come before its first showing.
const std::string loadSourceScreen =
    "\n"
    "DO YOU WANT TO:\n"
    "    1) ENTER LOAD INFORMATION \n"
    "    OR,\n"
    "    2) USE INFORMATION STORED IN ACDATA\n"
    "           ENTER 1 OR 2 ==> ";
const std::string layerPrompt = "ENTER LAYER NUMBER TO CHANGE        ==> ";
// Has one blank before the arrow, while the prompt of the layer review has two. The cases below
// rely on this: searching for the text with one blank passes over the layer review and stops at
// the loaded-area review.
const std::string reviewPrompt = "ENTER NUMBER TO CHANGE - 0 TO SAVE ==> ";

// Pairs a script with one stretch of the screen. The script may stop in the middle of the
// dialogue, since only the text up to the end of that stretch matters.
struct ScreenCase {
  // Used in failure messages only.
  std::string name;
  Script typed;
  std::string after;  // the screen is checked from the end of its first occurrence
  // The expected text from that point on, compared over its own length, so whatever the program
  // prints later is ignored.
  std::string shown;
};

// Lets GoogleTest show the name of the case instead of the whole script and screen.
void PrintTo(const ScreenCase& row, std::ostream* out) {
  *out << row.name;
}

class EntryScreens : public ::testing::TestWithParam<ScreenCase> {};

// Finds the anchor text and compares what follows it. The exit status is not checked, because a
// script that stops early ends the run for want of input.
TEST_P(EntryScreens, ShowTheirLayoutsExactly) {
  const ScreenCase& row = GetParam();
  PrepSession prep;
  const Session session = prep.run(row.typed);
  const std::size_t at = session.screen.find(row.after);
  // Without the anchor, the position would be npos and the start computed from it below would be
  // meaningless, so the test stops here and prints the screen.
  ASSERT_NE(at, std::string::npos) << session.screen;
  EXPECT_EQ(session.screen.substr(at + row.after.size(), row.shown.size()), row.shown);
}

// What is asked again differs between entries. An unreadable radius repeats only the radius
// prompt, but an unreadable z-coordinate goes back to y, so the positions case answers y twice.
// The layer change returns to the cleared review once the new modulus is in. In both cases of
// review choices there is one entry besides the count, so items 1 and 2 exist and 3 is the first
// number outside the list. The values -1, x and 2.5 are turned down in the same way, with the
// prompt alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryScreens,
    ::testing::Values(
        // A non-number shows the layer screens whole again, empty lines
        // included; the slip screen is shown again without them.
        ScreenCase{
            "layers",
            {"e.dat", "1", "TITLE", "x", "500000", "4", ".35", "abc", "1", "50000"},
            "PROBLEMS= ",
            emptyLines(24) + "INPUT TITLE FOR PROBLEM NO.  1\n==> " + modulusScreen +
                modulusScreen + emptyLines(24) +
                " ENTER  FOR LAYER NO.:  1\n\n..........LAYER THICKNESS (IN.): " + emptyLines(24) +
                "ENTER  FOR LAYER NO.:  1\n\n................POISSON'S RATIO: " + emptyLines(24) +
                slipScreen + slipScreen + emptyLines(24) +
                "ENTER FOR LAYER NO.:  2\n\n....MODULUS OF ELASTICITY (PSI): " + emptyLines(24) +
                " ENTER  FOR LAYER NO.:  2\n"},
        ScreenCase{"full slip refused at interface 3",
                   {"e.dat", "1", "TITLE", "500000", "4", ".35", "1", "50000", "12", ".40", "1",
                    "20000", "10", ".45", "0", "1"},
                   "ENTER  FOR LAYER NO.:  3\n\n................POISSON'S RATIO: ",
                   emptyLines(24) + slipScreen + " FULL SLIP IS NOT ALLOWED AT THIS INTERFACE!\n" +
                       slipScreen + emptyLines(24) + "ENTER FOR LAYER NO.:  4\n"},
        // The layer number to change is asked again until it is an integer.
        ScreenCase{"layer change",
                   joined({exampleFileName, oneProblem, exampleLayers, {"2", "x", "1", "600000"}}),
                   "0 TO SAVE  ==> ",
                   layerPrompt + layerPrompt + modulusScreen + emptyLines(24) +
                       "1) TITLE          : TWO-LAYER CHECK"},
        ScreenCase{"typed loads",
                   joined({exampleFileName,
                           oneProblem,
                           exampleLayers,
                           save,
                           {"x", "1", "y", "1", "9000", "r", "5.35", "0", "0"},
                           save}),
                   "0 TO SAVE  ==> ",
                   emptyLines(24) + loadSourceScreen + loadSourceScreen + emptyLines(24) +
                       "ENTER NUMBER OF LOADED AREAS ==> ENTER NUMBER OF LOADED AREAS ==> " +
                       emptyLines(10) +
                       "** LOAD INFO. **\n\nLOAD NUMBER:  1\n"
                       "ENTER VERTICAL LOAD (LB) ==> ENTER RADIUS OF LOADED AREA (IN) ==> "
                       "ENTER RADIUS OF LOADED AREA (IN) ==> X-COORDINATE (IN)   ==> "
                       "Y-COORDINATE (IN)   ==> \n\n1) NUMBER OF LOADED AREAS :  1\n"},
        ScreenCase{"positions",
                   joined({exampleFileName,
                           oneProblem,
                           exampleLayers,
                           save,
                           typedLoads,
                           exampleLoads,
                           save,
                           {"1", "1", "0", "0", "q", "0", "0"}}),
                   "- 0 TO SAVE ==> ",
                   emptyLines(24) + "ENTER NUMBER OF EVALUATION POSITIONS ==> " + emptyLines(10) +
                       "** EVALUATION POSITIONS **\n\nPOSITION NUMBER:  1\n"
                       "LAYER NUMBER        ==> X-COORDINATE (IN)   ==> Y-COORDINATE (IN)   ==> "
                       "Z-COORDINATE (IN)   ==> Y-COORDINATE (IN)   ==> Z-COORDINATE (IN)   ==> "
                       "\n\n"
                       " 1) NUMBER OF EVALUATION POSITIONS :  1\n"},
        // A choice outside a review list is asked again without the list.
        ScreenCase{"loaded-area choices",
                   joined({exampleFileName,
                           oneProblem,
                           exampleLayers,
                           save,
                           typedLoads,
                           exampleLoads,
                           {"3", "-1", "x"},
                           save}),
                   "- 0 TO SAVE ==> ",
                   reviewPrompt + reviewPrompt + reviewPrompt + emptyLines(24) +
                       "ENTER NUMBER OF EVALUATION POSITIONS ==> "},
        ScreenCase{"position choices",
                   joined({exampleFileName,
                           oneProblem,
                           exampleLayers,
                           save,
                           typedLoads,
                           exampleLoads,
                           save,
                           {"1", "1", "0", "0", "0", "3", "2.5"},
                           save}),
                   " 2)      1       1        .00       .00       .00\n",
                   reviewPrompt + reviewPrompt + reviewPrompt + "Stop - Program terminated.\n"}));

}  // namespace
}  // namespace korvan::prep::testing
