// The file-selection dialogue, driven through a keyboard of piped lines:
// the exact bytes on the screen, and which files end up opened or created.

#include "analysis/program/select_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/program/run_analysis.hpp"
#include "tests/analysis/analysis_test_support.hpp"

namespace korvan {
namespace {

using testing::bannerOnScreen;
using testing::readFile;
using testing::writeFile;

// A data file without problems: the screen after the dialogue shows only
// the closing line.
const std::string noProblems = "     NO. OF PROBLEMS\n     ***************\n           0\n";

// The prompts and failure messages hold no line break and end in a blank, so a dialogue with
// retries stays on one screen line. The expected texts below are therefore plain concatenations of
// these pieces.
constexpr const char* inputPrompt = "ENTER INPUT DATA FILENAME = ";
constexpr const char* outputPrompt = "ENTER OUTPUT DATA FILENAME = ";
constexpr const char* inputFailure = "INPUT FILE DOES NOT EXIST!!!  TRY AGAIN! ";
constexpr const char* outputFailure = "OUTPUT FILE ALREADY EXISTS!!!  TRY AGAIN! ";
constexpr const char* closing = "KORVAN \n";

// One run of the dialogue: what goes in on the command line and keyboard, and what must come out
// on the screen, as exit status and on disk. The keyboard text is finite, so a row whose lines run
// out is also a test of end of input.
struct DialogueCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string keyboard;
  std::string screenAfterBanner;
  int exitStatus;
  std::string createdReport;  // "" when no report may be created
  // The default lets a successful row without refusals omit this field and so demand an empty
  // standard error. For a row with another exit status the field is not compared.
  std::string notes = "";     // standard error of a run that succeeds
};

// Test output names the row, not its bytes.
void PrintTo(const DialogueCase& row, std::ostream* out) {
  *out << row.name;
}

// ScratchDirectory already brings the test base class, so just the parameter interface is added;
// TestWithParam would bring that base in a second time.
class FileSelection : public testing::ScratchDirectory,
                      public ::testing::WithParamInterface<DialogueCase> {};

// No row asks for this name itself. A row types it with an X added, 73 characters, and expects a
// refusal; if names were cut at 72 characters, this file would be opened instead and the row would
// fail.
const std::string name72 = std::string(68, 'n') + ".dat";  // 72 characters
const std::string longName = std::string(120, 'n') + ".dat";
const std::string longReport = std::string(120, 'r') + ".rpt";

// Each row starts from the same six directory entries, runs the whole analysis on a data file
// without problems, then compares screen, report and directory. With no problems to analyse,
// whatever the screen shows between banner and closing line comes from the dialogue.
TEST_P(FileSelection, ShowsExactlyTheDialogue) {
  const DialogueCase& row = GetParam();
  writeFile("problems.dat", noProblems);
  // The blank belongs to the name: dropping leading blanks from typed names would make the
  // dialogue look for lead.dat, which is not there.
  writeFile(" lead.dat", noProblems);
  writeFile(name72, noProblems);
  writeFile(longName, noProblems);
  writeFile("existing.rpt", "kept as it was\n");
  std::filesystem::create_directory("folder");

  std::istringstream keyboard(row.keyboard);
  std::ostringstream screen, errors;
  const int status = runAnalysis(row.arguments, keyboard, screen, errors, testing::FixedClock{});

  EXPECT_EQ(status, row.exitStatus) << errors.str();
  EXPECT_EQ(screen.str(), bannerOnScreen() + row.screenAfterBanner);
  // Both files are offered as the output in some row, so unchanged contents show that a refused
  // output file was not emptied or overwritten on the way.
  EXPECT_EQ(readFile("existing.rpt"), "kept as it was\n");
  EXPECT_EQ(readFile("problems.dat"), noProblems);
  if (!row.createdReport.empty()) {
    EXPECT_TRUE(std::filesystem::is_regular_file(row.createdReport));
    EXPECT_EQ(readFile(row.createdReport), "");  // no problems: an empty report
  }
  // Counts whatever the run left behind: five files and the folder written above, plus the report
  // if the row expects one. With three arguments, for instance, other.rpt makes seven; had the
  // ignored new.rpt been created as well, there would be eight.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++files;
  EXPECT_EQ(files, 6u + (row.createdReport.empty() ? 0u : 1u));
  // Rows that end with status 1 list no notes; the message for ended keyboard input is checked in
  // FileSelectionMessages.
  if (row.exitStatus == 0) {
    EXPECT_EQ(errors.str(), row.notes);
  }
}

// Input prompt followed directly by output prompt: what the screen shows when a typed input name
// is accepted at once.
const std::string both = std::string(inputPrompt) + outputPrompt;

std::string missing(const std::string& name) {
  return "korvan: cannot open the problem data file \"" + name + "\": No such file or directory\n";
}
// Also expected when the output name is a folder or the input file itself, since the system gives
// the same reason for anything already there.
std::string existing(const std::string& name) {
  return "korvan: cannot create the report file \"" + name + "\": File exists\n";
}

// A refused argument puts its failure text first, with no prompt before it. A refused input also
// discards the output argument, so both names are asked for; a refused output keeps the input. In
// DirectoryIsNoInput the folder is refused as an argument (failure), asked for again (prompt),
// typed and refused again (failure), then problems.dat and new.rpt answer the two prompts of both.
// Each refusal adds one line to the notes, in the same order. An empty output name gets the screen
// text for an existing file, while standard error gives the system's own reason.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, FileSelection,
    ::testing::Values(
        DialogueCase{
            "TwoGoodArgumentsNoPrompt", {"problems.dat", "new.rpt"}, "", closing, 0, "new.rpt"},
        DialogueCase{"MissingInputAsksForBoth",
                     {"absent.dat", "new.rpt"},
                     "problems.dat\nnew.rpt\n",
                     std::string(inputFailure) + both + closing,
                     0,
                     "new.rpt",
                     missing("absent.dat")},
        DialogueCase{"ExistingOutputAsksForTheOutputOnly",
                     {"problems.dat", "existing.rpt"},
                     "new.rpt\n",
                     std::string(outputFailure) + outputPrompt + closing,
                     0,
                     "new.rpt",
                     existing("existing.rpt")},
        DialogueCase{"OneArgumentIsIgnored",
                     {"problems.dat"},
                     "problems.dat\nnew.rpt\n",
                     both + closing,
                     0,
                     "new.rpt"},
        DialogueCase{"ThreeArgumentsAreIgnored",
                     {"problems.dat", "new.rpt", "more"},
                     "problems.dat\nother.rpt\n",
                     both + closing,
                     0,
                     "other.rpt"},
        DialogueCase{"LongTypedNamesAreUsedWhole",
                     {},
                     name72 + "X\n" + longName + "\n" + longReport + "\n",
                     std::string(inputPrompt) + inputFailure + both + closing,
                     0,
                     longReport,
                     missing(name72 + "X")},
        DialogueCase{
            "LongArgumentsAreUsedWhole", {longName, longReport}, "", closing, 0, longReport},
        DialogueCase{"InputsOwnNameAsOutputAsksAgain",
                     {},
                     "problems.dat\nproblems.dat\nnew.rpt\n",
                     both + outputFailure + outputPrompt + closing,
                     0,
                     "new.rpt",
                     existing("problems.dat")},
        DialogueCase{"TrailingBlanksAreNotPartOfAName",
                     {},
                     "problems.dat   \nnew.rpt  \n",
                     both + closing,
                     0,
                     "new.rpt"},
        DialogueCase{"LeadingBlanksArePartOfAName",
                     {},
                     "   problems.dat\n lead.dat\n new.rpt\n",
                     std::string(inputPrompt) + inputFailure + both + closing,
                     0,
                     " new.rpt",
                     missing("   problems.dat")},
        DialogueCase{"BlankNamesFailLikeAnyOther",
                     {},
                     "\n    \nproblems.dat\n\n   \nnew.rpt\n",
                     std::string(inputPrompt) + inputFailure + inputPrompt + inputFailure + both +
                         outputFailure + outputPrompt + outputFailure + outputPrompt + closing,
                     0,
                     "new.rpt",
                     missing("") + missing("") +
                         "korvan: cannot create the report file \"\": No such file or directory\n"
                         "korvan: cannot create the report file \"\": No such file or directory\n"},
        DialogueCase{"DirectoryIsNoInput",
                     {"folder", "new.rpt"},
                     "folder\nproblems.dat\nnew.rpt\n",
                     std::string(inputFailure) + inputPrompt + inputFailure + both + closing,
                     0,
                     "new.rpt",
                     "korvan: cannot open the problem data file \"folder\": Is a directory\n"
                     "korvan: cannot open the problem data file \"folder\": Is a directory\n"},
        DialogueCase{"DirectoryIsNoOutput",
                     {"problems.dat", "folder"},
                     "new.rpt\n",
                     std::string(outputFailure) + outputPrompt + closing,
                     0,
                     "new.rpt",
                     existing("folder")},
        DialogueCase{"EndOfInputAtTheInputPrompt", {}, "", inputPrompt, 1, ""},
        DialogueCase{"EndOfInputAfterFailures",
                     {},
                     "absent.dat\n",
                     std::string(inputPrompt) + inputFailure + inputPrompt,
                     1,
                     ""},
        DialogueCase{"EndOfInputAtTheOutputPrompt",
                     {"problems.dat", "existing.rpt"},
                     "",
                     std::string(outputFailure) + outputPrompt,
                     1,
                     ""}),
    [](const ::testing::TestParamInfo<DialogueCase>& info) {
      // This becomes the last part of the test's name, so row names must be unique and made of
      // letters, digits and underscores, without blanks or hyphens.
      return std::string(info.param.name);
    });

