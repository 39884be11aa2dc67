// The layer group: the slip rules of the interface question, the layer
// review screen and its changes, and the values refused at saving.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/prep/prep_session.hpp"

namespace korvan::prep::testing {
namespace {

// The example's layer answers with other answers at the slip questions.
Script layerAnswers(const Script& slip1, const Script& slip2, const Script& slip3) {
  return joined({{"TWO-LAYER CHECK", "500000", "4", ".35"},
                 slip1,
                 {"50000", "12", ".40"},
                 slip2,
                 {"20000", "10", ".45"},
                 slip3,
                 {"15000", "20", ".45", "10000", ".45"}});
}

// The slip column (F5.0) of the lines of layers 1 to 4 in the file.
std::vector<std::string> savedSlips(const PrepSession& prep) {
  const std::vector<std::string> lines = linesOf(prep.fileText("layers.dat"));
  std::vector<std::string> slips;
  for (std::size_t line = 8; line < 12 && line < lines.size(); ++line) {
    slips.push_back(lines[line].substr(28));
  }
  return slips;
}

const std::string slipPrompt = "ENTER LAYER INTERFACE CONDITION ==> ";
const std::string fullSlipRefusal = " FULL SLIP IS NOT ALLOWED AT THIS INTERFACE!";

struct SlipCase {
  Script interface1, interface2, interface3;  // the answers typed at each question
  std::vector<std::string> saved;             // interfaces 1 to 4 as written
  std::size_t questions;                      // slip screens shown
  std::size_t refusals;                       // of full slip at interface 3
};

void PrintTo(const SlipCase& row, std::ostream* out) {
  *out << describe(row.interface1) << " / " << describe(row.interface2) << " / "
       << describe(row.interface3);
}

class SlipRules : public ::testing::TestWithParam<SlipCase> {};

TEST_P(SlipRules, DecideWhatIsAskedAndSaved) {
  const SlipCase& row = GetParam();
  PrepSession prep;
  const Session session = prep.run(joined(
      {{"layers.dat", "1"}, layerAnswers(row.interface1, row.interface2, row.interface3), save}));
  EXPECT_EQ(savedSlips(prep), row.saved);
  EXPECT_EQ(occurrences(session.screen, slipPrompt), row.questions);
  EXPECT_EQ(occurrences(session.screen, fullSlipRefusal), row.refusals);
  // The empty lines come before the first slip screen of each interface
  // only; a question asked again shows the screen alone.
  const std::size_t interfacesAsked =
      !row.interface1.empty() + !row.interface2.empty() + !row.interface3.empty();
  EXPECT_EQ(occurrences(session.screen, "\n\nSLIP CONDITIONS:"), interfacesAsked);
}

const std::vector<std::string> bonded = {"   1.", "   1.", "   1.", "   1."};
const std::vector<std::string> fullSlip = {"   0.", "   0.", "   1.", "   1."};

INSTANTIATE_TEST_SUITE_P(
    Cases, SlipRules,
    ::testing::Values(
        SlipCase{{"1"}, {"1"}, {"1"}, bonded, 3, 0},
        // 0 at interface 1: interfaces 2 and 3 are not asked.
        SlipCase{{"0"}, {}, {}, fullSlip, 1, 0},
        // 0 at interface 2 sets interface 1 to 0 as well.
        SlipCase{{"5"}, {"0"}, {}, fullSlip, 2, 0},
        SlipCase{{"5"}, {"1000"}, {"0", "7"}, {"   5.", "1000.", "   7.", "   1."}, 4, 1},
        // Outside 0 to 1000 and non-numbers are asked again without a message;
        // fractions are rounded as the file writes them (0.5 to 1).
        SlipCase{{"1000.5", "0.5"},
                 {"abc", "-1", "2"},
                 {"3"},
                 {"   1.", "   2.", "   3.", "   1."},
                 6,
                 0},
        // 0.4 is written as 0: full slip, as korvan reads it.
        SlipCase{{"0.4"}, {}, {}, fullSlip, 1, 0}, SlipCase{{"-0.4"}, {}, {}, fullSlip, 1, 0},
        SlipCase{{"2"}, {"0.4"}, {}, fullSlip, 2, 0},
        SlipCase{{"1"}, {"1"}, {"0.4", "1"}, bonded, 4, 1},
        SlipCase{{"999.6"}, {"1"}, {"1"}, {"1000.", "   1.", "   1.", "   1."}, 3, 0}));

const std::string layerScreen =
    "1) TITLE          : TWO-LAYER CHECK                                   \n"
    "\n"
    "\n"
    "   LAYER NUMBER              1           2           3           4           5            \n" +
    std::string(79, '=') +
    "\n"
    "2) MODULUS           500000.00    50000.00    20000.00    15000.00    10000.00 \n"
    "\n"
    "3) THICKNESS              4.00       12.00       10.00       20.00     SEMI-INF\n"
    "\n"
    "4) POISSON                 .35         .40         .45         .45         .45 \n"
    "\n"
    "5) LAY INT. COND.         1.00        1.00        1.00        1.00             \n"
    "\n"
    "ENTER NUMBER TO CHANGE - 0 TO SAVE  ==> ";

TEST(LayerReview, ShowsTheTitleAndTheLayerTable) {
  PrepSession prep;
  const Session session = prep.run(joined({{"layers.dat", "1"}, exampleLayers}));
  EXPECT_NE(session.screen.find(std::string(24, '\n') + layerScreen), std::string::npos)
      << session.screen;
}

// Lines of the saved layer group that differ from the example file
// (index in the file: 5 the title, 8 to 11 layers 1 to 4, 12 layer 5).
using LineChanges = std::vector<std::pair<std::size_t, std::string>>;

struct LayerChangeCase {
  Script slip1;    // the answers of interface 1 at first entry (2 and 3 are answered 1)
  Script changes;  // typed on the review screen before saving
  LineChanges saved;
};

void PrintTo(const LayerChangeCase& row, std::ostream* out) {
  *out << "slip " << describe(row.slip1) << ", changes " << describe(row.changes);
}

class LayerChanges : public ::testing::TestWithParam<LayerChangeCase> {};

TEST_P(LayerChanges, AreSavedAsShown) {
  const LayerChangeCase& row = GetParam();
  const bool fullSlipFirst = row.slip1 == Script{"0"};
  PrepSession prep;
  const Session session =
      prep.run(joined({{"layers.dat", "1"},
                       layerAnswers(row.slip1, fullSlipFirst ? Script{} : Script{"1"},
                                    fullSlipFirst ? Script{} : Script{"1"}),
                       row.changes,
                       save}));
  std::vector<std::string> expected = exampleLines();
  expected.resize(13);
  for (const auto& [line, text] : row.saved) expected[line] = text;
  EXPECT_EQ(linesOf(prep.fileText("layers.dat")), expected);
}

const std::string layer1FullSlip = "  500000.   .35      4.0       0.";
const std::string layer2FullSlip = "   50000.   .40     12.0       0.";

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerChanges,
    ::testing::Values(
        LayerChangeCase{{"1"}, {"1", "NEW TITLE"}, {{5, "NEW TITLE" + std::string(63, ' ')}}},
        LayerChangeCase{{"1"}, {"2", "2", "60000"}, {{9, "   60000.   .40     12.0       1."}}},
        LayerChangeCase{{"1"}, {"4", "3", ".3"}, {{10, "   20000.   .30     10.0       1."}}},
        LayerChangeCase{{"1"}, {"2", "5", "12000"}, {{12, "   12000.   .45"}}},
        // The thickness of layer 5 is asked but never saved.
        LayerChangeCase{{"1"}, {"3", "5", "99"}, {}},
        // Interface 4 is bonded: set to 1 without a question.
        LayerChangeCase{{"1"}, {"5", "4"}, {}},
        LayerChangeCase{{"1"}, {"5", "2", "7"}, {{9, "   50000.   .40     12.0       7."}}},
        // A layer number outside 1 to 5 changes nothing; choices outside
        // 0 to 5 and non-integers are asked again.
        LayerChangeCase{{"1"},
                        {"2", "7", "6", "x", "2.0", "-1", "3", "1", "4.5"},
                        {{8, "  500000.   .35      4.5       1."}}},
        // The title's first 50 characters are shown, all 72 are saved.
        LayerChangeCase{{"1"},
                        {"1", std::string(50, 'A') + std::string(30, 'B')},
                        {{5, std::string(50, 'A') + std::string(22, 'B')}}},
        // While interface 1 has full slip, interfaces 2 and 3 are not asked.
        LayerChangeCase{{"0"}, {"5", "2", "5", "3"}, {{8, layer1FullSlip}, {9, layer2FullSlip}}},
        // Leaving full slip at interface 1 asks interface 2 as well.
        LayerChangeCase{{"0"}, {"5", "1", "1", "3"}, {{9, "   50000.   .40     12.0       3."}}},
        LayerChangeCase{{"0"}, {"5", "1", "1", "0"}, {{8, layer1FullSlip}, {9, layer2FullSlip}}}));

struct LayerRefusalCase {
  std::size_t answer;  // the index of the answer in the example's layer answers
  std::string typed;
  std::string refusal;
  Script correction;  // typed on the review screen after the refusal
};

void PrintTo(const LayerRefusalCase& row, std::ostream* out) {
  *out << "answer " << row.answer << " typed " << row.typed;
}

class LayerRefusals : public ::testing::TestWithParam<LayerRefusalCase> {};

// A value that the file could not carry back as typed keeps the group from
// being saved: the message names the entry and its limit, the screen stays.
TEST_P(LayerRefusals, KeepTheGroupFromBeingSaved) {
  const LayerRefusalCase& row = GetParam();
  Script layers = exampleLayers;
  layers[row.answer] = row.typed;
  PrepSession prep;
  const Session refused = prep.run(joined({{"refused.dat", "1"}, layers, save}));
  EXPECT_NE(refused.screen.find("==> " + row.refusal + "\n"), std::string::npos) << refused.screen;
  EXPECT_EQ(linesOf(prep.fileText("refused.dat")).size(), 3u);
  EXPECT_EQ(occurrences(refused.screen, "ENTER NUMBER TO CHANGE - 0 TO SAVE  ==> "), 2u);
  EXPECT_EQ(occurrences(refused.screen, "1) TITLE"), 1u);

  const Session corrected =
      prep.run(joined({{"corrected.dat", "1"}, layers, save, row.correction, save}));
  std::vector<std::string> expected = exampleLines();
  expected.resize(13);
  EXPECT_EQ(linesOf(prep.fileText("corrected.dat")), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerRefusals,
    ::testing::Values(
        LayerRefusalCase{1,
                         "100000000",
                         " LAYER 1: MODULUS MUST BE FROM 1 TO 99999999 PSI!",
                         {"2", "1", "500000"}},
        // 0.4 psi is written as 0.
        LayerRefusalCase{
            9, "0.4", " LAYER 3: MODULUS MUST BE FROM 1 TO 99999999 PSI!", {"2", "3", "20000"}},
        LayerRefusalCase{
            16, "-10000", " LAYER 5: MODULUS MUST BE FROM 1 TO 99999999 PSI!", {"2", "5", "10000"}},
        LayerRefusalCase{
            7, "1.0", " LAYER 2: POISSON'S RATIO MUST BE FROM -.99 TO .50!", {"4", "2", ".4"}},
        // Above .5 the bulk modulus would be negative; .506 is held as .51.
        LayerRefusalCase{
            3, ".506", " LAYER 1: POISSON'S RATIO MUST BE FROM -.99 TO .50!", {"4", "1", ".35"}},
        LayerRefusalCase{
            17, ".77", " LAYER 5: POISSON'S RATIO MUST BE FROM -.99 TO .50!", {"4", "5", ".45"}},
        // -.996 is written as -1.00, too wide for F4.2.
        LayerRefusalCase{
            15, "-.996", " LAYER 4: POISSON'S RATIO MUST BE FROM -.99 TO .50!", {"4", "4", ".45"}},
        LayerRefusalCase{
            6, "0.04", " LAYER 2: THICKNESS MUST BE FROM .1 TO 999.9 IN.!", {"3", "2", "12"}},
        LayerRefusalCase{
            14, "1000", " LAYER 4: THICKNESS MUST BE FROM .1 TO 999.9 IN.!", {"3", "4", "20"}}));

}  // namespace
}  // namespace korvan::prep::testing
