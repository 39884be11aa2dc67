// korvan's run from start to end: problem counts, progress lines, problems
// that cannot be analysed, a file that ends too early, and the program
// itself with piped standard input.

#include "analysis/program/run_analysis.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "analysis/program/progress.hpp"
#include "tests/analysis/analysis_test_support.hpp"

namespace korvan {
namespace {

using testing::bannerOnScreen;
using testing::exampleFile;
using testing::readFile;
using testing::splitLines;
using testing::writeFile;

constexpr const char* header = "     NO. OF PROBLEMS\n     ***************\n";

// The example file's one problem record (everything after its file header).
std::string exampleRecord() {
  const std::string file = exampleFile();
  std::size_t at = 0;
  for (int line = 0; line < 3; ++line) at = file.find('\n', at) + 1;
  return file.substr(at);
}

std::string progressLine(int problemNumber) {
  std::ostringstream number;
  number.width(11);
  number << problemNumber;
  return "KORVAN (RZT-07.90.18) EXECUTING PROBLEM NO. ===>" + number.str() + "\n";
}

struct Outcome {
  int status;
  std::string screen;  // after the banner
  std::string errors;
  std::string report;
};

class AnalysisRun : public testing::ScratchDirectory {
 protected:
  Outcome run(const std::string& dataFile) {
    writeFile("problems.dat", dataFile);
    std::istringstream keyboard;
    std::ostringstream screen, errors;
    Outcome outcome;
    outcome.status = runAnalysis({"problems.dat", "report.rpt"}, keyboard, screen, errors,
                                 testing::FixedClock{});
    const std::string shown = screen.str();
    EXPECT_EQ(shown.substr(0, bannerOnScreen().size()), bannerOnScreen());
    outcome.screen = shown.substr(std::min(shown.size(), bannerOnScreen().size()));
    outcome.errors = errors.str();
    outcome.report = readFile("report.rpt");
    return outcome;
  }
};

TEST_F(AnalysisRun, NoProblemsGiveAnEmptyReport) {
  for (const char* count : {"           0\n", "0"}) {
    const Outcome outcome = run(std::string(header) + count);
    EXPECT_EQ(outcome.status, 0) << count;
    EXPECT_EQ(outcome.screen, "KORVAN \n") << count;
    EXPECT_EQ(outcome.report, "") << count;
    std::filesystem::remove("report.rpt");
  }
}

TEST_F(AnalysisRun, ScreenEchoesTheReportAfterEachProgressLine) {
  const Outcome outcome = run(std::string(header) + "  2  problems; this text is ignored\n" +
                              exampleRecord() + exampleRecord());
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_EQ(outcome.errors, "");
  // Each section opens with a page break in the file; on the screen every
  // other line shows from its second character.
  const std::vector<std::string> lines = splitLines(outcome.report);
  ASSERT_EQ(std::count(lines.begin(), lines.end(), "\f"), 2);
  std::string expected;
  int problemNumber = 0;
  for (const std::string& line : lines) {
    expected +=
        line == "\f" ? progressLine(++problemNumber) : (line.empty() ? "" : line.substr(1)) + "\n";
  }
  EXPECT_EQ(outcome.screen, expected + "KORVAN \n");
  EXPECT_EQ(lines.front(), "\f");
}

TEST_F(AnalysisRun, FileEndingEarlyKeepsTheCompleteSections) {
  const Outcome outcome = run(std::string(header) + "  3\n" + exampleRecord() + exampleRecord());
  EXPECT_EQ(outcome.status, 1);
  // 3 header lines and two records of 23 lines: the file has 49 lines.
  EXPECT_EQ(outcome.errors,
            "korvan: problem data file \"problems.dat\", problem 3, after line 49: the file ends "
            "where the heading line 1 of the title block was expected\n");
  const std::vector<std::string> lines = splitLines(outcome.report);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 2);
  // After the complete sections, a line says why the report ends there.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], " " + std::string(72, '*'));
  const std::string mark = " RUN ENDED BY A READ FAILURE: PROBLEM 3 WAS NOT ANALYSED";
  EXPECT_EQ(lines.back(), mark);
  // The progress line for problem 3, then that line, end the screen.
  const std::string last = progressLine(3) + mark.substr(1) + "\n";
  ASSERT_GE(outcome.screen.size(), last.size());
  EXPECT_EQ(outcome.screen.substr(outcome.screen.size() - last.size()), last);
}

TEST_F(AnalysisRun, BadValueNamesFileLineProblemItemAndText) {
  std::string second = exampleRecord();
  second.replace(second.find("   50000."), 9, "  5O000.,");
  const Outcome outcome = run(std::string(header) + "2\n" + exampleRecord() + second);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors,
            "korvan: problem data file \"problems.dat\", problem 2, line 33: cannot read the "
            "modulus of layer 2 from \"5O000.\"\n");
  EXPECT_EQ(std::count(outcome.report.begin(), outcome.report.end(), '\f'), 1);
}

