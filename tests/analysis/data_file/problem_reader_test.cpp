// The problem data file reader: the example file, the freedoms of hand-made
// files, read failures with their line and item, and the limits of the
// tables.

#include "analysis/data_file/problem_reader.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/analysis/analysis_test_support.hpp"

namespace korvan {
namespace {

using freeform::ReadFailure;
using testing::exampleFile;
using testing::splitLines;

// pi as the pressures are derived: 3.141592 in single precision, widened.
constexpr double widenedPi = 3.141592025756836;

// What one run of readFirstProblem reports apart from the Problem itself. Check headerFailure
// first: when it is set, the member problem was never assigned.
struct Reading {
  // The start value matches no count that the tests expect, so a header read that stored nothing
  // cannot pass for a successful one.
  std::int32_t problemCount = -99;
  std::optional<ReadFailure> headerFailure;
  ProblemReading problem;
};

// Reads the header and the first record with one Reader, so failure line numbers count from the
// top of the whole text. The Problem belongs to the caller, which lets a test read twice into the
// same object and see whether old contents are replaced.
Reading readFirstProblem(const std::string& text, Problem& problem) {
  std::istringstream in(text);
  freeform::StreamLineSource lines(in);
  freeform::Reader reader(lines);
  Reading reading;
  reading.headerFailure = readFileHeader(reader, reading.problemCount);
  // A record is only attempted after a good header, because the reader would otherwise not stand
  // at the record's first line.
  if (!reading.headerFailure) {
    reading.problem = readProblem(reader, problem);
  }
  return reading;
}

// The example file with its line `number` (1-based) replaced by `text`,
// which may hold several lines or none.
std::string exampleWithLine(int number, const std::string& text) {
  std::string result;
  int current = 0;
  for (const std::string& line : splitLines(exampleFile())) {
    ++current;
    if (current != number) {
      // An empty text drops the line, so every later line moves up by one. A number beyond the
      // last line leaves the file unchanged.
      result += line + "\n";
    } else if (!text.empty()) {
      result += text + "\n";
    }
  }
  return result;
}

// Cuts the example file after `count` lines, each ended by a newline. Nothing can be read beyond
// line `count`, so the end-of-input cases that use such a text alone expect that same number as
// their failure line.
std::string exampleFirstLines(int count) {
  std::string result;
  const auto lines = splitLines(exampleFile());
  for (int i = 0; i < count; ++i) {
    // at() throws when count exceeds the lines of the example file, instead of reading past the
    // vector.
    result += lines.at(i) + "\n";
  }
  return result;
}

// Every value is compared exactly: the reader has to arrive at the same double as the literal
// written here.
TEST(ProblemReader, ReadsTheExampleFile) {
  Problem problem;
  const Reading reading = readFirstProblem(exampleFile(), problem);
  ASSERT_FALSE(reading.headerFailure);
  ASSERT_FALSE(reading.problem.failure);
  EXPECT_EQ(reading.problem.unanalysable, "");
  EXPECT_EQ(reading.problemCount, 1);

  // The title has 15 characters in the file, so 65 blanks fill it up to 80.
  EXPECT_EQ(problem.title, "TWO-LAYER CHECK" + std::string(80 - 15, ' '));
  EXPECT_EQ(problem.modulus, (std::array<double, 5>{500000.0, 50000.0, 20000.0, 15000.0, 10000.0}));
  EXPECT_EQ(problem.poissonRatio, (std::array<double, 5>{0.35, 0.40, 0.45, 0.45, 0.45}));
  // Five layers have only four thicknesses, as the bottom layer has none. Slip has three entries
  // although the file gives four, because the one of interface 4 is not kept.
  EXPECT_EQ(problem.thickness, (std::array<double, 4>{4.0, 12.0, 10.0, 20.0}));
  EXPECT_EQ(problem.slip, (std::array<double, 3>{1.0, 1.0, 1.0}));

  ASSERT_EQ(problem.loadedAreaCount, 1);
  EXPECT_EQ(problem.load[0], 9000.0);
  EXPECT_EQ(problem.radius[0], 5.35);
  EXPECT_EQ(problem.x[0], 0.0);
  EXPECT_EQ(problem.y[0], 0.0);
  // 9000 / (5.35^2 * pi) is about 100.09 psi; the product is formed in the
  // order radius * radius * pi, with pi the widened single-precision value.
  EXPECT_EQ(problem.pressure[0], 9000.0 / (5.35 * 5.35 * widenedPi));
  // This looser check does not depend on the order of the product: 5.35^2 is 28.6225, times pi
  // about 89.920, and 9000 / 89.920 is about 100.089.
  EXPECT_NEAR(problem.pressure[0], 100.09, 0.005);

  ASSERT_EQ(problem.positionCount, 2);
  EXPECT_EQ(problem.positionLayer[0], 1);
  EXPECT_EQ(problem.positionZ[0], 0.0);
  // Depth 4.0 is the bottom of layer 1, whose thickness is 4.0, so only the layer number tells on
  // which side of the interface the position lies.
  EXPECT_EQ(problem.positionLayer[1], 2);
  EXPECT_EQ(problem.positionZ[1], 4.0);
}

// Rewrites parts of the example file into other accepted forms and expects the values of the
// original. The number of heading lines has to stay the same, since the reader skips headings by
// count and not by content.
TEST(ProblemReader, ReadsCommasAnyHeadingsAndIgnoresTextAfterTheValues) {
  std::string text = exampleFile();
  // Changes the first match only, so `from` has to be long enough to hit the intended place. The
  // ASSERT leaves just this lambda, not the test, but it does keep text.replace from being called
  // with npos, which would throw.
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  replace("  500000.   .35      4.0       1.", "500000.,.35,4.0,1.");
  // Two commas in a row do not make an empty value: after .4 the reader goes on to 12 as the
  // thickness and 1 as the slip. A comma with blanks around it is still one separator, and 5e4
  // reads as 50000.
  replace("   50000.   .40     12.0       1.", "5e4 , .4,,12 1");
  // Layer 5 takes a modulus and a Poisson's ratio only, so the words behind them must not be tried
  // as a thickness.
  replace("   10000.   .45", "   10000.   .45   layer five has no more values");
  // The word TITLE in the search text ties the match to the header's count, because the loaded
  // area count is also 1.
  replace("           1\n                                 TITLE",
          "  1  problems, text that is ignored\nANY HEADING");
  // The two heading lines become two blank ones: a single newline still separates them, so the
  // line count is kept and blank lines serve as headings.
  replace("NO. OF LOADED AREAS\n*******************", "\n");
  replace(" LAYER X, IN   Y, IN   Z, IN", "positions follow");
  Problem problem;
  const Reading reading = readFirstProblem(text, problem);
  ASSERT_FALSE(reading.headerFailure);
  ASSERT_FALSE(reading.problem.failure);
  EXPECT_EQ(reading.problemCount, 1);
  EXPECT_EQ(problem.modulus[0], 500000.0);
  EXPECT_EQ(problem.poissonRatio[0], 0.35);
  EXPECT_EQ(problem.modulus[1], 50000.0);
  EXPECT_EQ(problem.poissonRatio[1], 0.4);
  EXPECT_EQ(problem.thickness[1], 12.0);
  EXPECT_EQ(problem.slip[1], 1.0);
  EXPECT_EQ(problem.poissonRatio[4], 0.45);
  EXPECT_EQ(problem.loadedAreaCount, 1);
  EXPECT_EQ(problem.positionCount, 2);
  EXPECT_EQ(problem.positionZ[1], 4.0);
}

// The 80th character of the long title is the B, so the cut falls right behind it. The second
// reading reuses the same Problem, so its 59 padding blanks also have to replace what the long
// title left.
TEST(ProblemReader, TitleIsCutOrPaddedToEightyCharacters) {
  const std::string longTitle = std::string(79, 'A') + "BCDEFGHIJ";  // 88 characters
  Problem problem;
  ASSERT_FALSE(readFirstProblem(exampleWithLine(6, longTitle), problem).problem.failure);
  EXPECT_EQ(problem.title, std::string(79, 'A') + "B");

  const std::string shortTitle = "  LEADING BLANKS KEPT";
  ASSERT_FALSE(readFirstProblem(exampleWithLine(6, shortTitle), problem).problem.failure);
  EXPECT_EQ(problem.title, shortTitle + std::string(80 - shortTitle.size(), ' '));
}

TEST(ProblemReader, SlipOfInterfaceFourIsReadAndDiscarded) {
  Problem problem;
  const Reading reading =
      readFirstProblem(exampleWithLine(12, "   15000.   .45     20.0       0."), problem);
  ASSERT_FALSE(reading.problem.failure);
  EXPECT_EQ(reading.problem.unanalysable, "");
  EXPECT_EQ(problem.slip, (std::array<double, 3>{1.0, 1.0, 1.0}));
  EXPECT_EQ(problem.thickness[3], 20.0);
  EXPECT_EQ(problem.modulus[4], 10000.0);  // the next line is still layer 5
}

TEST(ProblemReader, CountsOfZeroReadNoValueLines) {
  // No load line and no position line: the headings follow the counts.
  const auto lines = splitLines(exampleFile());
  std::string zeroCounts;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const int number = i + 1;
    if (number == 19 || number >= 25) continue;  // the load line and the position lines
    if (number == 16 || number == 22) {
      zeroCounts += "           0\n";
    } else {
      zeroCounts += lines[i] + "\n";
    }
  }
  Problem problem;
  const Reading reading = readFirstProblem(zeroCounts, problem);
  ASSERT_FALSE(reading.problem.failure);
  EXPECT_EQ(reading.problem.unanalysable, "");
  EXPECT_EQ(problem.loadedAreaCount, 0);
  EXPECT_EQ(problem.positionCount, 0);
}

// A file that ends inside a record, or a value that is not a number: the
// failure names the line, the item and the text found.
struct FailureCase {
  // Becomes the last part of the test's name, so it must be unique in the table and consist of
  // characters that GoogleTest allows there.
  const char* name;
  std::string text;
  ReadFailure::Kind kind;
  // For a bad value, the line that holds it; at the end of the input, the last line that was read,
  // or 0 if there was none.
  long lineNumber;
  std::string item;
  // The rejected text as it stands in the file, for example "2." where an integer layer number is
  // needed.
  std::string found;
};

// Test output names the row, not its bytes.
void PrintTo(const FailureCase& row, std::ostream* out) {
  *out << row.name;
}

class ProblemReaderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ProblemReaderFailure, NamesLineItemAndText) {
  const FailureCase& row = GetParam();
  Problem problem;
  const Reading reading = readFirstProblem(row.text, problem);
  // The failure may come from either stage, and the table does not say which. Both operands are
  // const members of `reading`, so the reference binds to one of them without a copy.
  const std::optional<ReadFailure>& failure =
      reading.headerFailure ? reading.headerFailure : reading.problem.failure;
  // Has to stop the test, because the checks below dereference the optional.
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->kind, row.kind);
  EXPECT_EQ(failure->lineNumber, row.lineNumber);
  EXPECT_EQ(failure->item, row.item);
  EXPECT_EQ(failure->found, row.found);
}

