// The program run: naming and creating the data file, the problem count,
// the order of the groups, the normal end and the end of keyboard input.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/prep/prep_session.hpp"

namespace korvan::prep::testing {
namespace {

// Kept apart from the opening text because the program clears the screen only the first time it
// shows the opening.
const std::string clearScreen(24, '\n');
const std::string openingScreen =
    "   THIS PROGRAM CREATES A DATA FILE FOR THE ELASTIC LAYER\n"
    "PROGRAM \"KORVAN\": [VERSION RZT-07.90.18]\n" +
    std::string(61, '*') +
    "\n"
    "\n"
    "ENTER A NAME FOR YOUR DATA FILE\n"
    "==> ";
const std::string countPrompt = "INPUT: NUMBER OF PROBLEMS= ";
// Printed at a normal end only, so the tests also use its absence to recognise a run that was cut
// short.
const std::string stopLine = "Stop - Program terminated.\n";

// Types the complete example and compares the saved file with the expected one byte for byte.
TEST(PrepDialogue, WritesTheExampleFileOfTheDataFormat) {
  PrepSession prep;
  const Session session = prep.run(exampleScript());
  EXPECT_EQ(session.status, 0);
  EXPECT_EQ(session.errors, "");
  EXPECT_EQ(prep.fileText("check.dat"), exampleDataFile());
  // Guards the subtraction below: the sizes are unsigned, so a screen shorter than the stop line
  // would wrap round to a huge start position.
  ASSERT_GE(session.screen.size(), stopLine.size());
  EXPECT_EQ(session.screen.substr(session.screen.size() - stopLine.size()), stopLine);
}

// The program must not overwrite a file it did not create. The first name is taken, the second is
// free, and the 0 ends the run without any problem to enter.
TEST(PrepDialogue, RefusesAnExistingFileAndAsksForAnotherName) {
  PrepSession prep;
  prep.writeFile("check.dat", "keep me\n");
  const Session session = prep.run({"check.dat", "new.dat", "0"});
  EXPECT_EQ(session.status, 0);
  EXPECT_EQ(prep.fileText("check.dat"), "keep me\n");
  // The message follows the prompt on the same line when the input is
  // piped; the opening is shown again without the empty lines.
  EXPECT_EQ(session.screen, clearScreen + openingScreen +
                                " FILE ALREADY EXISTS!!!  PLEASE TRY AGAIN!\n" + openingScreen +
                                countPrompt + stopLine);
  // With no problems the file is just its header, with the count right-aligned to column 12.
  EXPECT_EQ(prep.fileText("new.dat"), "     NO. OF PROBLEMS\n     ***************\n           0\n");
}

TEST(PrepDialogue, RefusalNamesTheFileOnStandardErrorAndLongNamesAreUsedWhole) {
  PrepSession prep;
  prep.writeFile("check.dat", "keep me\n");
  // A name of 104 characters, to show that it is not cut off at some fixed length.
  const std::string longName = std::string(100, 'n') + ".dat";
  const Session session = prep.run({"check.dat", longName, "0"});
  EXPECT_EQ(session.status, 0);
  // The message gives the full path that was tried, followed by the reason from the system.
  EXPECT_EQ(session.errors, "korvan-prep: cannot create the data file \"" +
                                (prep.directory() / "check.dat").string() + "\": File exists\n");
  EXPECT_EQ(prep.fileText(longName), "     NO. OF PROBLEMS\n     ***************\n           0\n");
}

struct ProblemCountCase {
  // Each entry is one answer to the count prompt, so more than one entry means that those before
  // the last are refused.
  Script typed;
  std::string headerCount;  // the third line of the file
  int status;               // 0 when no problem is owed, else 1 (the keyboard ends)
};

void PrintTo(const ProblemCountCase& row, std::ostream* out) {
  *out << describe(row.typed);
}

class ProblemCount : public ::testing::TestWithParam<ProblemCountCase> {};

// The count comes from columns 1 to 3 of the typed line, blanks ignored.
TEST_P(ProblemCount, IsReadFromTheFirstThreeColumns) {
  const ProblemCountCase& row = GetParam();
  PrepSession prep;
  // Nothing is typed after the count. A count above 0 therefore runs out of input at the title of
  // problem 1, which gives status 1, while 0 ends normally.
  const Session session = prep.run(joined({{"counts.dat"}, row.typed}));
  EXPECT_EQ(session.status, row.status);
  // The prompt appears once for each typed line, which shows that the refused answers were asked
  // again and the last was taken.
  EXPECT_EQ(occurrences(session.screen, countPrompt), row.typed.size());
  const std::vector<std::string> lines = linesOf(prep.fileText("counts.dat"));
  // The header is written as soon as the count is accepted, so all three lines are there even when
  // the run ends early.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2], row.headerCount);
}

// In 1234 the fourth digit is lost and 123 remains, and 1 2 closes up to 12. In the line with 0
// and 5, the 5 stands in column 4 and is not seen. An empty line counts as 0, while negative
// numbers, letters and 1.5 are refused.
INSTANTIATE_TEST_SUITE_P(Cases, ProblemCount,
                         ::testing::Values(ProblemCountCase{{"12"}, "          12", 1},
                                           ProblemCountCase{{"1234"}, "         123", 1},
                                           ProblemCountCase{{"1 2"}, "          12", 1},
                                           ProblemCountCase{{"  7"}, "           7", 1},
                                           ProblemCountCase{{"0"}, "           0", 0},
                                           ProblemCountCase{{""}, "           0", 0},
                                           ProblemCountCase{{" 0 5"}, "           0", 0},
                                           ProblemCountCase{{"-2", "-1", "0"}, "           0", 0},
                                           ProblemCountCase{{"x", "1.5", "3"}, "           3", 1}));

// Says where the example script is cut, how much of the file must exist by then and which answer
// the program was waiting for.
struct EndOfInputCase {
  std::size_t answersTyped;  // of the example script
  std::size_t linesSaved;    // of the example file
  std::string awaited;       // words of the error message
};

void PrintTo(const EndOfInputCase& row, std::ostream* out) {
  *out << row.answersTyped << " answers typed";
}

class EndOfInput : public ::testing::TestWithParam<EndOfInputCase> {};

// The keyboard closing at any prompt ends the run with status 1 and a
// message; the groups saved before stay in the file.
TEST_P(EndOfInput, EndsTheRunKeepingTheSavedGroups) {
  const EndOfInputCase& row = GetParam();
  const Script full = exampleScript();
  PrepSession prep;
  // Types only the first answers of the example, after which the input is at its end.
  const Session session = prep.run(Script(full.begin(), full.begin() + row.answersTyped));
  EXPECT_EQ(session.status, 1);
  EXPECT_NE(session.errors.find(row.awaited), std::string::npos) << session.errors;
  EXPECT_EQ(session.screen.find("Stop - Program terminated."), std::string::npos);
  const std::vector<std::string> example = exampleLines();
  const std::vector<std::string> saved = linesOf(prep.fileText("check.dat"));
  // The saved lines must be an exact beginning of the example file, so a group that was entered
  // but not saved may not leave even a part of itself.
  EXPECT_EQ(saved, std::vector<std::string>(example.begin(), example.begin() + row.linesSaved));
}

// After the name alone the file exists but is empty, and the count adds the 3 header lines. At 20
// answers the layers are complete but unsaved, so there are still 3 lines. Answer 21 saves them
// and brings the file to 13, and answer 28 saves the loads and brings it to 19. The positions at
// 37 answers are again complete but unsaved.
INSTANTIATE_TEST_SUITE_P(Cases, EndOfInput,
                         ::testing::Values(EndOfInputCase{1, 0, "number of problems"},
                                           EndOfInputCase{2, 3, "title of problem 1"},
                                           EndOfInputCase{7, 3, "modulus of layer 2"},
                                           EndOfInputCase{20, 3, "review screen"},
                                           EndOfInputCase{21, 13, "load source"},
                                           EndOfInputCase{25, 13, "x-coordinate of loaded area 1"},
                                           EndOfInputCase{28, 19, "number of evaluation positions"},
                                           EndOfInputCase{35, 19, "y-coordinate of position 2"},
                                           EndOfInputCase{37, 19, "review screen"}));

TEST(PrepDialogue, EndsWhenTheKeyboardIsClosedBeforeAnyName) {
  PrepSession prep;
  const Session session = prep.run({});
  EXPECT_EQ(session.status, 1);
  EXPECT_EQ(session.errors,
            "korvan-prep: input ended while waiting for the name of the data file\n");
  // No file may be created before a name has been given.
  EXPECT_TRUE(std::filesystem::is_empty(prep.directory()));
}

// Unlike a name already in use, this failure ends the run. The 0 is there to be left unread: if
// the program asked for another name, it would take 0 as that name and show the opening twice.
TEST(PrepDialogue, EndsWhenNoFileCanBeCreatedUnderTheName) {
  PrepSession prep;
  const Session session = prep.run({"no/such/folder/check.dat", "0"});
  EXPECT_EQ(session.status, 1);
  EXPECT_NE(session.errors.find("cannot create the data file"), std::string::npos);
  EXPECT_NE(session.errors.find("no/such/folder/check.dat"), std::string::npos);
  EXPECT_EQ(session.screen, clearScreen + openingScreen);
}

// The program itself, in its own current directory, with piped input.
int runProgram(const PrepSession& prep, const std::string& typed) {
  // The input file lies in the session's directory, beside the files that the program creates.
  prep.writeFile("typed.txt", typed);
  // The cd comes first, so the relative names of the redirections and of the data file belong to
  // the session's directory. KORVAN_PREP_BINARY must be a string literal, since it is joined to
  // its neighbours at compile time, and the single quotes keep paths with blanks in one piece.
  const std::string command = "cd '" + prep.directory().string() +
                              "' && '" KORVAN_PREP_BINARY
                              "' < typed.txt > screen.txt 2> errors.txt";
  const int result = std::system(command.c_str());
  // std::system returns a wait status, not the exit code itself. The -1 for an abnormal end can
  // never equal the 0 or 1 that the tests expect.
  return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}

TEST(PrepProgram, WritesInItsCurrentDirectoryAndReportsTheEndOfInput) {
  PrepSession prep;
  std::string typed;
  for (const std::string& line : exampleScript()) typed += line + "\n";
  EXPECT_EQ(runProgram(prep, typed), 0);
  EXPECT_EQ(prep.fileText("check.dat"), exampleDataFile());
  EXPECT_EQ(prep.fileText("errors.txt"), "");

  // The second run uses the same directory, so it needs a new data file name, while typed.txt,
  // screen.txt and errors.txt are replaced. The input ends after the count, with one problem owed.
  EXPECT_EQ(runProgram(prep, "second.dat\n1\n"), 1);
  EXPECT_NE(prep.fileText("errors.txt").find("title of problem 1"), std::string::npos);
  EXPECT_EQ(prep.fileText("screen.txt").find("Stop"), std::string::npos);
}

}  // namespace
}  // namespace korvan::prep::testing
