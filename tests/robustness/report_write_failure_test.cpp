// A file that cannot be written in full. The programs run under a limit on
// the size of the files they write (with SIGXFSZ ignored, a write beyond it
// fails with EFBIG, as on a full disk): a report or data file cut short
// must end the run with status 1 and a message, never a silent success, and
// end it there: nothing after the failed write is asked or analysed. The
// screen comes through a pipe, which the limit does not touch.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/robustness/child_process.hpp"
#include "tests/robustness/data_files.hpp"

namespace korvan::robustness {
namespace {

namespace fs = std::filesystem;

const fs::path examples = fs::path(KORVAN_SOURCE_DIR) / "examples";

// signalIgnored false: SIGXFSZ keeps its default disposition, as under a
// shell's ulimit -f.
ChildResult analyse(const ScratchDirectory& directory, std::optional<rlim_t> limit,
                    bool signalIgnored = true) {
  writeText(directory / "three.dat", repeatedExample(3));
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"three.dat", "three.rpt"};
  run.directory = directory.path();
  run.screenThroughPipe = true;
  run.fileSizeLimit = limit;
  run.fileSizeSignalIgnored = signalIgnored;
  return runChild(run);
}

// Where a limit falls: an absolute size, or a size relative to the end of
// the first section or of the whole report.
enum class Mark { start, firstSection, wholeReport };  // korvan-prep: the whole data file

struct LimitCase {
  const char* name;
  Mark mark;
  long offset;
  int status;
  const char* seen;        // on the screen: how far the run went
  const char* unseen;      // not on the screen: what comes after the failed write
  int failingProblem = 0;  // korvan: the problem whose section did not fit
};

void PrintTo(const LimitCase& row, std::ostream* out) {
  *out << row.name;
}

class ReportCutShort : public ::testing::TestWithParam<LimitCase> {};

// The progress lines of the three problems, and the closing line.
constexpr const char* problem1 = "EXECUTING PROBLEM NO. ===>          1\n";
constexpr const char* problem2 = "EXECUTING PROBLEM NO. ===>          2\n";
constexpr const char* problem3 = "EXECUTING PROBLEM NO. ===>          3\n";
constexpr const char* korvanClosing = "\nKORVAN \n";

TEST_P(ReportCutShort, EndsTheRunWithStatusOneAndAMessage) {
  const LimitCase& row = GetParam();
  std::string whole;
  {
    const ScratchDirectory directory;
    ASSERT_EQ(analyse(directory, std::nullopt).status, 0);
    whole = readText(directory / "three.rpt");
  }
  const std::size_t firstSection = whole.find('\f', 1);
  ASSERT_NE(firstSection, std::string::npos);
  const long mark = row.mark == Mark::start          ? 0
                    : row.mark == Mark::firstSection ? static_cast<long>(firstSection)
                                                     : static_cast<long>(whole.size());
  const auto limit = static_cast<rlim_t>(mark + row.offset);

  const ScratchDirectory directory;
  const ChildResult result = analyse(directory, limit);
  ASSERT_FALSE(result.hung);
  ASSERT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, row.status) << result.errors;
  EXPECT_NE(result.screen.find(row.seen), std::string::npos) << result.screen;
  if (*row.unseen != '\0') {
    EXPECT_EQ(result.screen.find(row.unseen), std::string::npos) << result.screen;
  }
  const std::string report = readText(directory / "three.rpt");
  if (row.status == 0) {
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(report.size(), whole.size());
    return;
  }
  EXPECT_NE(result.errors.find("korvan: cannot write the report file \"three.rpt\""),
            std::string::npos)
      << result.errors;
  EXPECT_LE(report.size(), limit);
  // The report is cut back to its last whole section, and its last line
  // names the failure; the sections before it are what an unlimited run
  // writes (the date lines aside, which hold the minute of the run).
  const std::size_t lastLine = report.rfind('\n', report.size() - 2) + 1;
  EXPECT_EQ(report.substr(report.size() < 2 ? 0 : lastLine),
            " RUN ENDED BY A WRITE FAILURE: THE REPORT FILE COULD NOT BE WRITTEN AT PROBLEM " +
                std::to_string(row.failingProblem) + "\n");
  const std::string written = withoutDates(report.substr(0, lastLine));
  EXPECT_EQ(written, withoutDates(whole).substr(0, written.size()));
  EXPECT_TRUE(withoutDates(whole).substr(written.size()).starts_with("\f"));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ReportCutShort,
    ::testing::Values(
        LimitCase{"within_the_first_section", Mark::start, 1000, 1, problem1, problem2, 1},
        LimitCase{"just_short_of_the_first_section", Mark::firstSection, -1, 1, problem1, problem2,
                  1},
        LimitCase{"within_the_second_section", Mark::firstSection, 500, 1, problem2, problem3, 2},
        LimitCase{"one_byte_short", Mark::wholeReport, -1, 1, problem3, korvanClosing, 3},
        LimitCase{"exactly_enough", Mark::wholeReport, 0, 0, korvanClosing, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Under a shell's ulimit -f the signal of a write beyond the limit would end
// korvan silently; it is ignored, and the failed write ends the run as
// above, with its message.
TEST(ReportCutShortUnderAShellsLimit, EndsWithTheMessageNotTheSignal) {
  const ScratchDirectory directory;
  const ChildResult result = analyse(directory, 1000, false);
  ASSERT_FALSE(result.hung);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("korvan: cannot write the report file \"three.rpt\""),
            std::string::npos)
      << result.errors;
}

// The device that is always full exists, so it is refused as a report name
// like any existing file and never written to; with no keyboard behind the
// question the run ends.
TEST(ReportOnTheFullDevice, IsRefusedAndTheRunEnds) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const ScratchDirectory directory;
  fs::copy_file(examples / "two_layer_check.dat", directory / "input.dat");
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"input.dat", "/dev/full"};
  run.directory = directory.path();
  const ChildResult result = runChild(run);
  ASSERT_FALSE(result.hung);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.screen.find("OUTPUT FILE ALREADY EXISTS!!!  TRY AGAIN!"), std::string::npos);
  EXPECT_NE(result.errors.find("korvan: "), std::string::npos);
}

