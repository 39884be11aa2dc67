// The keyboard closing at any prompt of either program: the dialogue is
// typed up to a given answer, then standard input ends. At every prompt in
// turn the program must end at once with status 1 and a message on standard
// error, and after the last answer it must finish normally.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/robustness/child_process.hpp"

namespace korvan::robustness {
namespace {

namespace fs = std::filesystem;

const fs::path examples = fs::path(KORVAN_SOURCE_DIR) / "examples";

struct DialogueCase {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
  std::vector<std::string> answers;  // the whole dialogue, one line each
  const char* closingLine;           // the last line, shown only at a normal end
  const char* errorPrefix;
  const char* writtenFile;   // exists after a normal end
  bool writtenByLastAnswer;  // then it exists only once the dialogue is complete
  // Standard error at a normal end: a line for each name refused, with the
  // system's reason.
  std::string refusals = "";
};

void PrintTo(const DialogueCase& row, std::ostream* out) {
  *out << row.name;
}

// korvan's scratch directory holds the example data file and a report
// that already exists; korvan-prep's the aircraft data file.
void prepareDirectory(const ScratchDirectory& directory) {
  fs::copy_file(examples / "two_layer_check.dat", directory / "input.dat");
  fs::copy_file(examples / "ACDATA", directory / "ACDATA");
  writeText(directory / "existing.rpt", "an earlier report\n");
}

const std::vector<std::string> exampleLayers = {
    "ROBUST CHECK", "500000", "4",   "0.35", "1",     "50000", "12",  ".40",   "1",
    "20000",        "10",     ".45", "1",    "15000", "20",    ".45", "10000", ".45"};

std::vector<std::string> prepScript(std::vector<std::string> before,
                                    const std::vector<std::string>& after) {
  before.insert(before.end(), exampleLayers.begin(), exampleLayers.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

const DialogueCase dialogueCases[] = {
    {"korvan_names_typed",
     KORVAN_BINARY,
     {},
     {"input.dat", "report.rpt"},
     "KORVAN ",
     "korvan: ",
     "report.rpt",
     true},
    {"korvan_names_refused_and_asked_again",
     KORVAN_BINARY,
     {},
     {"missing.dat", "", "input.dat", "input.dat", "existing.rpt", "report.rpt"},
     "KORVAN ",
     "korvan: ",
     "report.rpt",
     true,
     "korvan: cannot open the problem data file \"missing.dat\": No such file or directory\n"
     "korvan: cannot open the problem data file \"\": No such file or directory\n"
     "korvan: cannot create the report file \"input.dat\": File exists\n"
     "korvan: cannot create the report file \"existing.rpt\": File exists\n"},
    {"korvan_report_named_on_the_command_line_exists",
     KORVAN_BINARY,
     {"input.dat", "existing.rpt"},
     {"existing.rpt", "report.rpt"},
     "KORVAN ",
     "korvan: ",
     "report.rpt",
     true,
     "korvan: cannot create the report file \"existing.rpt\": File exists\n"
     "korvan: cannot create the report file \"existing.rpt\": File exists\n"},
    {"korvan_input_named_on_the_command_line_missing",
     KORVAN_BINARY,
     {"missing.dat", "report.rpt"},
     {"input.dat", "report.rpt"},
     "KORVAN ",
     "korvan: ",
     "report.rpt",
     true,
     "korvan: cannot open the problem data file \"missing.dat\": No such file or directory\n"},
    // Typed loads, with refused answers, a change on each review screen and
    // every kind of question asked again.
    {"prep_typed_loads_with_changes",
     KORVAN_PREP_BINARY,
     {},
     prepScript({"ACDATA", "typed.dat", "x1", "1"},
                {// layer review: a choice out of range, then modulus, slip and title
                 "9", "2", "1", "600000", "5", "1", "5000", "2", "1", "NEW TITLE", "0",
                 // typed loads, one asked again at the count and at the radius
                 "1", "x", "1", "9000", "x", "5.35", "0", "0",
                 // load review: loaded area 1 entered again
                 "2", "8000", "5", "0", "0", "0",
                 // positions; the y and z of the second asked again as a pair
                 "2", "1", "0", "0", "0", "2", "0", "y", "0", "z", "0", "4",
                 // position review: a choice out of range, then the count
                 "4", "1", "2", "0"}),
     "Stop - Program terminated.",
     "korvan-prep: ",
     "typed.dat",
     false,
     "korvan-prep: cannot create the data file \"ACDATA\": File exists\n"},
    // Loads and positions from the aircraft data file, the design load
    // replaced, the choice refused once and made again.
    {"prep_loads_from_the_aircraft_file",
     KORVAN_PREP_BINARY,
     {},
     prepScript({"aircraft.dat", "1"},
                {"0", "2", "7", "x", "2", "n", "x", "90000", "n", "2", "", "y", "0", "0"}),
     "Stop - Program terminated.",
     "korvan-prep: ",
     "aircraft.dat",
     false},
};

class EndOfInputAtEveryPrompt : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(EndOfInputAtEveryPrompt, EndsWithStatusOneAndAMessage) {
  const DialogueCase& row = GetParam();
  for (std::size_t answered = 0; answered <= row.answers.size(); ++answered) {
    SCOPED_TRACE(std::to_string(answered) + " answers typed");
    const ScratchDirectory directory;
    prepareDirectory(directory);
    ChildRun run;
    run.program = row.program;
    run.arguments = row.arguments;
    run.directory = directory.path();
    run.keyboard = typed(row.answers, answered);
    const ChildResult result = runChild(run);
    ASSERT_FALSE(result.hung);
    ASSERT_EQ(result.signal, 0) << result.errors;
    const bool complete = answered == row.answers.size();
    if (complete) {
      EXPECT_EQ(result.status, 0) << result.errors;
      EXPECT_EQ(result.errors, row.refusals);
      EXPECT_TRUE(result.screen.ends_with(std::string(row.closingLine) + "\n"));
      EXPECT_TRUE(fs::exists(directory / row.writtenFile));
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.errors.rfind(row.errorPrefix, 0), 0u) << result.errors;
      EXPECT_EQ(result.errors.back(), '\n');
      EXPECT_FALSE(result.screen.ends_with(std::string(row.closingLine) + "\n"));
      if (row.writtenByLastAnswer) {
        EXPECT_FALSE(fs::exists(directory / row.writtenFile));
      }
    }
    EXPECT_EQ(readText(directory / "existing.rpt"), "an earlier report\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogues, EndOfInputAtEveryPrompt, ::testing::ValuesIn(dialogueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard input closed outright (no descriptor at all), as a job started
// without a terminal may find it.
TEST(ClosedStandardInput, EndsEitherProgramAtItsFirstPrompt) {
  for (const char* program : {KORVAN_BINARY, KORVAN_PREP_BINARY}) {
    SCOPED_TRACE(program);
    const ScratchDirectory directory;
    ChildRun run;
    run.program = program;
    run.directory = directory.path();
    run.keyboard.reset();
    const ChildResult result = runChild(run);
    ASSERT_FALSE(result.hung);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("ended"), std::string::npos) << result.errors;
    EXPECT_TRUE(fs::is_empty(directory.path()));
  }
}

// With the names on the command line, the data file opened must not take
// the closed descriptor of standard input and be read as the keyboard.
TEST(ClosedStandardInput, IsNotTakenByTheDataFile) {
  const ScratchDirectory directory;
  fs::copy_file(examples / "two_layer_check.dat", directory / "input.dat");
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"input.dat", "existing.rpt"};
  run.directory = directory.path();
  run.keyboard.reset();
  writeText(directory / "existing.rpt", "an earlier report\n");
  const ChildResult result = runChild(run);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("the keyboard input ended"), std::string::npos) << result.errors;
  EXPECT_EQ(result.screen.find("KORVAN (RZT"), std::string::npos);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory.path())) ++files;
  EXPECT_EQ(files, 2u);  // the data file and the earlier report, nothing named after a line
}

}  // namespace
}  // namespace korvan::robustness
