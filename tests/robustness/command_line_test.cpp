// Both programs' command lines, run as a user runs them: options that are
// wrong end with status 2 and create nothing; --help and --version answer
// without a prompt; names that cannot be used give the system's reason;
// long paths and problem numbers of four digits work.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/robustness/child_process.hpp"

namespace korvan::robustness {
namespace {

namespace fs = std::filesystem;

// KORVAN_SOURCE_DIR fixes the path when the tests are built, so they find the example data from
// whatever directory they are started in. Each test gives its child a copy, or a file built from
// the text, in the scratch directory; the examples themselves are only read.
const fs::path examples = fs::path(KORVAN_SOURCE_DIR) / "examples";

// Runs the program to its end in the directory, with screen and errors both caught and the default
// time limit in force. As standard input is closed, a program that asks for a name gets no answer
// and cannot hang there.
ChildResult runIn(const ScratchDirectory& directory, const char* program,
                  const std::vector<std::string>& arguments) {
  ChildRun run;
  run.program = program;
  run.arguments = arguments;
  run.directory = directory.path();
  run.keyboard.reset();  // a prompt would end the run at once
  return runChild(run);
}

// Counts what stands directly in the directory; a folder counts as one and is not entered. The
// hidden file that catches the child's screen is not among them after a run, because finish()
// removes it before it returns.
std::size_t entries(const fs::path& directory) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) ++count;
  return count;
}

// One wrong command line and the exact text it must give. The name becomes the last part of the
// test's name, so it has to be unique among the rows and made of letters, digits and underscores
// only.
struct OptionErrorCase {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
  std::string error;  // the one line on standard error
};
// GoogleTest finds this through the namespace of its argument, so it must stay beside the struct.
// Without it a failing row would be shown as the raw bytes of the struct.
void PrintTo(const OptionErrorCase& row, std::ostream* out) {
  *out << row.name;
}

class OptionError : public ::testing::TestWithParam<OptionErrorCase> {};

// The error text is compared whole, so a second line or a missing newline at the end fails as well
// as wrong wording.
TEST_P(OptionError, OneLineStatusTwoAndNothingCreated) {
  const OptionErrorCase& row = GetParam();
  const ScratchDirectory directory;
  // The input that most rows name really exists, so such a row can fail only for its options. It
  // is also the single entry counted at the end.
  fs::copy_file(examples / "two_layer_check.dat", directory / "in.dat");
  const ChildResult result = runIn(directory, row.program, row.arguments);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.errors, row.error);
  EXPECT_EQ(result.screen, "");  // no banner, no prompt
  // Only in.dat may be left: a report, CSV or JSON file created before the options were found
  // wrong would make the count 2.
  EXPECT_EQ(entries(directory.path()), 1u);
}

