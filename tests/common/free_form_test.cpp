/*
 * Checks free-form input from the bottom up: single tokens against the real, integer and
 * single-precision parsers, then the splitting of a stream into lines, then whole read statements.
 * TextLines turns a string into a line source; a Reader draws lines from it and fills the targets
 * it is given. Many cases are table rows run by parameterised tests, with nullopt standing for a
 * refusal or, for lines, the end of the input. The statement test keeps one Reader for a whole
 * row, so the line position carries over between statements.
 */
#include "common/free_form.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace korvan::freeform {
namespace {

// parseReal on single tokens; nullopt is a read failure.
struct RealCase {
  const char* token;
  std::optional<double> value;
};

class RealToken : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealToken, ParsesOrRefuses) {
  const std::optional<double> value = parseReal(GetParam().token);
  // ASSERT leaves the test on a mismatch, so the row's value below is dereferenced only when both
  // sides hold one.
  ASSERT_EQ(value.has_value(), GetParam().value.has_value()) << GetParam().token;
  if (value) {
    EXPECT_EQ(*value, *GetParam().value) << GetParam().token;
    // -0.0 == 0.0 is true, so the comparison above cannot tell the zeros apart; the sign bit shows
    // that "-0" and "-1e-999" keep their minus.
    EXPECT_EQ(std::signbit(*value), std::signbit(*GetParam().value)) << GetParam().token;
  }
}

