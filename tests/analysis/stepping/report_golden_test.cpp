// The reports of example problems (bonded, partial slip, full slip, several
// loads, surface and buried positions, a problem without positions) against
// golden files, to the last printed digit, with and without the CSV and
// JSON files, with and without the check of the fixed stepping. After a deliberate change of the
// computation, regenerate them with
//   KORVAN_REGENERATE_GOLDEN=1 build/tests/analysis/stepping/stepping_tests
//   --gtest_filter='DriverGolden.*'
// and review the difference before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "analysis/program/run_analysis.hpp"
#include "tests/analysis/analysis_test_support.hpp"

namespace korvan {
namespace {

using korvan::testing::readFile;

class DriverGolden : public korvan::testing::ScratchDirectory,
                     public ::testing::WithParamInterface<const char*> {};

TEST_P(DriverGolden, ReportMatchesLineByLine) {
  const std::string name = GetParam();
  const std::string data = std::string(KORVAN_TEST_DATA_DIR) + "/" + name;
  std::istringstream keyboard;
  std::ostringstream screen, errors;
  ASSERT_EQ(runAnalysis({data + ".dat", name + ".rpt"}, keyboard, screen, errors,
                        korvan::testing::FixedClock{}),
            0)
      << errors.str();
  const std::string report = readFile(name + ".rpt");

  korvan::testing::expectReportMatchesGolden(report, data + ".rpt");

  // The results files change neither the report nor the screen.
  std::istringstream noKeyboard;
  std::ostringstream screenWithFiles, errorsWithFiles;
  ASSERT_EQ(
      runAnalysis({"--csv", name + ".csv", data + ".dat", name + "-with-files.rpt", "--json",
                   name + ".json"},
                  noKeyboard, screenWithFiles, errorsWithFiles, korvan::testing::FixedClock{}),
      0)
      << errorsWithFiles.str();
  EXPECT_EQ(readFile(name + "-with-files.rpt"), report);
  EXPECT_EQ(screenWithFiles.str(), screen.str());
  EXPECT_EQ(errorsWithFiles.str(), errors.str());

  // Without the check the report is the golden file without the check's
  // warning lines (the full-slip problem earns three): the fixed stepping's
  // values are the same to the last digit either way.
  std::ostringstream screenUnchecked, errorsUnchecked;
  ASSERT_EQ(runAnalysis({"--no-check", data + ".dat", name + "-unchecked.rpt"}, noKeyboard,
                        screenUnchecked, errorsUnchecked, korvan::testing::FixedClock{}),
            0);
  std::string checkLines, withoutCheckLines;
  for (const std::string& line : korvan::testing::splitLines(report)) {
    const bool checkLine =
        line.starts_with(" *** WARNING: POSITION ") &&
        line.find(": PRINTED VALUES OFF BY MORE THAN 1 %: ") != std::string::npos;
    (checkLine ? checkLines : withoutCheckLines) += line + "\n";
  }
  EXPECT_EQ(std::count(checkLines.begin(), checkLines.end(), '\n'), 3);
  EXPECT_EQ(readFile(name + "-unchecked.rpt"), withoutCheckLines);
  EXPECT_EQ(errorsUnchecked.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Examples, DriverGolden, ::testing::Values("driver_examples"));

}  // namespace
}  // namespace korvan