// Ends the message of every korvan row, newline included, so the rows leave both out. It has to be
// a std::string: the adjacent literals of a row are joined first, and + then needs one operand
// that is not a plain literal.
const std::string korvanHint = "; \"korvan --help\" lists the options\n";

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, OptionError,
    ::testing::Values(
        OptionErrorCase{"UnknownAfterTheNames",
                        KORVAN_BINARY,
                        {"in.dat", "r.rpt", "--bogus"},
                        "korvan: unknown option \"--bogus\"" + korvanHint},
        OptionErrorCase{"CsvWithoutItsFile",
                        KORVAN_BINARY,
                        {"--json", "r.json", "in.dat", "r.rpt", "--csv"},
                        "korvan: option \"--csv\" needs a value (FILE)" + korvanHint},
        OptionErrorCase{"JsonFollowedByAnOption",
                        KORVAN_BINARY,
                        {"--json", "--csv", "r.csv", "in.dat", "r.rpt"},
                        "korvan: option \"--json\" needs a value (FILE)" + korvanHint},
        OptionErrorCase{"AccurateBelowTheRange",
                        KORVAN_BINARY,
                        {"--csv", "r.csv", "--accurate=1e-13", "in.dat", "r.rpt"},
                        "korvan: option \"--accurate\" needs a tolerance from 1e-12 to 1e-2, not "
                        "\"1e-13\"" +
                            korvanHint},
        OptionErrorCase{"AccurateNotANumber",
                        KORVAN_BINARY,
                        {"in.dat", "r.rpt", "--accurate=tight"},
                        "korvan: option \"--accurate\" needs a tolerance from 1e-12 to 1e-2, not "
                        "\"tight\"" +
                            korvanHint},
        OptionErrorCase{"NoCheckWithAValue",
                        KORVAN_BINARY,
                        {"--no-check=1", "in.dat", "r.rpt"},
                        "korvan: option \"--no-check\" takes no value" + korvanHint},
        OptionErrorCase{"HelpWithAValue",
                        KORVAN_BINARY,
                        {"--help=all"},
                        "korvan: option \"--help\" takes no value" + korvanHint},
        OptionErrorCase{"JobsZero",
                        KORVAN_BINARY,
                        {"in.dat", "r.rpt", "--jobs", "0", "--csv", "r.csv"},
                        "korvan: option \"--jobs\" needs a whole number from 1 to 1024, not "
                        "\"0\"" +
                            korvanHint},
        OptionErrorCase{"JobsNegative",
                        KORVAN_BINARY,
                        {"--jobs", "-3", "in.dat", "r.rpt"},
                        "korvan: option \"--jobs\" needs a whole number from 1 to 1024, not "
                        "\"-3\"" +
                            korvanHint},
        OptionErrorCase{"JobsNotANumber",
                        KORVAN_BINARY,
                        {"--jobs=four", "in.dat", "r.rpt"},
                        "korvan: option \"--jobs\" needs a whole number from 1 to 1024, not "
                        "\"four\"" +
                            korvanHint},
        OptionErrorCase{"ProblemsFirstAfterLast",
                        KORVAN_BINARY,
                        {"in.dat", "r.rpt", "--problems", "9-3"},
                        "korvan: option \"--problems\" needs FIRST-LAST with FIRST not above "
                        "LAST, not \"9-3\"" +
                            korvanHint},
        OptionErrorCase{"ProblemsOneNumber",
                        KORVAN_BINARY,
                        {"in.dat", "r.rpt", "--problems=12"},
                        "korvan: option \"--problems\" needs two problem numbers from 1 to "
                        "2147483647, FIRST-LAST (as 1-250), not \"12\"" +
                            korvanHint},
        OptionErrorCase{"ProblemsFromZero",
                        KORVAN_BINARY,
                        {"in.dat", "r.rpt", "--problems", "0-5", "--json", "r.json"},
                        "korvan: option \"--problems\" needs two problem numbers from 1 to "
                        "2147483647, FIRST-LAST (as 1-250), not \"0-5\"" +
                            korvanHint},
        OptionErrorCase{"ProblemsPastTheLargestNumber",
                        KORVAN_BINARY,
                        {"in.dat", "r.rpt", "--problems", "1-2147483648"},
                        "korvan: option \"--problems\" needs two problem numbers from 1 to "
                        "2147483647, FIRST-LAST (as 1-250), not \"1-2147483648\"" +
                            korvanHint},
        // A number after a bare --accurate would be the problem data file.
        OptionErrorCase{"AccurateTolerancePassedAsAName",
                        KORVAN_BINARY,
                        {"--accurate", "1e-8", "in.dat", "r.rpt"},
                        "korvan: the tolerance of \"--accurate\" is given after '=', \"1e-8\" "
                        "would be a file name: did you mean --accurate=1e-8?" +
                            korvanHint},
        OptionErrorCase{"AccurateOutOfRangePassedAsAName",
                        KORVAN_BINARY,
                        {"in.dat", "r.rpt", "--csv", "r.csv", "--accurate", ".5"},
                        "korvan: the tolerance of \"--accurate\" is given after '=', \".5\" "
                        "would be a file name: did you mean --accurate=.5?" +
                            korvanHint},
        // The report, then the CSV or JSON file of the same name: one file,
        // however it is named.
        OptionErrorCase{"CsvNamesTheReport",
                        KORVAN_BINARY,
                        {"in.dat", "r.rpt", "--csv", "r.rpt"},
                        "korvan: option \"--csv\" names the report file \"r.rpt\"" + korvanHint},
        OptionErrorCase{
            "JsonNamesTheReportByAnotherPath",
            KORVAN_BINARY,
            {"--json", "./sub/../r.rpt", "in.dat", "r.rpt"},
            "korvan: option \"--json\" names the report file \"./sub/../r.rpt\"" + korvanHint},
        OptionErrorCase{"CsvNamesTheReportWithItsFolder",
                        KORVAN_BINARY,
                        {"in.dat", "./r.rpt  ", "--csv", "r.rpt", "--json", "r.json"},
                        "korvan: option \"--csv\" names the report file \"r.rpt\"" + korvanHint},
        OptionErrorCase{
            "CsvAndJsonNameOneFile",
            KORVAN_BINARY,
            {"in.dat", "r.rpt", "--csv", "same", "--json", "./same"},
            "korvan: options \"--csv\" and \"--json\" name one file \"./same\"" + korvanHint},
        OptionErrorCase{"NoPromptWithOneName",
                        KORVAN_BINARY,
                        {"--no-prompt", "in.dat"},
                        "korvan: option \"--no-prompt\" needs both names, INPUT and REPORT, on the "
                        "command line" +
                            korvanHint},
        OptionErrorCase{"PrepUnknown",
                        KORVAN_PREP_BINARY,
                        {"--csv", "x.csv"},
                        "korvan-prep: unknown option \"--csv\"; \"korvan-prep --help\" lists the "
                        "options\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HelpAndVersion, AnswerOnStandardOutputWithoutAPromptOrAFile) {
  const ScratchDirectory directory;
  fs::copy_file(examples / "two_layer_check.dat", directory / "pave4.dat");
  for (const char* program : {KORVAN_BINARY, KORVAN_PREP_BINARY}) {
    // The expected texts are built from the file name of the binary, so one loop serves both
    // programs: a path ending in "/korvan" gives "korvan".
    const std::string name = fs::path(program).filename().string();
    // Adds the program's name to any failure inside this pass of the loop, which would otherwise
    // not tell which of the two failed.
    SCOPED_TRACE(name);
    const ChildResult version = runIn(directory, program, {"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the very start, so the result is 0 when the text
    // begins with the name and npos otherwise.
    EXPECT_EQ(version.screen.rfind(name + " ", 0), 0u) << version.screen;
    EXPECT_EQ(std::count(version.screen.begin(), version.screen.end(), '\n'), 1);
    // The help wins wherever it stands, also before a report name.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"-h"}, {"pave4.dat", "--help"}}) {
      const ChildResult help = runIn(directory, program, arguments);
      EXPECT_EQ(help.status, 0);
      EXPECT_EQ(help.errors, "");
      EXPECT_EQ(help.screen.rfind("Usage: " + name + " [OPTION]...", 0), 0u) << help.screen;
      EXPECT_NE(help.screen.find("\n  --version "), std::string::npos);
      EXPECT_NE(help.screen.find("Exit status:\n  0  "), std::string::npos);
      EXPECT_NE(help.screen.find("README.md"), std::string::npos);
    }
    // Checked once for each program, after its four runs: pave4.dat must still be the only entry.
    EXPECT_EQ(entries(directory.path()), 1u);
  }
}

TEST(FileErrors, MissingFolderGivesTheSystemsReason) {
  const ScratchDirectory directory;
  fs::copy_file(examples / "two_layer_check.dat", directory / "in.dat");
  // The report: the screen's message, the reason on standard error, and the
  // prompt, which finds the keyboard closed.
  const ChildResult report = runIn(directory, KORVAN_BINARY, {"in.dat", "nodir/r.rpt"});
  // The status is 1 and not 2 because the command line itself is in order; the run ends when the
  // prompt for another name gets no answer.
  EXPECT_EQ(report.status, 1);
  // Only the start of the errors is compared, so whatever follows the reason, once the prompt
  // finds the keyboard closed, does not matter here.
  EXPECT_EQ(report.errors.rfind("korvan: cannot create the report file \"nodir/r.rpt\": No such "
                                "file or directory\n",
                                0),
            0u)
      << report.errors;
  // The screen shows this same text for a missing folder too; only standard error tells the real
  // reason.
  EXPECT_NE(report.screen.find("OUTPUT FILE ALREADY EXISTS!!!  TRY AGAIN! ENTER OUTPUT"),
            std::string::npos);

  // A results file: nothing analysed, nothing shown, nothing left behind.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--csv", "nodir/r.csv", "in.dat", "r.rpt"},
        {"--csv", "r.csv", "--json", "nodir/r.json", "in.dat", "r.rpt"}}) {
    // In the second list the CSV name can be used and only the JSON name fails, so the count below
    // also shows that no r.csv stays behind.
    const ChildResult result = runIn(directory, KORVAN_BINARY, arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.screen, "");
    // The name is cut after "r." so that one check fits both r.csv and r.json.
    EXPECT_NE(result.errors.find("\"nodir/r."), std::string::npos);
    EXPECT_NE(result.errors.find(": No such file or directory\n"), std::string::npos);
    EXPECT_EQ(entries(directory.path()), 1u);
  }
}

