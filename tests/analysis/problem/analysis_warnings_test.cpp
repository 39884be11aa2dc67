/*
 * Checks the warnings about a problem's data as the text that is written: a depth outside the
 * layer its position names, depth 0 outside layer 1, and a load too wide for the top layer. Each
 * test builds a problem from the fixtures, and one helper collects its warnings and writes them to
 * a string stream. The whole stream is compared, so wording, order and newlines all count, and an
 * empty string means no warning.
 */
#include "analysis/problem/analysis_warnings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan {
namespace {

// The lines that standard error receives for the problem's warnings.
void writeAnalysisWarnings(const Problem& problem, std::int32_t problemNumber,
                           std::ostream& errors) {
  AnalysisWarnings warnings;
  collectDataWarnings(problem, warnings);
  writeWarningLines(warnings, problemNumber, errors);
}

// Layer boundaries at depths 0, 4, 16, 26 and 46 in.
struct WarningCase {
  const char* name;
  int layer;
  double z;
  std::string expected;  // the lines written, after the common prefix
};
// GoogleTest finds this overload by its argument's type and prints a case by name, not as raw
// bytes.
void PrintTo(const WarningCase& c, std::ostream* os) {
  *os << c.name;
}

class PositionWarningTest : public ::testing::TestWithParam<WarningCase> {};

TEST_P(PositionWarningTest, WritesOneLinePerConcern) {
  const WarningCase c = GetParam();
  Problem problem = testing::layeredProblem({1, 1, 1, 1, 1}, {0, 0, 0, 0, 0});
  // Added first so that the depth under test becomes position 2, as the prefix says; a line about
  // this one would fail the comparison too.
  testing::addPosition(problem, 1, 0.0, 0.0, 2.0);  // a position that is fine
  testing::addPosition(problem, c.layer, 0.0, 0.0, c.z);
  std::ostringstream errors;
  writeAnalysisWarnings(problem, 7, errors);
  EXPECT_EQ(errors.str(), c.expected);
}

const std::string prefix = "WARNING: PROBLEM 7, POSITION 2: ";

// The layer bounds have a small slack: 26.004 lies 0.004 in below layer 3 and gives no line, while
// 4.01 and 3.99 lie 0.01 in outside theirs and do. A depth on an interface suits the layer above
// and the one below. Layer 2 at depth 0 gives two lines, the range first.
INSTANTIATE_TEST_SUITE_P(
    Depths, PositionWarningTest,
    ::testing::Values(
        WarningCase{"InsideLayer1", 1, 3.0, ""}, WarningCase{"OnInterface1FromAbove", 1, 4.0, ""},
        WarningCase{"OnInterface1FromBelow", 2, 4.0, ""},
        WarningCase{"WithinTheSlack", 3, 26.004, ""},
        WarningCase{"BelowLayer1", 1, 4.01,
                    prefix + "DEPTH 4.010 IN. LIES OUTSIDE LAYER 1 (0.000 TO 4.000 IN.)\n"},
        WarningCase{"AboveLayer2", 2, 3.99,
                    prefix + "DEPTH 3.990 IN. LIES OUTSIDE LAYER 2 (4.000 TO 16.000 IN.)\n"},
        WarningCase{"Layer2AtTheSurface", 2, 0.0,
                    prefix + "DEPTH 0.000 IN. LIES OUTSIDE LAYER 2 (4.000 TO 16.000 IN.)\n" +
                        prefix +
                        "DEPTH 0 OUTSIDE LAYER 1: IT IS COMPUTED AS A SURFACE POSITION, WITH THE "
                        "STRAINS OF ITS OWN LAYER\n"},
        WarningCase{"InLayer5", 5, 60.0, ""}, WarningCase{"OnInterface4FromBelow", 5, 46.0, ""},
        WarningCase{"AboveLayer5", 5, 40.0,
                    prefix + "DEPTH 40.000 IN. LIES OUTSIDE LAYER 5 (BELOW 46.000 IN.)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnalysisWarnings, NoPositionsNoLinesAndNonFiniteDepthsAreLeftToTheAnalysis) {
  Problem problem = testing::layeredProblem({1, 1, 1, 1, 1}, {0, 0, 0, 0, 0});
  std::ostringstream errors;
  // No position exists yet; both calls share the stream, so the last comparison covers this one as
  // well.
  writeAnalysisWarnings(problem, 1, errors);
  testing::addPosition(problem, 2, 0.0, 0.0, std::nan(""));
  testing::addPosition(problem, 3, 0.0, 0.0, -INFINITY);
  writeAnalysisWarnings(problem, 1, errors);
  EXPECT_EQ(errors.str(), "");
}

// A wide load over a thin top layer: the radius is compared with 8 times
// the thickness of layer 1 (4 in here), strictly.
TEST(AnalysisWarnings, LoadedAreaWiderThanEightTopLayerThicknesses) {
  Problem problem = testing::layeredProblem({1, 1, 1, 1, 1}, {0, 0, 0, 0, 0});
  // 8 times 4 in is 32 in: this radius equals the limit and gives no line, the next exceeds it.
  // Loads are counted from 1 in the text.
  testing::addLoad(problem, 9000.0, 32.0, 0.0, 0.0);
  testing::addLoad(problem, 9000.0, 32.5, 50.0, 0.0);
  std::ostringstream errors;
  writeAnalysisWarnings(problem, 3, errors);
  EXPECT_EQ(errors.str(),
            "WARNING: PROBLEM 3, LOADED AREA 2: RADIUS 32.500 IN. IS MORE THAN 8 TIMES THE "
            "THICKNESS OF LAYER 1; STRESSES IN AND NEAR LAYER 1 LOSE ACCURACY\n");
}

}  // namespace
}  // namespace korvan