class FileSelectionMessages : public testing::ScratchDirectory {};

// With no arguments the single line answers the first prompt and is refused; the next read finds
// the end of input. The refusal must come before the closing message, and the status is 1.
TEST_F(FileSelectionMessages, EndOfKeyboardInputEndsTheRunWithAMessage) {
  std::istringstream keyboard("absent.dat\n");
  std::ostringstream screen, errors;
  EXPECT_EQ(runAnalysis({}, keyboard, screen, errors, testing::FixedClock{}), 1);
  EXPECT_EQ(errors.str(), missing("absent.dat") +
                              "korvan: the keyboard input ended before both file names were "
                              "given; nothing was analysed\n");
}

TEST(FileNames, TrailingBlanksDroppedWhateverTheLength) {
  EXPECT_EQ(fileNameFrom("  a b  "), "  a b");
  // The two y stand at characters 74 and 75. Cutting at 72 before dropping blanks would leave just
  // the 71 x, so this fails if a length limit comes in.
  EXPECT_EQ(fileNameFrom(std::string(71, 'x') + "  yy  "), std::string(71, 'x') + "  yy");
  // A line of blanks gives an empty name, not an error; the dialogue then refuses it when the file
  // cannot be opened or created.
  EXPECT_EQ(fileNameFrom(std::string(80, ' ')), "");
}

}  // namespace
}  // namespace korvan
