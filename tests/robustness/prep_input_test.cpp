// korvan-prep on answers and aircraft files that are readable but wrong: a
// material no pavement is made of, values the file cannot hold as typed, a
// negative number of problems, an aircraft file none of whose aircraft can
// be used, and texts a terminal would not show as they are. Each runs the
// program itself on a typed script.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/prep/example_script.hpp"
#include "tests/robustness/child_process.hpp"

namespace korvan::robustness {
namespace {

namespace fs = std::filesystem;

using prep::testing::exampleLayers;
using prep::testing::exampleLoads;
using prep::testing::examplePositions;
using prep::testing::joined;
using prep::testing::save;
using prep::testing::Script;
using prep::testing::typedLoads;
const Script aircraftLoads = {"2"};

std::string exampleDataFile() {
  return readText(fs::path(KORVAN_SOURCE_DIR) / "examples" / "two_layer_check.dat");
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

struct Prep {
  ChildResult result;
  std::string dataFile;  // check.dat as written
};

Prep runPrep(const Script& script, const std::optional<std::string>& aircraftFile = {}) {
  const ScratchDirectory directory;
  if (aircraftFile) writeText(directory / "ACDATA", *aircraftFile);
  ChildRun run;
  run.program = KORVAN_PREP_BINARY;
  run.directory = directory.path();
  run.keyboard = typed(script, script.size());
  Prep prep{runChild(run), readText(directory / "check.dat")};
  EXPECT_FALSE(prep.result.hung);
  EXPECT_EQ(prep.result.signal, 0);
  return prep;
}

// The layer group as typed, with one answer replaced, and the review
// screen's answers after it.
Script layerScript(std::size_t answer, const std::string& typedAnswer, const Script& review) {
  Script layers = exampleLayers;
  layers[answer] = typedAnswer;
  return joined({{"check.dat", "1"}, layers, review, save});
}

// A Poisson's ratio above .5 is refused when the layers are saved; .5 is saved.
TEST(PrepPoissonRatio, AboveOneHalfIsRefusedAtSaving) {
  const Prep prep = runPrep(layerScript(3, ".51", {"0", "4", "1", ".5"}));
  EXPECT_EQ(
      occurrences(prep.result.screen, "==>  LAYER 1: POISSON'S RATIO MUST BE FROM -.99 TO .50!\n"),
      1u)
      << prep.result.screen;
  const std::vector<std::string> lines = linesOf(prep.dataFile);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[8], "  500000.   .50      4.0       1.");
}

// A typed value is held as the file writes it: the review screen, the
// checks and the file agree.
struct HeldValueCase {
  std::size_t answer;  // in the example's layer answers
  const char* typed;
  const char* cell;   // the value's cell in the layer table, F11.2 and a blank
  const char* saved;  // the line of layer 1 in the file
};

void PrintTo(const HeldValueCase& row, std::ostream* out) {
  *out << "answer " << row.answer << " typed " << row.typed;
}

class HeldAsWritten : public ::testing::TestWithParam<HeldValueCase> {};

TEST_P(HeldAsWritten, TheLayerScreenShowsWhatIsSaved) {
  const HeldValueCase& row = GetParam();
  const Prep prep = runPrep(layerScript(row.answer, row.typed, {}));
  EXPECT_NE(prep.result.screen.find(row.cell), std::string::npos) << prep.result.screen;
  const std::vector<std::string> lines = linesOf(prep.dataFile);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[8], row.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Values, HeldAsWritten,
    ::testing::Values(HeldValueCase{2, "0.05", "3) THICKNESS               .10 ",
                                    "  500000.   .35       .1       1."},
                      HeldValueCase{2, "4.05", "3) THICKNESS              4.10 ",
                                    "  500000.   .35      4.1       1."},
                      HeldValueCase{1, "500000.6", "2) MODULUS           500001.00 ",
                                    "  500001.   .35      4.0       1."},
                      HeldValueCase{1, "499999.5", "2) MODULUS           500000.00 ",
                                    "  500000.   .35      4.0       1."}));

// The depth check works from the held thickness, so its message agrees with
// the screen: 4.05 in. is 4.10 on the screen and in the refusal.
TEST(PrepHeldAsWritten, ThePositionCheckQuotesTheThicknessShown) {
  Script layers = exampleLayers;
  layers[2] = "4.05";
  const Prep prep = runPrep(joined({{"check.dat", "1"},
                                    layers,
                                    save,
                                    typedLoads,
                                    exampleLoads,
                                    save,
                                    {"1", "2", "0", "0", "4", "2", "0", "0", "4.1"},
                                    save}));
  EXPECT_EQ(prep.result.status, 0) << prep.result.errors;
  EXPECT_NE(prep.result.screen.find("3) THICKNESS              4.10 "), std::string::npos);
  EXPECT_EQ(occurrences(prep.result.screen,
                        "==>  POSITION 1: DEPTH MUST BE FROM 4.10 TO 16.10 IN. IN LAYER 2!\n"),
            1u)
      << prep.result.screen;
  EXPECT_EQ(linesOf(prep.dataFile).back(), "    2      .00     .00    4.10");
}

// An aircraft file whose every aircraft is refused must not hold the user
// at the aircraft prompt: after the refusal the load source is asked again,
// and the loads can be typed in.
struct RefusedAircraftCase {
  const char* name;
  std::string aircraft;  // the file's one aircraft, six lines
  const char* refusal;
};

void PrintTo(const RefusedAircraftCase& row, std::ostream* out) {
  *out << row.name;
}

class EveryAircraftRefused : public ::testing::TestWithParam<RefusedAircraftCase> {};

TEST_P(EveryAircraftRefused, LeavesTheWayToTypedLoads) {
  const RefusedAircraftCase& row = GetParam();
  const Prep prep = runPrep(joined({{"check.dat", "1"},
                                    exampleLayers,
                                    save,
                                    aircraftLoads,
                                    {"1", "", ""},
                                    typedLoads,
                                    exampleLoads,
                                    save,
                                    examplePositions,
                                    save}),
                            " 1\n" + row.aircraft);
  EXPECT_EQ(prep.result.status, 0) << prep.result.errors;
  EXPECT_NE(prep.result.screen.find(std::string("==>  ") + row.refusal + "\n\nDO YOU WANT TO:\n"),
            std::string::npos)
      << prep.result.screen;
  EXPECT_EQ(prep.dataFile, exampleDataFile());
}

INSTANTIATE_TEST_SUITE_P(
    Files, EveryAircraftRefused,
    ::testing::Values(
        RefusedAircraftCase{"load_divisor_of_zero",
                            "'NO DIVISOR' 100.0 0.0 1.0 0.0 0.0 5.0 1 1\n0 0\n0 0\n0\n0\n0\n",
                            "THE LOAD DIVISOR OF AIRCRAFT 1 GIVES NO WHEEL LOAD!"},
        RefusedAircraftCase{"more_than_twenty_wheels",
                            "'MANY WHEELS' 100.0 0.0 1.0 21.0 0.0 5.0 21 1\n0 0\n0 0\n0\n0\n0\n",
                            "AIRCRAFT 1 HAS 21 WHEELS; A PROBLEM HOLDS 0 TO 20 LOADED AREAS!"}),
    [](const auto& info) { return std::string(info.param.name); });

// A negative number of problems is refused and asked again: korvan would
// refuse the file.
TEST(PrepProblemCount, NegativeIsAskedAgain) {
  const Prep prep = runPrep({"check.dat", "-1", " -5", "0"});
  EXPECT_EQ(prep.result.status, 0);
  EXPECT_EQ(
      occurrences(prep.result.screen,
                  "INPUT: NUMBER OF PROBLEMS=  THE NUMBER OF PROBLEMS MUST BE FROM 0 TO 999!\n"),
      2u)
      << prep.result.screen;
  EXPECT_EQ(prep.dataFile, "     NO. OF PROBLEMS\n     ***************\n           0\n");
}

const std::string twinWheels =
    "'TWIN WHEEL TEST' 100.0 0.0 0.95 2.0 0.0 6.0 2 2\n"
    "0.0 0.0 30.0 0.0\n"
    "0.0 0.0 15.0 0.0\n"
    "0\n0\n0\n";

// A byte-order mark before the count, as some editors write it, is passed over.
TEST(PrepAircraftFile, StartingWithAByteOrderMarkIsRead) {
  const Prep prep = runPrep(
      joined({{"check.dat", "1"}, exampleLayers, save, aircraftLoads, {"1", "", ""}, save, save}),
      "\xef\xbb\xbf 1\n" + twinWheels);
  EXPECT_EQ(prep.result.status, 0) << prep.result.errors;
  EXPECT_NE(prep.result.screen.find("THERE ARE CURRENTLY  1 AIRCRAFT IN \"ACDATA\""),
            std::string::npos)
      << prep.result.screen;
  const std::vector<std::string> lines = linesOf(prep.dataFile);
  ASSERT_GE(lines.size(), 16u);
  EXPECT_EQ(lines[15], "           2");
}

// A text quoted in a message about the aircraft file shows every byte.
struct AircraftTextCase {
  const char* name;
  std::string file;
  const char* message;
};

void PrintTo(const AircraftTextCase& row, std::ostream* out) {
  *out << row.name;
}

class AircraftFileText : public ::testing::TestWithParam<AircraftTextCase> {};

TEST_P(AircraftFileText, IsQuotedVisibly) {
  const AircraftTextCase& row = GetParam();
  const Prep prep = runPrep(joined({{"check.dat", "1"},
                                    exampleLayers,
                                    save,
                                    aircraftLoads,
                                    exampleLoads,
                                    save,
                                    examplePositions,
                                    save}),
                            row.file);
  EXPECT_EQ(prep.result.status, 0) << prep.result.errors;
  EXPECT_NE(prep.result.screen.find(std::string("==>  ") + row.message + "!!!  MUST ENTER INFO!\n"),
            std::string::npos)
      << prep.result.screen;
  EXPECT_EQ(prep.dataFile, exampleDataFile());
}

INSTANTIATE_TEST_SUITE_P(
    Files, AircraftFileText,
    ::testing::Values(
        // A byte-order mark anywhere but at the start is no number.
        AircraftTextCase{"mark_after_a_blank",
                         " \xef\xbb\xbf"
                         "1\n" +
                             twinWheels,
                         "ACDATA, LINE 1: THE NUMBER OF AIRCRAFT CANNOT BE READ FROM "
                         "'\\xef\\xbb\\xbf1'"},
        AircraftTextCase{"carriage_return", " 1\r\r\n" + twinWheels,
                         "ACDATA, LINE 1: THE NUMBER OF AIRCRAFT CANNOT BE READ FROM '1\\r'"},
        AircraftTextCase{"escape_in_a_load",
                         " 1\n'TWIN WHEEL TEST' 1\x1b"
                         "00.0 0.0 0.95 2.0 0.0 6.0 2 2\n"
                         "0.0 0.0 30.0 0.0\n0.0 0.0 15.0 0.0\n0\n0\n0\n",
                         "ACDATA, LINE 2: THE DESIGN LOAD OF AIRCRAFT 1 CANNOT BE READ FROM "
                         "'1\\x1b00.0'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan::robustness
