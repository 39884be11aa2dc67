/*
 * Checks the exact bytes a console sends to the screen when the first character of a record
 * controls the line, and how writes and keyboard reads affect each other. Each test joins a
 * Console to string streams, feeds it records that are mostly built by a Layout, and compares the
 * collected output. The state that matters between calls is the open record: a following write
 * continues it, while a keyboard read closes it. The order of writes and reads in a test therefore
 * decides which leading blanks appear.
 */
#include "common/console.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace korvan {
namespace {

using notation::Layout;
using notation::Records;

// One write statement on a fresh console, and the bytes it shows.
struct ScreenCase {
  const char* name;
  Records records;
  std::string shown;
};

void PrintTo(const ScreenCase& row, std::ostream* out) {
  *out << row.name;
}

class CarriageControl : public ::testing::TestWithParam<ScreenCase> {};

// The console is new for each row, so no open record is left over and the first character of the
// first record always acts as control.
TEST_P(CarriageControl, ShowsTheRecord) {
  std::istringstream keyboard;
  std::ostringstream screen;
  Console console(keyboard, screen);
  console.write(GetParam().records);
  EXPECT_EQ(screen.str(), GetParam().shown);
}

// In the last row the layout gives two records, " " and 80 equals signs. The first loses its blank
// and shows an empty line; the second loses one '=' to carriage control, which leaves 79.
const ScreenCase carriageControlCases[] = {
    {"BlankShowsNothingBefore", {{" TEXT"}}, "TEXT\n"},
    {"ZeroGivesEmptyLineFirst", {{"0TEXT"}}, "\nTEXT\n"},
    {"OneGivesFormFeedFirst", {{"1TEXT"}}, "\fTEXT\n"},
    {"PlusGivesCarriageReturnFirst", {{"+TEXT"}}, "\rTEXT\n"},
    {"OtherCharacterActsAsBlank", {{"=TEXT"}}, "TEXT\n"},
    {"EmptyRecordShowsOnlyItsEnd", {{""}}, "\n"},
    {"SlashesEndRecordsAndStartNewOnes", {{"", " A", "0B"}}, "\nA\n\nB\n"},
    {"OpenRecordHasNoLineEnd", {{" FIRST", " PROMPT = "}, true}, "FIRST\nPROMPT = "},
    {"RowOfEqualsShowsSeventyNine", Layout("1X / 80('=')").format(),
     "\n" + std::string(79, '=') + "\n"},
};
INSTANTIATE_TEST_SUITE_P(Screen, CarriageControl, ::testing::ValuesIn(carriageControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The 1X supplies the control character, so the text itself is shown whole. The backslash leaves
// the record open and the cursor after the prompt.
const Layout prompt("1X A \\");

TEST(ConsoleRecords, NextWriteContinuesAnOpenRecordShowingItsFirstCharacter) {
  std::istringstream keyboard;
  std::ostringstream screen;
  Console console(keyboard, screen);
  // This starts a record, so the first of its four leading blanks is taken as control and three
  // are shown.
  console.write(Layout("A30 \\"), {"    LAYER NUMBER              "});
  console.write(Layout("A12 \\"), {"1           "});
  // The 1X record continues the open line, so its blank is shown after the 11 that pad the "1",
  // and then the line ends. The next record starts afresh and shows one '=' of two.
  console.write(Layout("1X / 2('=')"));
  console.write(Layout("1X 'NEXT'"));
  EXPECT_EQ(screen.str(), "   LAYER NUMBER              1            \n=\nNEXT\n");
}

TEST(ConsoleRecords, KeyboardReadClosesTheOpenRecordSilently) {
  std::istringstream keyboard("answer\r\n");
  std::ostringstream screen;
  Console console(keyboard, screen);
  console.write(prompt, {"==> "});
  EXPECT_EQ(console.nextLine(), "answer");
  // The read has closed the record, so the blank from 1X is control again. Had it stayed open, the
  // screen would show "==>  NEXT" with two blanks.
  console.write(prompt, {"NEXT"});
  EXPECT_EQ(screen.str(), "==> NEXT");
  EXPECT_EQ(console.nextLine(), std::nullopt);
}

// The example of the console conventions, byte for byte.
TEST(ConsoleRecords, MissingInputFileThenGoodOneOnOneLine) {
  std::istringstream keyboard("missing.dat\ngood.dat\n");
  std::ostringstream screen;
  Console console(keyboard, screen);
  console.write(prompt, {"ENTER INPUT DATA FILENAME = "});
  EXPECT_EQ(console.nextLine(), "missing.dat");
  console.write(prompt, {"INPUT FILE DOES NOT EXIST!!!  TRY AGAIN!"});
  // No read comes between this write and the one before, so this prompt continues the open record
  // and its leading blank shows after "AGAIN!".
  console.write(prompt, {"ENTER INPUT DATA FILENAME = "});
  EXPECT_EQ(console.nextLine(), "good.dat");
  console.write(prompt, {"ENTER OUTPUT DATA FILENAME = "});
  EXPECT_EQ(screen.str(),
            "ENTER INPUT DATA FILENAME = INPUT FILE DOES NOT EXIST!!!  TRY AGAIN! ENTER INPUT DATA "
            "FILENAME = ENTER OUTPUT DATA FILENAME = ");
}

TEST(ConsoleRecords, FreeFormTextShowsItsOwnLeadingBlank) {
  std::istringstream keyboard;
  std::ostringstream screen;
  Console console(keyboard, screen);
  // freeFormText puts a blank of its own in front. That one is used up as control, and the blank
  // inside the text survives.
  console.write(notation::freeFormText(" FILE ALREADY EXISTS!!!  PLEASE TRY AGAIN!"));
  console.write(Layout("1X A I11"), {"KORVAN (RZT-07.90.18) EXECUTING PROBLEM NO. ===>", 12});
  EXPECT_EQ(screen.str(),
            " FILE ALREADY EXISTS!!!  PLEASE TRY AGAIN!\n"
            "KORVAN (RZT-07.90.18) EXECUTING PROBLEM NO. ===>         12\n");
}

// Counts the flushes that reach the screen's buffer.
class FlushCountingBuffer final : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  // A stream's flush reaches its buffer through this call. The base result is passed on because a
  // return of -1 would mark the stream as bad.
  int sync() override {
    ++flushes;
    return std::stringbuf::sync();
  }
};

TEST(ConsoleRecords, ScreenIsFlushedBeforeEveryKeyboardRead) {
  FlushCountingBuffer buffer;
  std::ostream screen(&buffer);
  std::istringstream keyboard("1\n");
  Console console(keyboard, screen);
  console.write(prompt, {"==> "});
  EXPECT_EQ(buffer.flushes, 0);
  console.nextLine();
  EXPECT_EQ(buffer.flushes, 1);
  // The only line is already used up, yet the flush still happens, because it comes before the
  // outcome of the read is known.
  console.nextLine();
  EXPECT_EQ(buffer.flushes, 2);
}

TEST(ConsoleRecords, ReaderTakesTypedValuesThroughTheConsole) {
  // One line per stage: the empty line is passed over, "abc" is reported as the failure, and the
  // second read takes 7 and ignores "rest".
  std::istringstream keyboard("\nabc\n 7 rest\n");
  std::ostringstream screen;
  Console console(keyboard, screen);
  freeform::Reader reader(console);
  std::int32_t choice = -1;
  const auto failure = reader.read({{choice, "choice"}});
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->found, "abc");
  EXPECT_EQ(reader.read({{choice, "choice"}}), std::nullopt);
  EXPECT_EQ(choice, 7);
}

}  // namespace
}  // namespace korvan