const RealCase realCases[] = {
    {"12", 12.0},
    {"12.", 12.0},
    {".5", 0.5},
    {"-2.5E-3", -2.5e-3},
    {"1e5", 1e5},
    {"+3", 3.0},
    {"1.0D5", 1e5},
    {"1.0d-2", 1e-2},
    {"-0", -0.0},
    {"0.35", 0.35},
    {"500000.", 500000.0},
    {"1e-999", 0.0},
    {"-1e-999", -0.0},
    {"1e-310", 1e-310},
    {"1e308", 1e308},
    {"inf", std::nullopt},
    {"INF", std::nullopt},
    {"nan", std::nullopt},
    {"Infinity", std::nullopt},
    {"0x1p3", std::nullopt},
    {"1.5.3", std::nullopt},
    {"12abc", std::nullopt},
    {"1+5", std::nullopt},
    {"3*1", std::nullopt},
    {"1e999", std::nullopt},
    {"-1e309", std::nullopt},
    {"1e99999999999999999999", std::nullopt},
    {"10e9223372036854775807", std::nullopt},  // exponents at the limits of a long
    {"-.01e-9223372036854775808", -0.0},
    {"", std::nullopt},
    {"+", std::nullopt},
    {"-.", std::nullopt},
    {".", std::nullopt},
    {"e5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"+-1", std::nullopt},
    {"1_000", std::nullopt},
    {"*********", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Tokens, RealToken, ::testing::ValuesIn(realCases));

struct IntegerCase {
  const char* token;
  std::optional<std::int32_t> value;
};

class IntegerToken : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerToken, ParsesOrRefuses) {
  // Two empty optionals compare equal, so one comparison covers both values and refusals; integers
  // have no signed zero to check apart.
  EXPECT_EQ(parseInteger(GetParam().token), GetParam().value) << GetParam().token;
}

// Both ends of the 32-bit range are accepted and the next integer beyond each is refused, not
// wrapped. A decimal point or exponent is refused even where the value is whole, as in "12." and
// "1e2".
const IntegerCase integerCases[] = {
    {"12", 12},
    {"+7", 7},
    {"-3", -3},
    {"007", 7},
    {"2147483647", 2147483647},
    {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"1.0", std::nullopt},
    {"12.", std::nullopt},
    {"1e2", std::nullopt},
    {"", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"0x10", std::nullopt},
    {"3*1", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Tokens, IntegerToken, ::testing::ValuesIn(integerCases));

// Single precision is rounded once, from the decimal text.
TEST(SingleToken, RoundsOnceFromTheDecimalText) {
  EXPECT_EQ(parseSingle("0.1"), 0.1f);
  // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218; the tie goes to the
  // even mantissa, 16777216.
  EXPECT_EQ(parseSingle("16777217"), 16777216.0f);
  EXPECT_EQ(parseSingle("3.4028235E38"), std::numeric_limits<float>::max());
  // Just above the midpoint 1 + 2^-24 between two floats: as a double it
  // becomes the midpoint itself, which would then round down to 1.
  EXPECT_EQ(parseSingle("1.0000000596046448"), 1.0f + std::numeric_limits<float>::epsilon());
  // 1e39 and 1e-99 both fit a double, so these two lines show that the range of a float decides:
  // too large is refused, too small becomes 0.
  EXPECT_EQ(parseSingle("1e39"), std::nullopt);
  EXPECT_EQ(parseSingle("1e-99"), 0.0f);
  EXPECT_EQ(parseSingle("1.5.3"), std::nullopt);
}

// A real too small for its precision reads as 0, however its digits are
// spread over the mantissa: the decimal position of the first significant
// digit decides, not the length of the text.
struct UnderflowCase {
  std::string token;
  bool single;                 // a single-precision field, else double
  std::optional<float> value;  // 0 for an underflow, nullopt for an overflow
};

// GoogleTest finds this by overload when it prints a parameter. The cut at 40 characters keeps the
// 50-digit tokens short in test listings.
void PrintTo(const UnderflowCase& row, std::ostream* out) {
  *out << row.token.substr(0, 40) << (row.single ? " (single)" : " (double)");
}

class TinyAndHugeReals : public ::testing::TestWithParam<UnderflowCase> {};

TEST_P(TinyAndHugeReals, UnderflowIsZeroAndOverflowIsRefused) {
  const UnderflowCase& row = GetParam();
  // The explicit conversion gives both branches one type. An empty optional stays empty, and
  // widening a float zero to double keeps its sign.
  const std::optional<double> value =
      row.single ? std::optional<double>(parseSingle(row.token)) : parseReal(row.token);
  ASSERT_EQ(value.has_value(), row.value.has_value()) << row.token;
  if (value) {
    // A row that holds a value holds 0, so the expected number is written out here and the row's
    // value serves only to tell underflow from overflow.
    EXPECT_EQ(*value, 0.0);
    EXPECT_EQ(std::signbit(*value), row.token[0] == '-');
  }
}

const std::string fiftyDigitOne = "1." + std::string(49, '0');        // 50 digits, 1.000...0
const std::string fortyNineZeros = "." + std::string(49, '0') + "1";  // 1e-50
const std::string fiftyDigits = "1" + std::string(49, '0');           // 1e49

// The smallest float above 0 is about 1.4e-45 and the smallest double about 4.9e-324. So 1e-50
// with e+3 is 1e-47 and still 0 in single, and 1e49 with e-380 is 1e-331 and 0 even in double. The
// refused rows pass the largest float, about 3.4e38: 1e-50 with e+90 is 1e40.
INSTANTIATE_TEST_SUITE_P(
    Tokens, TinyAndHugeReals,
    ::testing::Values(UnderflowCase{fiftyDigitOne + "e-50", true, 0.0f},
                      UnderflowCase{"-" + fiftyDigitOne + "e-50", true, 0.0f},
                      UnderflowCase{fiftyDigitOne + "e-400", false, 0.0f},
                      UnderflowCase{fortyNineZeros, true, 0.0f},
                      UnderflowCase{"0" + fortyNineZeros + "e-300", false, 0.0f},
                      UnderflowCase{fortyNineZeros + "e+3", true, 0.0f},
                      // 50 digits before the point: 1e49 * 1e-96 underflows in single.
                      UnderflowCase{fiftyDigits + "e-96", true, 0.0f},
                      UnderflowCase{fiftyDigits + ".000e-380", false, 0.0f},
                      // The same digits with smaller exponents are too large.
                      UnderflowCase{fiftyDigits, true, std::nullopt},
                      UnderflowCase{fiftyDigits + "e-5", true, std::nullopt},
                      UnderflowCase{fortyNineZeros + "e+90", true, std::nullopt},
                      UnderflowCase{fiftyDigitOne + "e39", true, std::nullopt}));

// A line source that owns its text, so a test can hand a plain string to a Reader. It must outlive
// the Reader built on it.
class TextLines final : public LineSource {
 public:
  explicit TextLines(const std::string& text) : in_(text), source_(in_) {}
  std::optional<std::string> nextLine() override { return source_.nextLine(); }

 private:
  // Declared before source_, which is constructed from it; members are initialised in declaration
  // order.
  std::istringstream in_;
  StreamLineSource source_;
};

TEST(StreamLineSource, StripsLineEndsAndKeepsAnUnendedLastLine) {
  TextLines lines("one\r\n\ntwo\n  three  ");
  EXPECT_EQ(lines.nextLine(), "one");
  EXPECT_EQ(lines.nextLine(), "");
  EXPECT_EQ(lines.nextLine(), "two");
  EXPECT_EQ(lines.nextLine(), "  three  ");
  EXPECT_EQ(lines.nextLine(), std::nullopt);
  // Asking again after the end must give the end again, not an empty line.
  EXPECT_EQ(lines.nextLine(), std::nullopt);
}

// Lines are read in pieces; the lengths around a piece's end must come out
// whole, and a line beyond the longest allowed is refused, not held.
TEST(StreamLineSource, LongLinesComeOutWholeUpToTheLimit) {
  // The lengths lie just below, at and just above 4096, and just below and at 8192.
  for (const std::size_t length : {4094u, 4095u, 4096u, 4097u, 8191u, 8192u}) {
    const std::string line(length, 'x');
    // The same line stands once with a line end and once without, so both ways of finishing a line
    // are tried at each length.
    TextLines lines(line + "\n" + line);
    EXPECT_EQ(lines.nextLine(), line) << length;
    EXPECT_EQ(lines.nextLine(), line) << length << " without a line end";
    EXPECT_EQ(lines.nextLine(), std::nullopt) << length;
  }
  // The line end does not count towards the limit: exactly longestLine characters followed by
  // "\r\n" still pass, and the next line is read normally.
  TextLines longest(std::string(longestLine, '7') + "\r\nnext\n");
  EXPECT_EQ(longest.nextLine()->size(), longestLine);
  EXPECT_EQ(longest.nextLine(), "next");
}

TEST(StreamLineSource, ALineBeyondTheLimitIsRefusedWithItsNumber) {
  TextLines lines("1 2\n" + std::string(longestLine + 1, '0'));
  Reader reader(lines);
  double first = 0.0;
  // Only the 1 is asked for; the 2 is dropped with the rest of its line, so readLine below starts
  // on the overlong second line.
  EXPECT_EQ(reader.read({Target(first, "first")}), std::nullopt);
  try {
    reader.readLine();
    FAIL() << "no refusal";
  } catch (const LineTooLong& tooLong) {
    // The refused line is itself counted, hence 2 and not the 1 of the last line read.
    EXPECT_EQ(tooLong.lineNumber(), 2);
  }
}

// Reader statements. A statement is a string of item kinds: d double,
// f float, i integer, t text, L a whole line; '|' starts the next
// statement. The values read are shown as text, reals in their shortest
// round-trip form.
struct ReaderCase {
  // Also the test's name suffix, so it must be unique in the table and free of blanks and
  // punctuation.
  const char* name;
  const char* input;
  const char* statements;
  // The values of all statements in one list, in reading order.
  std::vector<std::string> values;
  long lineNumber;                       // after the last statement
  std::optional<ReadFailure> failure{};  // of the last statement
};

// to_chars without a precision writes the fewest digits that read back to the same value of that
// type. The template keeps a float a float: 0.1f gives "0.1", while widened to double it would
// show its rounding error.
template <typename Number>
std::string shortest(Number value) {
  std::array<char, 64> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  // to_chars writes no terminating null, so the length comes from result.ptr.
  return std::string(buffer.data(), result.ptr);
}

void PrintTo(const ReaderCase& row, std::ostream* out) {
  *out << row.name;
}

class ReaderStatements : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderStatements, ReadValuesAndFailures) {
  const ReaderCase& row = GetParam();
  TextLines lines(row.input);
  Reader reader(lines);
  std::vector<std::string> values;
  std::optional<ReadFailure> failure;
  const std::string statements = row.statements;
  std::size_t begin = 0;
  // The last statement sets end to the size and begin one past it, which ends the loop. With
  // "d|t", begin goes 0, 2, 4 against a size of 3. A failure also ends it, so a failing statement
  // is the last one run.
  while (begin <= statements.size() && !failure) {
    std::size_t end = statements.find('|', begin);
    if (end == std::string::npos) {
      end = statements.size();
    }
    const std::string kinds = statements.substr(begin, end - begin);
    begin = end + 1;
    if (kinds == "L") {
      // The end of input is not a failure for readLine; it is recorded as "<end>" and the row goes
      // on.
      const std::optional<std::string> line = reader.readLine();
      values.push_back(line ? *line : "<end>");
      continue;
    }
    // At most three items a statement here; unused targets stay unread.
    std::array<double, 3> reals{};
    std::array<float, 3> singles{};
    std::array<std::int32_t, 3> integers{};
    std::array<std::string, 3> texts{};
    // The targets write into the arrays above, item k into slot k of its kind's array, so the
    // arrays must stay alive until the values are collected below.
    std::vector<Target> targets;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      // The number counts from 1 and must start at character 5, because it is parsed back out of a
      // failure further down.
      const std::string what = "item " + std::to_string(k + 1);
      switch (kinds[k]) {
        case 'd':
          targets.emplace_back(reals[k], what);
          break;
        case 'f':
          targets.emplace_back(singles[k], what);
          break;
        case 'i':
          targets.emplace_back(integers[k], what);
          break;
        default:
          targets.emplace_back(texts[k], what);
          break;
      }
    }
    // A braced list has a fixed length, so each count needs its own call; the default takes three
    // items, and a statement must therefore have one to three.
    switch (targets.size()) {
      case 1:
        failure = reader.read({targets[0]});
        break;
      case 2:
        failure = reader.read({targets[0], targets[1]});
        break;
      default:
        failure = reader.read({targets[0], targets[1], targets[2]});
        break;
    }
    // Items before the failed one keep their values: a failure at "item 3" gives 3 - 1 = 2 stored
    // values to collect, and none at "item 1".
    const std::size_t stored = failure ? std::stoul(failure->item.substr(5)) - 1 : kinds.size();
    for (std::size_t k = 0; k < stored; ++k) {
      switch (kinds[k]) {
        case 'd':
          values.push_back(shortest(reals[k]));
          break;
        case 'f':
          values.push_back(shortest(singles[k]));
          break;
        case 'i':
          values.push_back(std::to_string(integers[k]));
          break;
        default:
          values.push_back(texts[k]);
          break;
      }
    }
  }
  EXPECT_EQ(values, row.values);
  EXPECT_EQ(reader.lineNumber(), row.lineNumber);
  ASSERT_EQ(failure.has_value(), row.failure.has_value());
  if (failure) {
    EXPECT_EQ(failure->kind, row.failure->kind);
    EXPECT_EQ(failure->lineNumber, row.failure->lineNumber);
    EXPECT_EQ(failure->item, row.failure->item);
    EXPECT_EQ(failure->found, row.failure->found);
  }
}