TEST_F(AnalysisRun, EndlessLineEndsTheRunWithItsNumber) {
  const Outcome outcome =
      run(std::string(header) + "1\n" + std::string(freeform::longestLine + 1, ' '));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors,
            "korvan: problem data file \"problems.dat\", problem 1, line 4: a line is longer than "
            "1000000 characters\n");
  EXPECT_EQ(outcome.report, " RUN ENDED BY A READ FAILURE: PROBLEM 1 WAS NOT ANALYSED\n");
}

TEST_F(AnalysisRun, HeaderFailureIsNamed) {
  const Outcome outcome = run(std::string(header) + "many\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errors,
            "korvan: problem data file \"problems.dat\", file header, line 3: cannot read the "
            "number of problems from \"many\"\n");
  EXPECT_EQ(outcome.screen, "");
  EXPECT_EQ(outcome.report, "");
}

TEST_F(AnalysisRun, ProblemThatCannotBeAnalysedLeavesOneLineAndTheRunGoesOn) {
  std::string bad = exampleRecord();
  bad.replace(bad.find("   5.350"), 8, "    0.  ");
  const Outcome outcome =
      run(std::string(header) + "3\n" + exampleRecord() + bad + exampleRecord());
  EXPECT_EQ(outcome.status, 1);
  const std::string note = " PROBLEM 2 CANNOT BE ANALYSED: RADIUS OF LOADED AREA 1 IS 0 OR LESS";
  EXPECT_EQ(outcome.errors, note.substr(1) + "\n");
  const std::vector<std::string> lines = splitLines(outcome.report);
  const auto at = std::find(lines.begin(), lines.end(), note);
  ASSERT_NE(at, lines.end());
  // In place of the section: no page break, no header of its own.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 2);
  EXPECT_EQ(*(at - 1), " " + std::string(72, '*'));
  EXPECT_EQ(*(at + 1), "\f");
  EXPECT_NE(outcome.screen.find(progressLine(2) + note.substr(1) + "\n" + progressLine(3)),
            std::string::npos);
  EXPECT_EQ(outcome.screen.substr(outcome.screen.size() - 8), "KORVAN \n");
}

// Warnings stand after the problem's last position block (or its one line
// when it cannot be analysed) and on standard error; a problem without
// them keeps its bytes.
TEST_F(AnalysisRun, WarningsFollowTheSectionTheyConcern) {
  std::string outside = exampleRecord();
  outside.replace(outside.find("    2      .00     .00    4.00"), 30,
                  "    2      .00     .00    3.00");
  std::string far = outside;
  far.replace(far.find("    9000.   5.350     .00     .00"), 33,
              "    9000.   5.350 200000.     .00");
  const Outcome plain = run(std::string(header) + "1\n" + exampleRecord());
  std::filesystem::remove("report.rpt");
  const Outcome outcome = run(std::string(header) + "3\n" + outside + far + exampleRecord());
  EXPECT_EQ(outcome.status, 1);
  const std::string warning =
      "POSITION 2: DEPTH 3.000 IN. LIES OUTSIDE LAYER 2 (4.000 TO 16.000 IN.)";
  EXPECT_EQ(outcome.errors, "WARNING: PROBLEM 1, " + warning +
                                "\nPROBLEM 2 CANNOT BE ANALYSED: A LOADED AREA LIES MORE THAN "
                                "25000 TIMES THE THICKNESS OF LAYER 1 FROM A POSITION\nWARNING: "
                                "PROBLEM 2, " +
                                warning + "\n");
  const std::vector<std::string> lines = splitLines(outcome.report);
  const std::string rule = std::string(1, ' ').append(72, '*');
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == " *** WARNING: " + warning) at.push_back(i);
  }
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(lines[at[0] - 1], rule);
  EXPECT_EQ(lines[at[0] + 1],
            " PROBLEM 2 CANNOT BE ANALYSED: A LOADED AREA LIES MORE THAN 25000 TIMES THE "
            "THICKNESS OF LAYER 1 FROM A POSITION");
  EXPECT_EQ(lines[at[1] + 1], "\f");
  // The third section, without warnings, ends as the report of the example
  // alone does; on the screen each warning shows from its second character.
  EXPECT_TRUE(outcome.report.ends_with(plain.report.substr(plain.report.find("EXECUTED"))));
  EXPECT_NE(outcome.screen.find("\n*** WARNING: " + warning + "\n"), std::string::npos);
}