TEST(FileErrors, ExistingResultsFileIsNeverOverwritten) {
  const ScratchDirectory directory;
  fs::copy_file(examples / "two_layer_check.dat", directory / "in.dat");
  writeText(directory / "old.json", "kept\n");
  // The CSV is created first and removed again when the JSON name fails.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"in.dat", "r.rpt", "--csv", "r.csv", "--json", "old.json"}}) {
    const ChildResult result = runIn(directory, KORVAN_BINARY, arguments);
    EXPECT_EQ(result.status, 1);
    // The expected message takes the last argument as the JSON name, so a list added to the loop
    // must end with the file that already exists.
    EXPECT_EQ(result.errors,
              "korvan: cannot create the JSON file \"" + arguments.back() + "\": File exists\n");
    EXPECT_EQ(readText(directory / "old.json"), "kept\n");
    // The two entries are in.dat and old.json; neither the CSV file nor the report may remain.
    EXPECT_EQ(entries(directory.path()), 2u);
  }
}

// --no-prompt: a name that cannot be used ends the run with status 2 and
// its reason, though the keyboard holds answers that would do; nothing is
// shown, asked or left created.
TEST(NoPrompt, ANameThatCannotBeUsedIsAnErrorAndNothingIsAsked) {
  const ScratchDirectory directory;
  fs::copy_file(examples / "two_layer_check.dat", directory / "in.dat");
  writeText(directory / "old.rpt", "kept\n");
  // Each row has one name that fails: an input that is missing, a report that exists, a report in
  // a folder that does not. The CSV and JSON names beside them could be created, so a file left
  // over would show in the count.
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } rows[] = {
      {{"--no-prompt", "missing.dat", "r.rpt", "--csv", "r.csv"},
       "korvan: cannot open the problem data file \"missing.dat\": No such file or directory\n"},
      {{"in.dat", "old.rpt", "--no-prompt", "--json", "r.json"},
       "korvan: cannot create the report file \"old.rpt\": File exists\n"},
      {{"in.dat", "no/such/folder/r.rpt", "--no-prompt"},
       "korvan: cannot create the report file \"no/such/folder/r.rpt\": No such file or "
       "directory\n"},
  };
  for (const auto& row : rows) {
    ChildRun run;
    run.program = KORVAN_BINARY;
    run.arguments = row.arguments;
    run.directory = directory.path();
    // Both answers would work: a program that prompted after all could read them, create new.rpt
    // and end well, and the checks on status, screen and entries would then fail.
    run.keyboard = "in.dat\nnew.rpt\n";
    const ChildResult result = runChild(run);
    EXPECT_EQ(result.status, 2) << row.error;
    EXPECT_EQ(result.errors, row.error);
    EXPECT_EQ(result.screen, "");
    // All rows share one directory, so each must leave just in.dat and old.rpt for the next.
    EXPECT_EQ(entries(directory.path()), 2u) << row.error;
    EXPECT_EQ(readText(directory / "old.rpt"), "kept\n");
  }
  // With names that can be used the run is the one without the option.
  const ChildResult result = runIn(directory, KORVAN_BINARY, {"--no-prompt", "in.dat", "r.rpt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(result.screen.ends_with("\nKORVAN \n"));
  // The prompts contain "ENTER ", as in "ENTER OUTPUT", so its absence shows that nothing was
  // asked.
  EXPECT_EQ(result.screen.find("ENTER "), std::string::npos);
  EXPECT_TRUE(fs::exists(directory / "r.rpt"));
}

TEST(FileNames, LongPathsAreUsedWhole) {
  const ScratchDirectory directory;
  // The two folders and the file name alone make 60 + 1 + 60 + 1 + 10 = 132 characters, so the
  // report's path exceeds 130 however short the temporary directory's own path is.
  const fs::path deep = directory / (std::string(60, 'd') + "/" + std::string(60, 'e'));
  fs::create_directories(deep);
  fs::copy_file(examples / "two_layer_check.dat", deep / "input.dat");
  const std::string report = (deep / "report.rpt").string();
  // Guards the point of the test: with a shorter path the run could succeed without showing
  // anything about long names.
  ASSERT_GT(report.size(), 130u);
  const ChildResult result =
      runIn(directory, KORVAN_BINARY,
            {(deep / "input.dat").string(), report, "--csv", (deep / "r.csv").string()});
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  // Looks under the full path, so a report written to a shortened name would be missed here and
  // fail the test.
  EXPECT_TRUE(fs::is_regular_file(report));
  EXPECT_TRUE(fs::is_regular_file(deep / "r.csv"));
}

TEST(ProblemNumbers, FromOneThousandOnArePrintedInFull) {
  const ScratchDirectory directory;
  const std::string example = readText(examples / "two_layer_check.dat");
  // The record runs from the title heading, with its leading blanks, to the end of the example. If
  // the heading were not found, substr would throw and the test would fail at once.
  const std::string record = example.substr(example.find("                                 TITLE"));
  // The number announced here and the count of the loop below must stay equal.
  std::string file = "     NO. OF PROBLEMS\n     ***************\n        1000\n";
  for (int i = 0; i < 1000; ++i) file += record;
  writeText(directory / "many.dat", file);
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"many.dat", "many.rpt"};
  run.directory = directory.path();
  // A thousand problems give a long echo that no check needs, so it goes to /dev/null; this is why
  // the run is not made through runIn.
  run.keepScreen = false;
  const ChildResult result = runChild(run);
  ASSERT_EQ(result.status, 0) << result.errors;
  const std::string report = readText(directory / "many.rpt");
  const std::string heading = "\n                    P R O B L E M   N U M B E R  = ";
  // Numbers are set to the right in three places: 9 gets two blanks before it, 999 fills the
  // field, and 1000 must widen it. The newline that begins the heading ties the match to the start
  // of a line.
  EXPECT_NE(report.find(heading + "  9\n"), std::string::npos);
  EXPECT_NE(report.find(heading + "999\n"), std::string::npos);
  EXPECT_NE(report.find(heading + "1000\n"), std::string::npos);
  // No number may be replaced by asterisks for being too wide for its field.
  EXPECT_EQ(report.find("= ***"), std::string::npos);
}

}  // namespace
}  // namespace korvan::robustness