using Kind = ReadFailure::Kind;

const ReaderCase readerCases[] = {
    {"BlanksTabsAndCommas", "  1 \t2,,  3  ", "ddd", {"1", "2", "3"}, 1},
    {"CommaInNumberSplitsIt", "1,000", "dd", {"1", "0"}, 1},
    {"AnyRealNotation", "12. .5 -2.5E-3", "ddd", {"12", "0.5", "-0.0025"}, 1},
    {"ContinuesOnNextLines", "1 2\n3\n", "ddd", {"1", "2", "3"}, 2},
    {"BlankLinesPassedWhileOwed", "\n  \n1\n\t,\n2", "dd", {"1", "2"}, 5},
    {"RestOfLineDiscarded", "1 2 3 junk\n4", "d|d", {"1", "4"}, 2},
    {"StatementBeginsOnNextLine", "1\n2 3", "d|dd", {"1", "2", "3"}, 2},
    {"CrLfLineEnds", "1\r\n'AB'\r\n", "d|t", {"1", "AB"}, 2},
    {"LastLineWithoutEnd", "5", "i", {"5"}, 1},
    {"DoubledApostrophe", "'IT''S' 2", "td", {"IT'S", "2"}, 1},
    {"TextWithBlanksAndCommas", "'A, B' 3", "td", {"A, B", "3"}, 1},
    {"EmptyTextAndLoneApostrophe", "'' ''''", "tt", {"", "'"}, 1},
    {"TextThenValuesOnNextLine",
     "'TWIN WHEEL TEST' 100.0\n0.0 0.0",
     "td|dd",
     {"TWIN WHEEL TEST", "100", "0", "0"},
     2},
    {"SingleRoundedOnce", "0.1 1.0000000596046448", "ff", {"0.1", "1.0000001"}, 1},
    {"HeadingLinesReadWhole",
     "  NO. OF PROBLEMS\r\n*****\n 3 rest",
     "L|L|i",
     {"  NO. OF PROBLEMS", "*****", "3"},
     3},
    {"ReadLineAtEnd", "", "L", {"<end>"}, 0},
    {"EndOfInputInsideStatement",
     "1 2\n\n",
     "ddd",
     {"1", "2"},
     2,
     ReadFailure{Kind::endOfInput, 2, "item 3", ""}},
    {"EndOfEmptyInput", "", "d", {}, 0, ReadFailure{Kind::endOfInput, 0, "item 1", ""}},
    {"BadValueKeepsEarlierValues",
     "1 x 3",
     "ddd",
     {"1"},
     1,
     ReadFailure{Kind::badValue, 1, "item 2", "x"}},
    {"AsterisksAreNoNumber",
     "1\n*********  .35",
     "d|dd",
     {"1"},
     2,
     ReadFailure{Kind::badValue, 2, "item 1", "*********"}},
    {"RepeatCountRefused", "3*1", "d", {}, 1, ReadFailure{Kind::badValue, 1, "item 1", "3*1"}},
    {"IntegerRefusesReal", "12.", "i", {}, 1, ReadFailure{Kind::badValue, 1, "item 1", "12."}},
    {"TextNeedsApostrophes", "ABC 1", "t", {}, 1, ReadFailure{Kind::badValue, 1, "item 1", "ABC"}},
    {"TextNotClosedOnItsLine",
     "'ABC DEF\n'",
     "t",
     {},
     1,
     ReadFailure{Kind::badValue, 1, "item 1", "'ABC DEF"}},
    {"TextRunningIntoCharacters",
     "'AB'C 1",
     "t",
     {},
     1,
     ReadFailure{Kind::badValue, 1, "item 1", "'AB'C"}},
    {"NumberInApostrophesRefused",
     "'1 2' 3",
     "d",
     {},
     1,
     ReadFailure{Kind::badValue, 1, "item 1", "'1"}},
};
INSTANTIATE_TEST_SUITE_P(Input, ReaderStatements, ::testing::ValuesIn(readerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReaderStatements, RuntimeTargetListReadsPairsAcrossLines) {
  // The first line supplies three of the four coordinates and the second the last one; "rest" is
  // discarded with its line.
  TextLines lines("0.0 0.0 30.0\n 0.0 rest\n15.0");
  Reader reader(lines);
  std::array<double, 4> wheel{};
  std::vector<Target> targets;
  for (std::size_t j = 0; j < wheel.size(); ++j) {
    targets.emplace_back(wheel[j], "wheel coordinate " + std::to_string(j + 1));
  }
  EXPECT_EQ(reader.read(targets), std::nullopt);
  EXPECT_EQ(wheel, (std::array<double, 4>{0.0, 0.0, 30.0, 0.0}));
  EXPECT_EQ(reader.lineNumber(), 2);
  EXPECT_EQ(reader.read(std::vector<Target>{}), std::nullopt);  // passes over one line
  EXPECT_EQ(reader.lineNumber(), 3);
}

}  // namespace
}  // namespace korvan::freeform