const auto endOfFile = ReadFailure::Kind::endOfInput;
const auto badValue = ReadFailure::Kind::badValue;

// Line numbers are those of the example file (line 9 is layer 1, line 16
// the loaded area count, line 25 the first position).
INSTANTIATE_TEST_SUITE_P(
    Cases, ProblemReaderFailure,
    ::testing::Values(
        FailureCase{"EmptyFile", "", endOfFile, 0, "heading line 1 of the file header", ""},
        FailureCase{"NoProblemCount", exampleFirstLines(2), endOfFile, 2, "number of problems", ""},
        FailureCase{"EndsBeforeTheTitleBlock", exampleFirstLines(3), endOfFile, 3,
                    "heading line 1 of the title block", ""},
        FailureCase{"EndsBeforeTheTitle", exampleFirstLines(5), endOfFile, 5, "title", ""},
        FailureCase{"EndsInsideTheLayerBlock", exampleFirstLines(10), endOfFile, 10,
                    "modulus of layer 3", ""},
        FailureCase{"EndsInsideALayerLine", exampleFirstLines(8) + "  500000.   .35\n", endOfFile,
                    9, "thickness of layer 1", ""},
        FailureCase{"EndsBeforeTheLoads", exampleFirstLines(16), endOfFile, 16,
                    "heading line 1 of the loaded area block", ""},
        FailureCase{"EndsBeforeTheLastPosition", exampleFirstLines(25), endOfFile, 25,
                    "layer of evaluation position 2", ""},
        FailureCase{"ModulusNotANumber", exampleWithLine(10, "   5OOOO.   .40     12.0       1."),
                    badValue, 10, "modulus of layer 2", "5OOOO."},
        FailureCase{"ModulusTooWideForItsField",
                    exampleWithLine(9, "*********   .35      4.0       1."), badValue, 9,
                    "modulus of layer 1", "*********"},
        FailureCase{"LayerNumberWithAPoint", exampleWithLine(26, "    2.     .00     .00    4.00"),
                    badValue, 26, "layer of evaluation position 2", "2."},
        FailureCase{"RadiusMissingShiftsTheRead", exampleWithLine(19, "    9000.    .00     .00"),
                    badValue, 20, "y of loaded area 1", "NO."},
        FailureCase{"ProblemCountNotAnInteger", exampleWithLine(3, "one"), badValue, 3,
                    "number of problems", "one"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Counts beyond the tables, radii of 0 or less, layers outside 1 to 5: the
// record is read to its end, nothing is stored beyond the tables, and the
// problem is marked as not to be analysed.
struct LimitCase {
  const char* name;
  int loadedAreas;     // as written in the file
  int positions;       // as written in the file
  // Kept as text so that a form such as 1e-170 reaches the reader unchanged.
  std::string radius;  // of every loaded area
  std::string layer;   // of every position
  std::string reason;
  // The count limited to the table's 0 to 20: 21 in the file gives 20, and -1 gives 0.
  int storedLoadedAreas;
  // The count limited to 0 to 50: 51 in the file gives 50, and -5 gives 0.
  int storedPositions;
};

// Test output names the row, not its bytes.
void PrintTo(const LimitCase& row, std::ostream* out) {
  *out << row.name;
}

// Builds one record without a file header, in the line layout of the example file, so that several
// can be joined behind one header. Each loaded area has its index as x and each position its index
// as z, which shows later which entries were stored.
std::string problemRecord(const LimitCase& row) {
  std::string text =
      "TITLE\n*\nLIMITS\nH\nH\n"
      "500000. .35 4. 1.\n50000. .40 12. 1.\n20000. .45 10. 1.\n15000. .45 20. 1.\n"
      "10000. .45\nH\nH\n" +
      std::to_string(row.loadedAreas) + "\nH\nH\n";
  // A negative count writes no load lines, which is also how the reader has to treat it to stay in
  // step.
  for (int i = 0; i < row.loadedAreas; ++i) {
    text += "1000. " + row.radius + " " + std::to_string(i) + ". 0.\n";
  }
  text += "H\nH\n" + std::to_string(row.positions) + "\nH\nH\n";
  for (int i = 0; i < row.positions; ++i) {
    text += row.layer + " 0. 0. " + std::to_string(i) + ".\n";
  }
  return text;
}

class ProblemReaderLimits : public ::testing::TestWithParam<LimitCase> {};

// Reads a record at or beyond a limit and then a good one from the same reader. If the surplus
// 21st load line were left unread, it would be taken for a heading and everything after it would
// be off by one line.
TEST_P(ProblemReaderLimits, ReadsToTheRecordsEndAndSaysWhy) {
  const LimitCase& row = GetParam();
  // The record under test, then a good one: the reader must stay in step.
  const std::string text =
      "H\nH\n2\n" + problemRecord(row) + problemRecord(LimitCase{"", 1, 1, "5.", "1", "", 1, 1});
  std::istringstream in(text);
  freeform::StreamLineSource lines(in);
  freeform::Reader reader(lines);
  std::int32_t problemCount = 0;
  ASSERT_FALSE(readFileHeader(reader, problemCount));

  Problem problem;
  const ProblemReading first = readProblem(reader, problem);
  // The streamed part is evaluated only when the assertion fails, so the optional is dereferenced
  // only when it holds a failure.
  ASSERT_FALSE(first.failure) << first.failure->item;
  EXPECT_EQ(first.unanalysable, row.reason);
  EXPECT_EQ(problem.loadedAreaCount, row.storedLoadedAreas);
  EXPECT_EQ(problem.positionCount, row.storedPositions);
  // With no stored position the index below would be -1.
  if (row.storedPositions > 0) {
    // Since z equals the index, 50 stored positions must end with z = 49. Of 51 written positions,
    // the one with z = 50 is the one left out.
    EXPECT_EQ(problem.positionZ[row.storedPositions - 1], row.storedPositions - 1.0);
  }

  // The same Problem is used again, so the counts and the radius must now be those of the second
  // record.
  const ProblemReading second = readProblem(reader, problem);
  ASSERT_FALSE(second.failure) << second.failure->item;
  EXPECT_EQ(second.unanalysable, "");
  EXPECT_EQ(problem.loadedAreaCount, 1);
  EXPECT_EQ(problem.positionCount, 1);
  EXPECT_EQ(problem.radius[0], 5.0);
}

// Where two entries are bad, as in RadiusZero and LayerZero, the reason names the first. The
// radius 1e-170 is above 0, but its square, 1e-340, is below the smallest double and becomes 0, so
// the division has no finite result and a reason of its own applies. Refused radii and layers
// still count as stored entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProblemReaderLimits,
    ::testing::Values(
        LimitCase{"TwentyLoadedAreas", 20, 50, "5.", "1", "", 20, 50},
        LimitCase{"TwentyOneLoadedAreas", 21, 1, "5.", "1",
                  "NUMBER OF LOADED AREAS 21 IS OUTSIDE 0 TO 20", 20, 1},
        LimitCase{"NegativeLoadedAreas", -1, 1, "5.", "1",
                  "NUMBER OF LOADED AREAS -1 IS OUTSIDE 0 TO 20", 0, 1},
        LimitCase{"FiftyOnePositions", 1, 51, "5.", "1",
                  "NUMBER OF EVALUATION POSITIONS 51 IS OUTSIDE 0 TO 50", 1, 50},
        LimitCase{"NegativePositions", 1, -5, "5.", "1",
                  "NUMBER OF EVALUATION POSITIONS -5 IS OUTSIDE 0 TO 50", 1, 0},
        LimitCase{"RadiusZero", 2, 1, "0.", "1", "RADIUS OF LOADED AREA 1 IS 0 OR LESS", 2, 1},
        LimitCase{"RadiusNegative", 1, 1, "-5.", "1", "RADIUS OF LOADED AREA 1 IS 0 OR LESS", 1, 1},
        LimitCase{"RadiusSoSmallThePressureOverflows", 1, 1, "1e-170", "1",
                  "PRESSURE OF LOADED AREA 1 IS BEYOND ANY RANGE", 1, 1},
        LimitCase{"LayerZero", 1, 2, "5.", "0",
                  "LAYER OF EVALUATION POSITION 1 IS 0, OUTSIDE 1 TO 5", 1, 2},
        LimitCase{"LayerSix", 1, 1, "5.", "6",
                  "LAYER OF EVALUATION POSITION 1 IS 6, OUTSIDE 1 TO 5", 1, 1},
        LimitCase{"LayerFive", 1, 1, "5.", "5", "", 1, 1}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// The first record fills entries 0 to 2 and the second only entry 0, so entries 1 and 2 would
// still show radius 7 and layer 2 if the reader did not reset them.
TEST(ProblemReader, ClearsWhatAnEarlierProblemLeftBeyondTheCounts) {
  LimitCase big{"", 3, 3, "7.", "2", "", 3, 3};
  LimitCase small{"", 1, 1, "5.", "1", "", 1, 1};
  std::istringstream in("H\nH\n2\n" + problemRecord(big) + problemRecord(small));
  freeform::StreamLineSource lines(in);
  freeform::Reader reader(lines);
  std::int32_t problemCount = 0;
  ASSERT_FALSE(readFileHeader(reader, problemCount));
  Problem problem;
  ASSERT_FALSE(readProblem(reader, problem).failure);
  ASSERT_FALSE(readProblem(reader, problem).failure);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(problem.load[i], 0.0) << i;
    EXPECT_EQ(problem.radius[i], 0.0) << i;
    EXPECT_EQ(problem.x[i], 0.0) << i;
    EXPECT_EQ(problem.pressure[i], 0.0) << i;
    EXPECT_EQ(problem.positionLayer[i], 0) << i;
    EXPECT_EQ(problem.positionZ[i], 0.0) << i;
  }
}

// A loaded area whose pressure cannot be derived keeps none of the problem
// read before: a pressure left over would reach the JSON file, and would
// depend on which problem the record was read after.
TEST(ProblemReader, PressureThatCannotBeDerivedIsZero) {
  // Two ways to have no pressure: a radius of exactly 0, and one above 0 whose square underflows
  // to 0.
  for (const char* radius : {"0.", "1e-170"}) {
    LimitCase good{"", 1, 1, "5.", "1", "", 1, 1};
    LimitCase refused{"", 1, 1, radius, "1", "", 1, 1};
    std::istringstream in("H\nH\n2\n" + problemRecord(good) + problemRecord(refused));
    freeform::StreamLineSource lines(in);
    freeform::Reader reader(lines);
    std::int32_t problemCount = 0;
    ASSERT_FALSE(readFileHeader(reader, problemCount));
    Problem problem;
    ASSERT_FALSE(readProblem(reader, problem).failure);
    // Makes sure there is something to clear: 1000 / (5^2 * pi) is about 12.7. Without this the
    // final check could pass on a value that was 0 all along.
    ASSERT_GT(problem.pressure[0], 0.0);
    const ProblemReading second = readProblem(reader, problem);
    // A refused radius is not a read failure; it is reported through `unanalysable`, and the
    // record is still read to its end.
    ASSERT_FALSE(second.failure);
    EXPECT_NE(second.unanalysable, "") << radius;
    EXPECT_EQ(problem.pressure[0], 0.0) << radius;
  }
}

}  // namespace
}  // namespace korvan