// Every sample is analysed without a refusal and without a warning about
// its data. The check of the fixed stepping passes all but the full-slip
// sample under a load of two top-layer thicknesses' radius: there the
// stepping's deflections are 1 to 5 % low and the strains deep in the
// subgrade 2 to 7 % off, one warning for each of its six positions.
TEST_F(AnalysisRun, EverySampleFileIsAnalysedWithoutComplaintButTheCheckFindsFullSlip) {
  int files = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(KORVAN_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".dat") continue;
    ++files;
    const Outcome outcome = run(readFile(entry.path()));
    EXPECT_EQ(outcome.status, 0) << entry.path();
    EXPECT_EQ(outcome.screen.find("CANNOT BE ANALYSED"), std::string::npos) << entry.path();
    EXPECT_EQ(outcome.screen.substr(outcome.screen.size() - 8), "KORVAN \n") << entry.path();
    const std::size_t expectedWarnings = entry.path().stem() == "full_slip_buried" ? 6 : 0;
    const std::vector<std::string> lines = splitLines(outcome.errors);
    EXPECT_EQ(lines.size(), expectedWarnings) << entry.path() << outcome.errors;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(lines[i].starts_with("WARNING: PROBLEM 1, POSITION " + std::to_string(i + 1) +
                                       ": PRINTED VALUES OFF BY MORE THAN 1 %: "))
          << lines[i];
    }
    std::filesystem::remove("report.rpt");
  }
  EXPECT_GE(files, 3);
}

TEST(Progress, NumberRightAlignedInElevenColumns) {
  std::istringstream keyboard;
  std::ostringstream screen;
  Console console(keyboard, screen);
  showProgress(console, 12);
  showProgress(console, -2147483647 - 1);
  EXPECT_EQ(screen.str(), "KORVAN (RZT-07.90.18) EXECUTING PROBLEM NO. ===>" + std::string(9, ' ') +
                              "12\n" +
                              "KORVAN (RZT-07.90.18) EXECUTING PROBLEM NO. ===>-2147483648\n");
}

// The program itself, with standard input piped from a file.
class ProgramRun : public testing::ScratchDirectory {
 protected:
  int runProgram(const std::string& arguments, const std::string& keyboard) {
    writeFile("keyboard.txt", keyboard);
    const std::string command = std::string("'") + KORVAN_BINARY + "' " + arguments +
                                " <keyboard.txt >screen.txt 2>errors.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(ProgramRun, DialogueThroughPipedInput) {
  writeFile("problems.dat", exampleFile());
  EXPECT_EQ(runProgram("", "absent.dat\nproblems.dat\nproblems.dat\nreport.rpt\n"), 0);
  const std::string screen = readFile("screen.txt");
  const std::string dialogue =
      "ENTER INPUT DATA FILENAME = INPUT FILE DOES NOT EXIST!!!  TRY AGAIN! ENTER INPUT DATA "
      "FILENAME = ENTER OUTPUT DATA FILENAME = OUTPUT FILE ALREADY EXISTS!!!  TRY AGAIN! ENTER "
      "OUTPUT DATA FILENAME = " +
      progressLine(1);
  EXPECT_EQ(screen.substr(0, bannerOnScreen().size() + dialogue.size()),
            bannerOnScreen() + dialogue);
  EXPECT_EQ(screen.substr(screen.size() - 8), "KORVAN \n");
  // The screen keeps its messages; standard error names each refused file
  // and the system's reason.
  EXPECT_EQ(readFile("errors.txt"),
            "korvan: cannot open the problem data file \"absent.dat\": No such file or "
            "directory\n"
            "korvan: cannot create the report file \"problems.dat\": File exists\n");
  EXPECT_EQ(splitLines(readFile("report.rpt")).size(), 78u);
}

TEST_F(ProgramRun, EndOfInputExitsWithStatusOne) {
  EXPECT_EQ(runProgram("only-one-argument", ""), 1);
  EXPECT_EQ(readFile("screen.txt"), bannerOnScreen() + "ENTER INPUT DATA FILENAME = ");
  EXPECT_NE(readFile("errors.txt"), "");
}

}  // namespace
}  // namespace korvan
