/*
 * Checks the layout notation from parsing to finished records, and the reading of integer columns
 * from typed answers. A notation string becomes a Layout, which throws if it is malformed; format
 * then walks it with a list of values and gives lines plus a flag that says whether the last one
 * stays open. Tables of rows drive most tests: one fixture takes both the field rows and the
 * record rows, and two others only build layouts. The remaining tests call the single-field
 * functions, the record writer and the free-form helpers directly.
 */
#include "common/field_notation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvan::notation {
namespace {

// Makes padding in expected lines countable. For example, 6X followed by "500000." in F9.0 is 6
// skipped columns plus 2 of alignment, written blanks(8).
std::string blanks(std::size_t count) {
  return std::string(count, ' ');
}

// One write statement: the layout, its values and the records it gives.
struct FormatCase {
  const char* name;
  const char* notation;
  // The C++ type of each value must suit its descriptor: an integer for I, a floating value for F
  // and E, text for A. Write 4.0 and not 4 for an F field, or format throws.
  std::vector<Value> values;
  // One element per record, with the first character still in place, since carriage control is not
  // applied at this stage. A layout that runs to its end gives one record more than it has
  // slashes.
  std::vector<std::string> lines;
  // True only when format actually reaches a backslash. A layout that stops earlier for lack of
  // values leaves this false.
  bool keepsOpen = false;
};

// Prints the notation and not the row's name, which already appears in the name of the test.
void PrintTo(const FormatCase& row, std::ostream* out) {
  *out << row.notation;
}

// Two tables use this fixture, one for single fields and one for whole records, so a change to the
// test body affects both.
class LayoutFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LayoutFormat, GivesTheRecords) {
  const FormatCase& row = GetParam();
  const Records records = Layout(row.notation).format(row.values);
  EXPECT_EQ(records.lines, row.lines) << row.notation;
  EXPECT_EQ(records.keepsOpen, row.keepsOpen) << row.notation;
}

