// The screen or the standard descriptors taken away. korvan's report is the
// product and the screen only its echo: a screen closed under it (a pipe to
// `head`) leaves the report complete and the status that of the report.
// korvan-prep without a screen ends its dialogue as at the end of input.
// Standard descriptors closed at start never take text into a file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/robustness/child_process.hpp"
#include "tests/robustness/data_files.hpp"

namespace korvan::robustness {
namespace {

constexpr int manyProblems = 40;  // far more on the screen than a pipe holds

TEST(KorvanScreenClosed, TheReportIsCompletedWithoutItsEcho) {
  const ScratchDirectory directory;
  writeText(directory / "many.dat", repeatedExample(manyProblems));
  std::string whole;
  {
    ChildRun run;
    run.program = KORVAN_BINARY;
    run.arguments = {"many.dat", "whole.rpt"};
    run.directory = directory.path();
    run.keepScreen = false;
    ASSERT_EQ(runChild(run).status, 0);
    whole = readText(directory / "whole.rpt");
  }
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"many.dat", "many.rpt"};
  run.directory = directory.path();
  run.screenThroughPipe = true;
  ChildProcess child(run);
  ASSERT_TRUE(child.waitForScreen("EXECUTING PROBLEM NO. ===>          2\n"));
  child.closeScreen();
  const ChildResult result = child.finish();
  ASSERT_FALSE(result.hung);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors,
            "korvan: the screen cannot be written; the report is completed without its echo\n");
  EXPECT_EQ(withoutDates(readText(directory / "many.rpt")), withoutDates(whole));
}

// korvan-prep waits for the load source with the layers saved; the screen
// is closed, and the next answer's screen cannot be shown.
TEST(PrepScreenClosed, EndsTheDialogueKeepingTheSavedGroups) {
  const ScratchDirectory directory;
  ChildRun run;
  run.program = KORVAN_PREP_BINARY;
  run.directory = directory.path();
  run.keyboard = typed(exampleAnswers, 21);  // up to the layers' save
  run.keyboardStaysOpen = true;
  run.screenThroughPipe = true;
  ChildProcess child(run);
  ASSERT_TRUE(child.waitForScreen("ENTER 1 OR 2 ==> "));
  child.closeScreen();
  child.type("1\n");
  const ChildResult result = child.finish();
  ASSERT_FALSE(result.hung);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors,
            "korvan-prep: the screen cannot be written while waiting for the number of loaded "
            "areas; the data file keeps the groups saved so far\n");
  const std::string example = exampleFile();
  std::size_t layerGroupEnd = 0;
  for (int line = 0; line < 13; ++line) layerGroupEnd = example.find('\n', layerGroupEnd) + 1;
  EXPECT_EQ(readText(directory / "check.dat"), example.substr(0, layerGroupEnd));
}

// Descriptors closed when the program starts. Without care the next file
// opened takes the free number: korvan's report would receive the banner
// and the progress lines, or a warning; korvan-prep's data file its screen
// or its message.
struct ClosedCase {
  const char* name;
  const char* program;
  std::vector<int> closed;  // of 1 and 2; 0 is closed whenever the keyboard is empty
  bool keyboardClosed;
  std::string keyboard;
  int status;
};

void PrintTo(const ClosedCase& row, std::ostream* out) {
  *out << row.name;
}

class ClosedAtStart : public ::testing::TestWithParam<ClosedCase> {};

// korvan-prep's answers, ending among those of the positions.
std::string prepScript() {
  return typed(exampleAnswers, 30);
}

TEST_P(ClosedAtStart, NoTextGoesIntoTheFiles) {
  const ClosedCase& row = GetParam();
  const ScratchDirectory directory;
  // Two problems announced, three given: the third gives a warning.
  const std::string dataFile = repeatedExample(2) + exampleRecord();
  writeText(directory / "in.dat", dataFile);
  ChildRun run;
  run.program = row.program;
  run.directory = directory.path();
  if (row.program == std::string(KORVAN_BINARY)) run.arguments = {"in.dat", "r.rpt"};
  if (row.keyboardClosed) {
    run.keyboard.reset();
  } else {
    run.keyboard = row.keyboard;
  }
  run.closedAtStart = row.closed;
  const ChildResult result = runChild(run);
  ASSERT_FALSE(result.hung);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, row.status);
  EXPECT_EQ(readText(directory / "in.dat"), dataFile);
  if (row.program == std::string(KORVAN_BINARY)) {
    const std::string report = readText(directory / "r.rpt");
    EXPECT_TRUE(report.starts_with("\f\n")) << report.substr(0, 200);
    EXPECT_EQ(countOf(report, "\f\n"), 2);
    EXPECT_EQ(countOf(report, "KORVAN (RZT-07.90.18) EXECUTING"), 0);
    EXPECT_EQ(countOf(report, "korvan:"), 0);
    EXPECT_TRUE(report.ends_with(" " + std::string(72, '*') + "\n"));
  } else {
    const std::string saved = readText(directory / "check.dat");
    EXPECT_EQ(saved, exampleFile().substr(0, saved.size()));
    EXPECT_EQ(saved.size() == exampleFile().size(), row.status == 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, ClosedAtStart,
    ::testing::Values(
        ClosedCase{"korvan_keyboard_and_screen", KORVAN_BINARY, {1}, true, "", 0},
        ClosedCase{"korvan_screen_and_errors", KORVAN_BINARY, {1, 2}, false, "", 0},
        ClosedCase{"korvan_all_three", KORVAN_BINARY, {1, 2}, true, "", 0},
        ClosedCase{
            "prep_errors_at_the_end_of_input", KORVAN_PREP_BINARY, {2}, false, prepScript(), 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan::robustness
