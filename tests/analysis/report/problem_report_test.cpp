// The report: the example file's report against its golden file, and the
// details of a section that the example does not show.
//
// The golden file holds the report of examples/two_layer_check.dat with the
// fixed clock of the tests. When the computation changes the results,
// regenerate it with
//   KORVAN_REGENERATE_GOLDEN=1 build/tests/analysis/analysis_tests --gtest_filter='ReportGolden.*'
// and review the difference before committing it.

#include "analysis/report/problem_report.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>

#include "analysis/program/run_analysis.hpp"
#include "tests/analysis/analysis_test_support.hpp"

namespace korvan {
namespace {

using testing::FixedClock;
using testing::readFile;
using testing::splitLines;

class ReportGolden : public testing::ScratchDirectory {};

TEST_F(ReportGolden, ExampleFileReportMatchesLineByLine) {
  testing::writeFile("two_layer_check.dat", testing::exampleFile());
  const std::string golden = std::string(KORVAN_TEST_DATA_DIR) + "/two_layer_check.rpt";
  std::istringstream keyboard;
  std::ostringstream screen, errors;
  ASSERT_EQ(
      runAnalysis({"two_layer_check.dat", "example.rpt"}, keyboard, screen, errors, FixedClock{}),
      0)
      << errors.str();
  const std::string report = readFile("example.rpt");

  testing::expectReportMatchesGolden(report, golden);
  EXPECT_EQ(report.back(), '\n');

  std::ostringstream screenWithFiles, errorsWithFiles;
  ASSERT_EQ(runAnalysis({"--json", "example.json", "--csv", "example.csv", "two_layer_check.dat",
                         "with-files.rpt"},
                        keyboard, screenWithFiles, errorsWithFiles, FixedClock{}),
            0)
      << errorsWithFiles.str();
  EXPECT_EQ(readFile("with-files.rpt"), report);
  EXPECT_EQ(screenWithFiles.str(), screen.str());
}

// A section written alone, with a screen behind it.
struct Section {
  std::string file;
  std::string screen;
};

Problem oneLoadProblem() {
  Problem problem;
  problem.title = std::string(79, 'T') + "X";  // the 80th character is never printed
  problem.modulus = {1.0e9, 300000.0, 30000.0, 15000.0, 7500.0};
  problem.poissonRatio = {0.35, 0.4, 0.45, 0.45, 0.5};
  problem.thickness = {5.0, 10.0, 15.0, 20.0};
  problem.slip = {1.0, 0.0, 300.0};
  problem.loadedAreaCount = 1;
  problem.load[0] = 45000.0;
  problem.radius[0] = 6.0;
  problem.x[0] = -13.5;
  problem.y[0] = 0.0;
  problem.positionCount = 1;
  problem.positionLayer[0] = 3;
  problem.positionX[0] = 0.0;
  problem.positionY[0] = 27.0;
  problem.positionZ[0] = 30.25;
  return problem;
}

// Its result row.
ProblemRows oneLoadRows() {
  ProblemRows rows{};
  ResponseRow& row = rows[0];
  row.normalStress = {-12.34, 5.0, 100.25};  // 100.25 is exact: a tie, away from zero
  row.shearStress = {0.0, -0.04, 2.5};
  row.normalStrain = {-0.00012341, 0.00012341, 0.0};
  row.displacement = {0.0123, -0.0005, 1.0};
  row.integrationStep = 0.1f;
  return rows;
}

Section writeSection(const Problem& problem, int problemNumber) {
  std::ostringstream file, screenOut;
  std::istringstream keyboard;
  Console screen(keyboard, screenOut);
  ReportOutput output(file, screen);
  writeProblemReport(output, problem, oneLoadRows(), problemNumber, FixedClock{}.now());
  return Section{file.str(), screenOut.str()};
}

TEST(ProblemReport, SectionDetails) {
  Problem problem = oneLoadProblem();
  const Section section = writeSection(problem, 1000);
  const std::vector<std::string> lines = splitLines(section.file);
  const auto blanks = [](int count) { return std::string(count, ' '); };
  ASSERT_EQ(lines.size(), 61u);
  EXPECT_EQ(lines[0], "\f");
  // 1000 does not fit the three columns: the field grows by one.
  EXPECT_EQ(lines[3], blanks(20) + "P R O B L E M   N U M B E R  = 1000");
  EXPECT_EQ(lines[8], " " + std::string(79, 'T'));
  // A modulus of 10^9 is too wide for F9.0; slip values stand under
  // INTERFACE, interface 4 always shows 1, layer 5's line ends after its
  // ratio.
  EXPECT_EQ(lines[18], blanks(6) + "*********" + blanks(6) + ".35" + blanks(11) + "5.00");
  EXPECT_EQ(lines[19], blanks(54) + "1.");
  EXPECT_EQ(lines[21], blanks(54) + "0.");
  EXPECT_EQ(lines[23], blanks(52) + "300.");
  EXPECT_EQ(lines[25], blanks(54) + "1.");
  EXPECT_EQ(lines[26], blanks(10) + "7500." + blanks(6) + ".50");
  EXPECT_EQ(lines[28], " INTEGRATION STEP :  .100");
  EXPECT_EQ(lines[38], blanks(8) + "1" + blanks(7) + "6.00" + blanks(6) + "45000." + blanks(7) +
                           "-13.50" + blanks(7) + ".00");
  EXPECT_EQ(lines[50],
            blanks(8) + "3" + blanks(9) + ".00" + blanks(5) + "27.00" + blanks(5) + "30.25");
  EXPECT_EQ(lines[55],
            " NORMAL STRESS, PSI" + blanks(8) + "-12.3" + blanks(11) + "5.0" + blanks(9) + "100.3");
  // -0.04 rounds to zero digits and so loses its sign.
  EXPECT_EQ(lines[56],
            " SHEAR STRESS, PSI" + blanks(12) + ".0" + blanks(12) + ".0" + blanks(11) + "2.5");
  EXPECT_EQ(lines[57], " NORMAL STRAIN, IN/IN  -.1234E-03" + blanks(5) + ".1234E-03" + blanks(5) +
                           ".0000E+00");
  // 0.0123 in is 12.3 mils.
  EXPECT_EQ(lines[58], " DISPLACEMENT, MILS" + blanks(8) + "12.300" + blanks(9) + "-.500" +
                           blanks(6) + "1000.000");
  EXPECT_EQ(lines[59], "");
  EXPECT_EQ(lines[60], " " + std::string(72, '*'));
}

// The lengths of the loaded areas and the positions are printed as the
// analysis has them, divided by the thickness of layer 1 and multiplied
// back: with a top layer of 1.27 in, 0.125 comes back as
// 0.12499999999999999, which F9.2 prints as .12 where 0.125 itself, a tie,
// would give .13.
TEST(ProblemReport, LengthsArePrintedAsTheAnalysisRestoresThem) {
  Problem problem = oneLoadProblem();
  problem.thickness[0] = 1.27;
  problem.x[0] = 0.125;
  problem.positionX[0] = 0.125;
  ASSERT_NE((0.125 / 1.27) * 1.27, 0.125);
  const std::vector<std::string> lines = splitLines(writeSection(problem, 1).file);
  const auto blanks = [](int count) { return std::string(count, ' '); };
  EXPECT_EQ(lines[38], blanks(8) + "1" + blanks(7) + "6.00" + blanks(6) + "45000." + blanks(10) +
                           ".12" + blanks(7) + ".00");
  EXPECT_EQ(lines[50],
            blanks(8) + "3" + blanks(9) + ".12" + blanks(5) + "27.00" + blanks(5) + "30.25");
}

TEST(ProblemReport, ProblemNumbersUpToThreeDigitsKeepTheirField) {
  Problem problem = oneLoadProblem();
  const auto numberLine = [&problem](int number) {
    return splitLines(writeSection(problem, number).file)[3];
  };
  const std::string heading = std::string(20, ' ') + "P R O B L E M   N U M B E R  = ";
  EXPECT_EQ(numberLine(7), heading + "  7");
  EXPECT_EQ(numberLine(999), heading + "999");
  EXPECT_EQ(numberLine(380000), heading + "380000");
}

// Warnings follow the last position block, in the file and on the screen.
TEST(ProblemReport, WarningLinesFollowTheSection) {
  Problem problem = oneLoadProblem();
  const AnalysisWarnings warnings{
      {AnalysisWarning::Subject::loadedArea, 1, "RADIUS TOO WIDE"},
      {AnalysisWarning::Subject::position, 1, "DEPTH OUTSIDE"},
      {AnalysisWarning::Subject::problem, 0, "A NOTE ON THE WHOLE PROBLEM"},
  };
  std::ostringstream file, screenOut;
  std::istringstream keyboard;
  Console screen(keyboard, screenOut);
  ReportOutput output(file, screen);
  writeProblemReport(output, problem, oneLoadRows(), 1, FixedClock{}.now());
  const std::string section = file.str();
  writeReportWarnings(output, warnings);
  writeReportWarnings(output, {});
  const std::string added =
      " *** WARNING: LOADED AREA 1: RADIUS TOO WIDE\n"
      " *** WARNING: POSITION 1: DEPTH OUTSIDE\n"
      " *** WARNING: A NOTE ON THE WHOLE PROBLEM\n";
  EXPECT_EQ(file.str(), section + added);
  EXPECT_TRUE(screenOut.str().ends_with("\n" + std::string(72, '*') + "\n" +
                                        "*** WARNING: LOADED AREA 1: RADIUS TOO WIDE\n"
                                        "*** WARNING: POSITION 1: DEPTH OUTSIDE\n"
                                        "*** WARNING: A NOTE ON THE WHOLE PROBLEM\n"));
}

TEST(ProblemReport, WithoutPositionsEndsWithTheLoadTablesRule) {
  Problem problem = oneLoadProblem();
  problem.positionCount = 0;
  const std::vector<std::string> lines = splitLines(writeSection(problem, 2).file);
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[28], " INTEGRATION STEP :  .100");  // still row 1's value
  EXPECT_EQ(lines.back(), " " + std::string(72, '*'));
  EXPECT_EQ(lines[lines.size() - 2], "");
}

TEST(ProblemReport, ScreenShowsEveryLineButThePageBreakFromItsSecondCharacter) {
  Problem problem = oneLoadProblem();
  const Section section = writeSection(problem, 1);
  std::string expected;
  const std::vector<std::string> lines = splitLines(section.file);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    expected += (lines[i].empty() ? "" : lines[i].substr(1)) + "\n";
  }
  EXPECT_EQ(section.screen, expected);
  EXPECT_EQ(section.screen.find('\f'), std::string::npos);
}

}  // namespace
}  // namespace korvan