// Neither value has digits to print, so the rows that use them expect the field full of asterisks,
// with no sign or word.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Exact binary values quoted from their full decimal expansions:
// 2.675 is 2.67499999999999982236..., 1.005 is 1.00499999999999989341...,
// 12.345 is 12.34500000000000063948..., 0.35 is 0.34999999999999997779...,
// 0.05 is 0.05000000000000000277..., 0.99996E-3 is 0.00099996000000000004...
const FormatCase fieldCases[] = {
    // Iw
    {"IntegerRightAligned", "I3", {5}, {"  5"}},
    {"IntegerNegative", "I3", {-12}, {"-12"}},
    {"IntegerZero", "I1", {0}, {"0"}},
    {"IntegerTooWide", "I3", {1000}, {"***"}},
    {"IntegerNegativeTooWide", "I2", {-10}, {"**"}},
    {"IntegerLowest", "I20", {std::numeric_limits<long long>::min()}, {"-9223372036854775808"}},
    // Fw.d: rounding on the exact binary value, ties away from zero
    {"FixedTieAwayFromZero", "F4.0", {2.5}, {"  3."}},
    {"FixedNegativeTie", "F4.0", {-2.5}, {" -3."}},
    {"FixedExactTieInDecimals", "F5.2", {0.125}, {"  .13"}},
    {"FixedTieBelowInBinary", "F5.2", {2.675}, {" 2.67"}},
    {"FixedTieBelowInBinaryOne", "F5.2", {1.005}, {" 1.00"}},
    {"FixedTieAboveInBinary", "F6.2", {12.345}, {" 12.35"}},
    {"FixedQuarterTie", "F4.1", {0.25}, {"  .3"}},
    {"FixedNegativeQuarterTie", "F4.1", {-0.25}, {" -.3"}},
    {"FixedSmallRoundsUp", "F5.1", {-0.05}, {"  -.1"}},
    {"FixedCarryIntoNewDigit", "F3.0", {9.5}, {"10."}},
    // Fw.d: no zero before the point, unless the field has no other digit
    {"FixedNoLeadingZero", "F4.2", {0.35}, {" .35"}},
    {"FixedNegativeFillsField", "F4.2", {-0.35}, {"-.35"}},
    {"FixedZero", "F7.2", {0.0}, {"    .00"}},
    {"FixedNegativeZeroDigitsNoSign", "F7.2", {-0.001}, {"    .00"}},
    {"FixedMinusZeroNoSign", "F7.2", {-0.0}, {"    .00"}},
    {"FixedNoDecimalsBelowHalf", "F4.0", {0.3}, {"  0."}},
    {"FixedNoDecimalsNegativeBelowHalf", "F4.0", {-0.3}, {"  0."}},
    {"FixedNoDecimalsRoundsToOne", "F4.0", {0.7}, {"  1."}},
    {"FixedNoDecimalsNegativeRoundsToOne", "F4.0", {-0.7}, {" -1."}},
    {"FixedSingleStepWidened", "F5.3", {0.1f}, {" .100"}},
    {"FixedSubnormal", "F5.2", {5e-324}, {"  .00"}},
    {"FixedLargeExact", "F25.0", {1e22}, {" 10000000000000000000000."}},
    // Fw.d: too wide, not finite
    {"FixedJustFits", "F9.0", {99999999.4}, {"99999999."}},
    {"FixedOverflowFromHalf", "F9.0", {99999999.5}, {"*********"}},
    {"FixedModulusOfTenToTheNinth", "F9.0", {1e9}, {"*********"}},
    {"FixedTooWideWithDecimals", "F4.2", {10.0}, {"****"}},
    {"FixedNaN", "F6.2", {nan}, {"******"}},
    {"FixedInfinity", "F6.2", {-infinity}, {"******"}},
    // Ew.d
    {"ExponentZero", "E10.4", {0.0}, {" .0000E+00"}},
    {"ExponentMinusZero", "E10.4", {-0.0}, {" .0000E+00"}},
    {"ExponentSmall", "E10.4", {1.234e-4}, {" .1234E-03"}},
    {"ExponentNegativeSmall", "E10.4", {-1.234e-4}, {"-.1234E-03"}},
    {"ExponentStrainFillsField", "E10.4", {-0.00012341}, {"-.1234E-03"}},
    {"ExponentRenormalised", "E10.4", {0.99996e-3}, {" .1000E-02"}},
    {"ExponentRoundsUp", "E10.4", {123456.0}, {" .1235E+06"}},
    {"ExponentHalf", "E10.4", {0.5}, {" .5000E+00"}},
    {"ExponentTie", "E8.1", {0.25}, {"  .3E+00"}},
    {"ExponentWide", "E12.4", {1.0}, {"   .1000E+01"}},
    {"ExponentNinetyNine", "E10.4", {1e-100}, {" .1000E-99"}},
    {"ExponentThreeDigitsNegative", "E10.4", {1e-101}, {" .1000-100"}},
    {"ExponentThreeDigitsPositive", "E10.4", {1.5e200}, {" .1500+201"}},
    {"ExponentLargest", "E10.4", {std::numeric_limits<double>::max()}, {" .1798+309"}},
    {"ExponentSubnormal", "E10.4", {5e-324}, {" .4941-323"}},
    {"ExponentTooWide", "E9.4", {-1.0}, {"*********"}},
    {"ExponentNaN", "E10.4", {nan}, {"**********"}},
    {"ExponentInfinity", "E10.4", {infinity}, {"**********"}},
    // A and Aw
    {"TextWhole", "A", {"HELLO WORLD"}, {"HELLO WORLD"}},
    {"TextCut", "A5", {"HELLO WORLD"}, {"HELLO"}},
    {"TextRightAligned", "A8", {"AB"}, {"      AB"}},
    {"TextEmpty", "A", {""}, {""}},
};
// Rounding comes before the width check: 99999999.5 in F9.0 becomes "100000000.", ten characters,
// and so nine asterisks. It also comes before the sign is chosen, so -0.001 in F7.2 gives ".00"
// without a minus. In E10.4, 0.99996e-3 rounds up to 1.0000 and is shifted to ".1000E-02". A
// three-digit exponent drops the E to keep its four columns, as in ".1500+201".
INSTANTIATE_TEST_SUITE_P(Fields, LayoutFormat, ::testing::ValuesIn(fieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Formatting stops at the first field that has no value left. Text before that field is written,
// but blanks from X directly before it are not: "1X I2 ..." with no values gives "", while "1X
// 'LOAD NUMBER: ' I2" gives " LOAD NUMBER: ". Blanks at the end of a finished record do stay, so
// "I2 3X" with 5 gives " 5   ". Once the last value is used, text, slashes and a backslash are
// still carried out until another field asks for a value.
const FormatCase recordCases[] = {
    {"TitleAfterThreeEmptyRecords", "/ / / 1X A5", {"TITLE"}, {"", "", "", " TITLE"}},
    {"SlashAtEndGivesEmptyRecord",
     "1X 'ENTER FOR LAYER NO.: ' I2 /",
     {3},
     {" ENTER FOR LAYER NO.:  3", ""}},
    {"GroupOfSlashes", "2(/)", {}, {"", "", ""}},
    {"BlankRecordThenRule", "1X / 80('=')", {}, {" ", std::string(80, '=')}},
    {"StructureTableLayer",
     "6X F9.0 5X F4.2 7X F8.2 / 46X F10.0",
     {500000.0, 0.35, 4.0, 1.0},
     {blanks(8) + "500000." + blanks(6) + ".35" + blanks(11) + "4.00", blanks(54) + "1."}},
    {"ValuesRunOutAfterRatio",
     "6X F9.0 5X F4.2 7X F8.2 / 46X F10.0",
     {10000.0, 0.45},
     {blanks(9) + "10000." + blanks(6) + ".45"}},
    {"TextAfterLastValueStillWritten",
     "/ / 5X A20 / 10X 'DESIGN LOAD=' 1X F8.0 1X 'LBS IS THIS OK (Y/N) <CR>=Y ==> ' \\",
     {"TWIN WHEEL TEST", 100000.0},
     {"", "", blanks(10) + "TWIN WHEEL TEST",
      blanks(10) + "DESIGN LOAD=  100000. LBS IS THIS OK (Y/N) <CR>=Y ==> "},
     true},
    {"PromptKeepsRecordOpen", "1X A \\", {"ENTER = "}, {" ENTER = "}, true},
    {"TextPromptKeepsRecordOpen", "'            ' \\", {}, {blanks(12)}, true},
    {"TrailingBlanksKept", "I2 3X", {5}, {" 5   "}},
    {"DoubledApostrophe", "1X 'POISSON''S RATIO'", {}, {" POISSON'S RATIO"}},
    {"AdjacentTexts",
     "/ ' ' 'INTEGRATION STEP : ' F5.3",
     {0.1f},
     {"", " INTEGRATION STEP :  .100"}},
    {"CommasSeparate", "1X,I2,',',I2", {1, 2}, {"  1, 2"}},
    {"RepeatedText", "5X 15('*')", {}, {"     ***************"}},
    {"RepeatedDescriptor", "3I2", {1, 2, 3}, {" 1 2 3"}},
    {"GroupWithValues", "2(I2 'x')", {1, 2}, {" 1x 2x"}},
    {"GroupValuesRunOut", "2(I2 'x')", {1}, {" 1x"}},
    {"NestedGroups", "2(1X 2(I1))", {1, 2, 3, 4}, {" 12 34"}},
    {"ThreeRealsInGroup", "1X I2 3(F6.1 1X)", {4, 1.0, -2.5, 30.0}, {"  4   1.0   -2.5   30.0 "}},
    {"ProblemHeader",
     "/ 10X 16('*') 'KORVAN RZT-07.90.18' 16('*') / 20X 'P R O B L E M   N U M B E R  = ' I3 / "
     "10X 10('*') 'EXECUTED: ' I2 '-' I2 '-' I4 ' @ ' I2 ':' I2 13('*')",
     {1, 5, 9, 2026, 7, 5},
     {"", blanks(10) + std::string(16, '*') + "KORVAN RZT-07.90.18" + std::string(16, '*'),
      blanks(20) + "P R O B L E M   N U M B E R  =   1",
      blanks(10) + std::string(10, '*') + "EXECUTED:  5- 9-2026 @  7: 5" + std::string(13, '*')}},
    {"NoValuesStopsAtFirstField", "1X 'LOAD NUMBER: ' I2", {}, {" LOAD NUMBER: "}},
    {"BackslashNotReachedEndsRecord", "1X I2 ' ==> ' \\", {}, {""}},
};
// The suite prefix differs from that of the field rows, which lets both tables feed the same
// fixture without a clash of names.
INSTANTIATE_TEST_SUITE_P(Records, LayoutFormat, ::testing::ValuesIn(recordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every layout of the two programs' files and screens parses.
class SystemLayouts : public ::testing::TestWithParam<const char*> {};

TEST_P(SystemLayouts, Parse) {
  // The braces matter: as a statement, Layout(GetParam()) would declare a function named GetParam
  // and build nothing. Only parsing is checked here; no values are formatted.
  EXPECT_NO_THROW(Layout{GetParam()});
}

// Long layouts are split into adjacent string literals that the compiler joins. A comma missing
// between two rows would therefore merge them into one layout without an error, and a comma added
// inside a split layout would test its halves separately.
const char* const systemLayouts[] = {
    // problem data file
    "5X 'NO. OF PROBLEMS'",
    "5X 15('*')",
    "33X 'TITLE'",
    "72('*')",
    "A",
    "' E, PSI     NU   THICK., IN  SLIP'",
    "9('*') 2X 4('*') 2X 10('*') 2X 5('*')",
    "F9.0 2X F4.2 4X F5.1 4X F5.0",
    "F9.0 2X F4.2",
    "'NO. OF LOADED AREAS'",
    "19('*')",
    "'LOAD, LBS  RAD.,IN  X, IN   Y, IN'",
    "9('*') 1X 7('*') 1X 7('*') 1X 7('*')",
    "1X F8.0 1X F7.3 1X F7.2 1X F7.2",
    "'NO. OF EVALUATION POSITIONS'",
    "27('*')",
    "' LAYER X, IN   Y, IN   Z, IN'",
    "1X 5('*') 1X 7('*') 1X 7('*') 1X 7('*')",
    "2X I3 2X F7.2 1X F7.2 1X F7.2",
    "33X 'TITLE' / 72('*')",
    "' E, PSI     NU   THICK., IN  SLIP' / 9('*') 2X 4('*') 2X 10('*') 2X 5('*')",
    "'NO. OF LOADED AREAS' / 19('*')",
    "'LOAD, LBS  RAD.,IN  X, IN   Y, IN' / 9('*') 1X 7('*') 1X 7('*') 1X 7('*')",
    "'NO. OF EVALUATION POSITIONS' / 27('*')",
    "' LAYER X, IN   Y, IN   Z, IN' / 1X 5('*') 1X 7('*') 1X 7('*') 1X 7('*')",
    // report
    "/ 10X 16('*') 'KORVAN RZT-07.90.18' 16('*') / 20X 'P R O B L E M   N U M B E R  = ' I3 / "
    "10X 10('*') 'EXECUTED: ' I2 '-' I2 '-' I4 ' @ ' I2 ':' I2 13('*')",
    "/ / / 1X A79",
    "/ 25X 'STRUCTURE INFORMATION' / 25X 21('*')",
    "/ 46X 'INTERFACE' / 7X 'MODULUS' 5X 'POISSON' 4X 'THICKNESS' 7X '1=NO SLIP' / 9X 'PSI' 8X "
    "'RATIO' 8X 'IN' 8X '>1=PARTIAL SLIP' / 6X 9('*') 4X 7('*') 4X 9('*') 4X 15('*') /",
    "6X F9.0 5X F4.2 7X F8.2 / 46X F10.0",
    "/ ' ' 'INTEGRATION STEP : ' F5.3",
    "/ / 28X 'LOAD INFORMATION  ' / 28X 16('*')",
    "/ 6X 'LOAD' 4X 'RADIUS' 6X 'LOAD' 7X 'CO-ORDINATES, IN' / 7X 'NO.' 6X 'IN' 9X 'LB' 11X 'X' "
    "9X 'Y' / 6X 4('*') 4X 6('*') 4X 8('*') 4X 9('*') 1X 9('*') /",
    "7X I2 5X F6.2 4X F8.0 4X F9.2 1X F9.2",
    "/ / / / 1X 72('*')",
    "1X 72('*') / / 30X 'POSITION:' I3 / 17X 'CO-ORDINATES, IN' / 6X 'LAYER     X         Y      "
    "   Z' / 6X '***** ********* ********* *********' / 8X I1 3X F9.2 1X F9.2 1X F9.2 / /",
    "27X 'X' 13X 'Y' 13X 'Z' / 23X 10('*') 4X 10('*') 4X 10('*') / 1X 'NORMAL STRESS, PSI     ' "
    "F8.1 6X F8.1 6X F8.1 / 1X 'SHEAR STRESS, PSI      ' F8.1 6X F8.1 6X F8.1 / 1X 'NORMAL "
    "STRAIN, IN/IN  ' E10.4 4X E10.4 4X E10.4 / 1X 'DISPLACEMENT, MILS     ' F9.3 5X F9.3 5X F9.3 "
    "/ / 1X 72('*')",
    "1X 72('*')",
    "33X 'KORVAN'",
    "17X 'FIVE LAYER, LINEAR, ELASTIC PROGRAM'",
    "14X 'STRESSES, STRAINS, & DISPLACEMENTS COMPUTED'",
    "24X 'BY THE PROGRAM \"ORB5\"'",
    "35X 'BY'",
    "27X 'AND MODIFIED BY'",
    // screens
    "1X A \\",
    "4X 'THIS PROGRAM CREATES A DATA FILE FOR THE ELASTIC' ' LAYER' / 1X 'PROGRAM \"KORVAN\": ' "
    "'[VERSION RZT-07.90.18]' / 1X 61('*') / / 1X 'ENTER A NAME FOR YOUR DATA FILE' / 1X '==> ' \\",
    "A \\",
    "I3",
    "1X 'INPUT TITLE FOR PROBLEM NO. ' I2 / 1X '==> ' \\",
    "1X 'ENTER FOR LAYER NO.: ' I2 /",
    "1X ' ENTER  FOR LAYER NO.: ' I2 /",
    "1X 'ENTER  FOR LAYER NO.: ' I2 /",
    "1X 'SLIP CONDITIONS:  1= COMPLETE ADHESION' / 1X '                  2-1000= PARTIAL SLIP' / "
    "1X '                  0= FULL SLIP [FULL SLIP AT' / 1X '                     INTERFACES 1 AND "
    "2, FULL' / 1X '                     ADHESION AT INTERFACE 3' / / 1X '  ENTER LAYER INTERFACE "
    "CONDITION ==> ' \\",
    "/ 1X 'DO YOU WANT TO:' / 5X '1) ENTER LOAD INFORMATION ' / 5X 'OR,' / 5X '2) USE INFORMATION "
    "STORED IN ACDATA' / 12X 'ENTER 1 OR 2 ==> ' \\",
    "1X '** LOAD INFO. **' / / 1X 'LOAD NUMBER: ' I2",
    "1X '** EVALUATION POSITIONS **' / / 1X 'POSITION NUMBER: ' I2",
    "1X '1) TITLE          : ' A50 / /",
    "A20 \\",
    "A30 \\",
    "I1",
    "A12 \\",
    "1X / 80('=')",
    "'            ' \\",
    "/",
    "F11.2",
    "2(/)",
    "1X '1) NUMBER OF LOADED AREAS : ' I2",
    "1X I2 ')' ' LOADED AREA NUMBER' I3 / 5X 'RADIUS OF LOADED AREA (IN) : ' F9.2 / 5X 'VERTICAL "
    "LOAD (LB)         : ' F9.0 / 5X 'X-COORDINATE  (IN)         : ' F9.2 / 5X 'Y-COORDINATE  (IN) "
    "        : ' F9.2",
    "1X ' 1) NUMBER OF EVALUATION POSITIONS : ' I2 / 4X 'POSITION  LAYER   X, IN.    Y, IN.    Z, "
    "IN.'",
    "1X I2 ')' 4X I3 6X I2 3X F8.2 2X F8.2 2X F8.2",
    "1X ' 1) NUMBER OF EVALUATION POSITIONS : ' I2 / 5X 'POS LAYER X, IN. Y, IN. Z, IN.' 6X 'POS "
    "LAYER X, IN. Y, IN. Z, IN.'",
    "1X I2 ')' 1X I3 2X I2 3X 3(F6.1 1X) 1X I2 ')' 1X I3 2X I2 3X 3(F6.1 1X)",
    "1X I2 ')' 1X I3 2X I2 3X F6.1 1X F6.1 1X F6.1",
    "/ 1X 'THERE ARE CURRENTLY ' I2 ' AIRCRAFT IN \"ACDATA\"' /",
    "1X 'AIRCRAFT' 8X 'AIRCRAFT' 11X 'AIRCRAFT' 8X 'AIRCRAFT' / 2X 'ID NO.' 4X 'TITLE-DESCRIPTION' "
    "8X 'ID NO.' 4X 'TITLE-DESCRIPTION' / 1X 8('*') 2X 20('*') 5X 8('*') 2X 20('*')",
    "4X I2 5X A20 8X I2 5X A20",
    "4X I2 5X A20",
    "1X 'INPUT ID NO. FOR AIRCRAFT TO BE CONSIDERED ==> ' \\",
    "/ / 5X A20 / 10X 'DESIGN LOAD=' 1X F8.0 1X 'LBS IS THIS OK (Y/N) <CR>=Y ==> ' \\",
    "/ / 1X 'AIRCRAFT TO BE EVALUATED : '",
    "4X I2 10X A20 11X F8.0",
};
// No name generator is given, because notation contains characters that test names do not allow.
// The tests are numbered by position, so a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Notation, SystemLayouts, ::testing::ValuesIn(systemLayouts));

// Malformed notation is refused when the layout is built.
class MalformedLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedLayout, Throws) {
  // Braces again force an object to be built. The exact type matters: a more general
  // std::logic_error would not satisfy this check.
  EXPECT_THROW(Layout{GetParam()}, std::invalid_argument);
}

// Some rows show rules that are easy to miss. A backslash may stand only at the very end and
// outside groups, a repeated text needs brackets, so "3'a'" is refused, and letters must be
// capitals. A doubled apostrophe does not close a text, which leaves "'it''s" unfinished. The last
// two rows are spelled correctly but ask for very large records: 1000 times 1000 blanks is a
// million columns.
const char* const malformedLayouts[] = {
    "I",    "I0",     "F9",    "F9.",    "F9.2.1",   "E10",  "E10.0",  "A0",
    "3",    "0X",     "X",     "Q",      "i3",       "(I2",  "I2)",    "2(I2 (I1)",
    "'abc", "'it''s", "\\ I2", "/ \\ /", "2(I2 \\)", "3'a'", "99999X", "1000(1000(1X))",
};
INSTANTIATE_TEST_SUITE_P(Notation, MalformedLayout, ::testing::ValuesIn(malformedLayouts));

// std::invalid_argument derives from std::logic_error, so the layouts here must be well formed;
// otherwise a parsing error would satisfy the check and hide the case meant. There is no
// conversion between integers and reals, even for a whole number such as 2.0.
TEST(LayoutFormatErrors, ValueOfWrongTypeOrSurplusThrows) {
  EXPECT_THROW(Layout("I2").format({2.0}), std::logic_error);
  EXPECT_THROW(Layout("F5.2").format({3}), std::logic_error);
  EXPECT_THROW(Layout("E10.4").format({"x"}), std::logic_error);
  EXPECT_THROW(Layout("A").format({1}), std::logic_error);
  // Too many values is an error, while too few merely ends the output early.
  EXPECT_THROW(Layout("I2 I2").format({1, 2, 3}), std::logic_error);
  EXPECT_THROW(Layout("'NO DATA'").format({1}), std::logic_error);
}

// These direct calls use widths and decimals that a parsed layout would refuse. The numeric
// functions fill the width with asterisks, and a negative width leaves nothing to fill, hence the
// empty string. For text, a width of 0 means the whole text and not an empty field.
TEST(SingleFields, ImpossibleFieldsGiveAsterisksNotACrash) {
  EXPECT_EQ(formatFixed(1.0, 3, -1), "***");
  EXPECT_EQ(formatExponent(1.0, 4, 0), "****");
  EXPECT_EQ(formatInteger(5, -2), "");
  EXPECT_EQ(formatText("ABC", 0), "ABC");
}

TEST(LayoutFormat, RuntimeValueListMatchesInitializerList) {
  const Layout layout("2X I3 2X F7.2 1X F7.2 1X F7.2");
  // The list mixes an integer for I3 with reals for the F7.2 fields. The zero is written 0.0,
  // since a plain 0 would be an integer and be rejected. This form serves callers that know the
  // number of values only at run time.
  const std::vector<Value> values{2, 0.0, -1.5, 4.0};
  EXPECT_EQ(layout.format(values).lines,
            std::vector<std::string>{"    2      .00   -1.50    4.00"});
}

TEST(WriteRecords, EveryRecordKeepsItsFirstCharacterAndEndsTheLine) {
  std::ostringstream file;
  // The layout gives "", " TEXT" and "0X", the last one left open. Written to a file, the '0' is
  // ordinary data and the backslash has no effect: the last line is ended like the others.
  writeRecords(file, Layout("/ 1X A / '0X' \\").format({"TEXT"}));
  EXPECT_EQ(file.str(), "\n TEXT\n0X\n");
}

// The added blank comes on top of any blank in the text, so a text that begins with one ends up
// with two. An integer takes 12 characters in all: the blank, then 11 columns, which -2147483648
// fills exactly.
TEST(FreeFormOutput, TextHasOneBlankAndIntegerElevenColumns) {
  EXPECT_EQ(freeFormText(" FILE ALREADY EXISTS!!!").lines,
            std::vector<std::string>{"  FILE ALREADY EXISTS!!!"});
  EXPECT_EQ(freeFormInteger(1).lines, std::vector<std::string>{"           1"});
  EXPECT_EQ(freeFormInteger(-2147483648LL).lines, std::vector<std::string>{" -2147483648"});
}

// Iw input of a typed answer: the first w columns, blanks counting as nothing.
struct FieldInputCase {
  const char* line;
  // Empty for a blank field as well as for one that is not an integer, so a caller cannot tell the
  // two apart from the result alone.
  std::optional<std::int32_t> value;
};

class IntegerFieldInput : public ::testing::TestWithParam<FieldInputCase> {};

TEST_P(IntegerFieldInput, ReadsTheColumns) {
  // The width is fixed at 3 for all rows, so expected values must be worked out from the first
  // three characters of the line.
  EXPECT_EQ(readIntegerField(GetParam().line, 3), GetParam().value) << GetParam().line;
}

// "1234" loses its fourth column and gives 123, and "1 2" closes up to 12. A field of blanks gives
// no value, not 0. A tab does not count as a blank, so "\t3" is refused, and so is a sign without
// digits.
const FieldInputCase integerFieldCases[] = {
    {"12", 12},           {"1234", 123},         {"  7", 7},
    {"1 2", 12},          {" -5", -5},           {"+4", 4},
    {"", std::nullopt},   {"   ", std::nullopt}, {"1.5", std::nullopt},
    {"ab", std::nullopt}, {"\t3", std::nullopt}, {"-", std::nullopt},
};
INSTANTIATE_TEST_SUITE_P(Fields, IntegerFieldInput, ::testing::ValuesIn(integerFieldCases));

}  // namespace
}  // namespace korvan::notation
