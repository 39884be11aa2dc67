// The reports of example problems (bonded, partial slip, full slip, several
// loads, surface and buried positions, a problem without positions) against
// golden files, to the last printed digit. After a deliberate change of the
// computation, regenerate them with
//   KORVAN_REGENERATE_GOLDEN=1 build/tests/analysis/driver/driver_tests
//   --gtest_filter='DriverGolden.*'
// and review the difference before committing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "analysis/run_analysis.hpp"
#include "tests/analysis/analysis_test_support.hpp"

namespace korvan {
namespace {

using korvan::testing::readFile;
using korvan::testing::splitLines;

class DriverGolden : public korvan::testing::ScratchDirectory,
                     public ::testing::WithParamInterface<const char*> {};

TEST_P(DriverGolden, ReportMatchesLineByLine) {
  const std::string name = GetParam();
  const std::string data = std::string(KORVAN_TEST_DATA_DIR) + "/" + name;
  // Copied here: a file name is cut at 72 characters, and the checkout may
  // lie deeper than that.
  korvan::testing::writeFile(name + ".dat", readFile(data + ".dat"));
  std::istringstream keyboard;
  std::ostringstream screen, errors;
  ASSERT_EQ(runAnalysis({name + ".dat", name + ".rpt"}, keyboard, screen, errors,
                        korvan::testing::FixedClock{}),
            0)
      << errors.str();
  const std::string report = readFile(name + ".rpt");

  const std::string golden = data + ".rpt";
  if (std::getenv("KORVAN_REGENERATE_GOLDEN") != nullptr) {
    korvan::testing::writeFile(golden, report);
    GTEST_SKIP() << "golden file rewritten: " << golden;
  }
  const std::vector<std::string> expected = splitLines(readFile(golden));
  const std::vector<std::string> actual = splitLines(report);
  ASSERT_FALSE(expected.empty()) << "missing golden file " << golden;
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "report line " << i + 1;
  }
  EXPECT_EQ(actual.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Examples, DriverGolden, ::testing::Values("driver_examples"));

}  // namespace
}  // namespace korvan