// korvan-prep saves each group as it is reviewed; a group that cannot be
// written ends the dialogue at once.
class DataFileCutShort : public ::testing::TestWithParam<LimitCase> {};

constexpr const char* countPrompt = "INPUT: NUMBER OF PROBLEMS= ";
constexpr const char* layerReview = "ENTER NUMBER TO CHANGE - 0 TO SAVE  ==> ";
constexpr const char* positionReview = "POSITION  LAYER   X, IN.    Y, IN.    Z, IN.";
constexpr const char* prepClosing = "Stop - Program terminated.";

TEST_P(DataFileCutShort, EndsTheDialogueWithStatusOneAndAMessage) {
  const LimitCase& row = GetParam();
  const std::string example = readText(examples / "two_layer_check.dat");
  const long mark = row.mark == Mark::start ? 0 : static_cast<long>(example.size());
  const ScratchDirectory directory;
  ChildRun run;
  run.program = KORVAN_PREP_BINARY;
  run.directory = directory.path();
  run.keyboard = typed(exampleAnswers, exampleAnswers.size());
  run.screenThroughPipe = true;
  run.fileSizeLimit = static_cast<rlim_t>(mark + row.offset);
  const ChildResult result = runChild(run);
  ASSERT_FALSE(result.hung);
  ASSERT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, row.status) << result.errors;
  EXPECT_NE(result.screen.find(row.seen), std::string::npos) << result.screen;
  if (*row.unseen != '\0') {
    EXPECT_EQ(result.screen.find(row.unseen), std::string::npos) << result.screen;
  }
  const std::string written = readText(directory / "check.dat");
  if (row.status == 0) {
    EXPECT_EQ(written, example);
  } else {
    EXPECT_NE(result.errors.find("korvan-prep: cannot write to the data file"), std::string::npos)
        << result.errors;
    EXPECT_EQ(written, example.substr(0, written.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, DataFileCutShort,
    ::testing::Values(
        // The header is reported before the first group is typed.
        LimitCase{"within_the_header", Mark::start, 30, 1, countPrompt,
                  "INPUT TITLE FOR PROBLEM NO."},
        LimitCase{"within_the_layer_group", Mark::start, 300, 1, layerReview, "DO YOU WANT TO:"},
        LimitCase{"one_byte_short", Mark::wholeReport, -1, 1, positionReview, prepClosing},
        LimitCase{"exactly_enough", Mark::wholeReport, 0, 0, prepClosing, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan::robustness
