// SIGINT and SIGTERM sent to either program while it runs. korvan finishes
// the problem in hand, says in the report, on the screen and on standard
// error which problems were not analysed, and ends with 130 or 143; a
// second signal ends it at once. korvan-prep, waiting for an answer, names
// its data file and how many problems it holds complete.
//
// Nothing here guesses timing: korvan is held by a full screen pipe (its
// output is far more than the pipe holds), korvan-prep by a keyboard that
// stays open, and a signal is sent once the child is seen to catch it.

#include "common/interrupts.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/robustness/child_process.hpp"
#include "tests/robustness/data_files.hpp"

namespace korvan::robustness {
namespace {

constexpr int manyProblems = 40;  // about 150 kB on the screen

std::string completeReport() {
  const ScratchDirectory directory;
  writeText(directory / "many.dat", repeatedExample(manyProblems));
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"many.dat", "many.rpt"};
  run.directory = directory.path();
  run.keepScreen = false;
  EXPECT_EQ(runChild(run).status, 0);
  return readText(directory / "many.rpt");
}

// The report's first sections: up to the page break of the next one.
std::string firstSections(const std::string& report, long sections) {
  std::size_t end = 0;
  for (long section = 0; section <= sections && end != std::string::npos; ++section) {
    end = report.find("\f\n", section == 0 ? 0 : end + 1);
  }
  return report.substr(0, end);
}

struct SignalCase {
  int signal;
  int status;
  const char* name;
  const char* jobs;  // the value of --jobs; nullptr: every core, without the option
  const char* label;
};

void PrintTo(const SignalCase& row, std::ostream* out) {
  *out << row.label;
}

class KorvanInterrupted : public ::testing::TestWithParam<SignalCase> {};

TEST_P(KorvanInterrupted, NamesTheProblemsNotAnalysed) {
  const SignalCase& row = GetParam();
  const std::string whole = completeReport();
  const ScratchDirectory directory;
  writeText(directory / "many.dat", repeatedExample(manyProblems));
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"--csv", "many.csv", "--json", "many.json", "many.dat", "many.rpt"};
  // With several jobs the problems after the one written last may be
  // finished already; they are left out all the same.
  if (row.jobs != nullptr) run.arguments.push_back(std::string("--jobs=") + row.jobs);
  run.directory = directory.path();
  run.screenThroughPipe = true;
  ChildProcess child(run);
  ASSERT_TRUE(child.waitUntilCaught(row.signal));
  ASSERT_TRUE(child.waitUntilScreenPipeIsFull());
  child.sendSignal(row.signal);
  const ChildResult result = child.finish();
  ASSERT_FALSE(result.hung);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, row.status);

  // The sections before the interrupt are complete; the line after them
  // names the first problem not analysed.
  const std::string report = readText(directory / "many.rpt");
  const std::size_t lastLine = report.rfind('\n', report.size() - 2) + 1;
  const std::string line = report.substr(lastLine);
  const long analysed = countOf(report, "\f\n");
  ASSERT_GE(analysed, 1);
  ASSERT_LT(analysed, manyProblems);
  const std::string notAnalysed =
      "PROBLEMS " + std::to_string(analysed + 1) + " TO " + std::to_string(manyProblems);
  EXPECT_EQ(line, " RUN INTERRUPTED: " + notAnalysed + " WERE NOT ANALYSED\n");
  EXPECT_EQ(withoutDates(report.substr(0, lastLine)), withoutDates(firstSections(whole, analysed)));
  EXPECT_TRUE(result.screen.ends_with("RUN INTERRUPTED: " + notAnalysed + " WERE NOT ANALYSED\n"));
  const std::string message = std::string("interrupted by ") + row.name + "; problems " +
                              std::to_string(analysed + 1) + " to " + std::to_string(manyProblems) +
                              " were not analysed";
  EXPECT_EQ(result.errors, "korvan: " + message + "\n");

  // The results files end with the same record: the CSV with a row of the
  // first problem not analysed (its other 30 cells empty), the JSON document
  // with its end object.
  const std::string csv = readText(directory / "many.csv");
  const std::size_t lastRow = csv.rfind("\r\n", csv.size() - 3) + 2;
  EXPECT_EQ(csv.substr(lastRow), std::to_string(analysed + 1) +
                                     ",\"\",\"RUN INTERRUPTED: " + notAnalysed +
                                     " WERE NOT ANALYSED\"" + std::string(30, ',') + "\r\n");
  const nlohmann::json json = nlohmann::json::parse(readText(directory / "many.json"));
  EXPECT_EQ(json["problems"].size(), static_cast<std::size_t>(analysed));
  EXPECT_EQ(json["end"], nlohmann::json({{"status", "interrupted"},
                                         {"problems_declared", manyProblems},
                                         {"first_problem_not_analysed", analysed + 1},
                                         {"message", message}}));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, KorvanInterrupted,
    ::testing::Values(SignalCase{SIGINT, 130, "SIGINT", "1", "SIGINT"},
                      SignalCase{SIGTERM, 143, "SIGTERM", "1", "SIGTERM"},
                      SignalCase{SIGINT, 130, "SIGINT", "2", "SIGINT_2_jobs"},
                      SignalCase{SIGTERM, 143, "SIGTERM", "7", "SIGTERM_7_jobs"},
                      SignalCase{SIGINT, 130, "SIGINT", nullptr, "SIGINT_all_cores"},
                      // A closed terminal ends the run as SIGTERM does.
                      SignalCase{SIGHUP, 129, "SIGHUP", "1", "SIGHUP"},
                      SignalCase{SIGHUP, 129, "SIGHUP", "3", "SIGHUP_3_jobs"}),
    [](const auto& info) { return std::string(info.param.label); });

// The first signal is caught and its default disposition put back; the
// second, while korvan is still held by the screen, ends it at once.
TEST(KorvanInterruptedTwice, EndsAtTheSecondSignal) {
  const ScratchDirectory directory;
  writeText(directory / "many.dat", repeatedExample(manyProblems));
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"many.dat", "many.rpt"};
  run.directory = directory.path();
  run.screenThroughPipe = true;
  ChildProcess child(run);
  ASSERT_TRUE(child.waitUntilCaught(SIGINT));
  ASSERT_TRUE(child.waitUntilScreenPipeIsFull());
  child.sendSignal(SIGINT);
  ASSERT_TRUE(child.waitUntilNotCaught(SIGINT));
  child.sendSignal(SIGINT);
  const ChildResult result = child.finish();
  ASSERT_FALSE(result.hung);
  // Killed by the second signal: the first was caught, and korvan, held by
  // the screen, could not end by itself in between.
  EXPECT_EQ(result.signal, SIGINT);
  EXPECT_EQ(result.errors, "");
}

// A problem that takes seconds (twenty loads, fifty positions far and deep,
// at the tightest tolerance): the signal, sent once it is under way, ends
// the run inside it, with problem 1 named as not analysed in
// every file, whether it is worked out on the writer's thread or another.
std::string slowProblems(int count) {
  std::vector<std::string> loads, positions;
  for (int j = 0; j < 20; ++j) {
    loads.push_back("9000 5.35 " + std::to_string(13 * j) + " " + std::to_string(20 * (j % 4)));
  }
  const int depths[] = {1, 6, 18, 30, 60};
  for (int i = 0; i < 50; ++i) {
    positions.push_back(std::to_string(1 + i % 5) + " " + std::to_string(7 * i) + " " +
                        std::to_string(3 * i) + " " + std::to_string(depths[i % 5]));
  }
  const std::string record = problemRecord(
      "SLOW", {"500000 .35 4 1", "50000 .40 12 1", "20000 .45 10 1", "15000 .45 20 1", "10000 .45"},
      loads, positions);
  std::string file = dataFileHeader(count);
  for (int k = 0; k < count; ++k) file += record;
  return file;
}

class KorvanInterruptedInAProblem : public ::testing::TestWithParam<const char*> {};

TEST_P(KorvanInterruptedInAProblem, EndsAtOnceAndNamesItAsNotAnalysed) {
  const ScratchDirectory directory;
  writeText(directory / "slow.dat", slowProblems(3));
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"--accurate=1e-12",
                   std::string("--jobs=") + GetParam(),
                   "slow.dat",
                   "slow.rpt",
                   "--csv",
                   "slow.csv",
                   "--json",
                   "slow.json"};
  run.directory = directory.path();
  run.screenThroughPipe = true;
  ChildProcess child(run);
  ASSERT_TRUE(child.waitUntilCaught(SIGTERM));
  // The screen, a pipe, is written in blocks: the CPU time shows that the
  // first problem is under way.
  ASSERT_TRUE(child.waitForCpuTime(std::chrono::milliseconds(300)));
  const auto sent = std::chrono::steady_clock::now();
  child.sendSignal(SIGTERM);
  const ChildResult result = child.finish();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  ASSERT_FALSE(result.hung);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 143);
  EXPECT_LT(seconds, 1.0);  // one problem takes seconds
  const std::string text = "RUN INTERRUPTED: PROBLEMS 1 TO 3 WERE NOT ANALYSED";
  EXPECT_TRUE(readText(directory / "slow.rpt").ends_with(" " + text + "\n"));
  EXPECT_TRUE(result.screen.ends_with(text + "\n"));
  EXPECT_EQ(result.errors, "korvan: interrupted by SIGTERM; problems 1 to 3 were not analysed\n");
  EXPECT_TRUE(readText(directory / "slow.csv")
                  .ends_with("1,\"\",\"" + text + "\"" + std::string(30, ',') + "\r\n"));
  const nlohmann::json json = nlohmann::json::parse(readText(directory / "slow.json"));
  EXPECT_EQ(json["problems"].size(), 0u);
  EXPECT_EQ(json["end"]["status"], "interrupted");
  EXPECT_EQ(json["end"]["first_problem_not_analysed"], 1);
}

INSTANTIATE_TEST_SUITE_P(Jobs, KorvanInterruptedInAProblem, ::testing::Values("1", "3"));

// Where korvan waits for others: at a prompt for a file name, for the writer
// of a FIFO named as the problem data file, or for the next lines of a
// writer that has stalled. The signal ends the wait.
enum class Waiting { atAPrompt, forAFifosWriter, forAStalledWriter };

struct WaitCase {
  const char* name;
  Waiting waiting;
  int signal;
  const char* message;         // after "korvan: "
  const char* report;          // nullptr: no report is created
  const char* jobs = nullptr;  // the value of --jobs; nullptr: without the option
};

void PrintTo(const WaitCase& row, std::ostream* out) {
  *out << row.name;
}

class KorvanInterruptedWhileWaiting : public ::testing::TestWithParam<WaitCase> {};

TEST_P(KorvanInterruptedWhileWaiting, EndsTheWait) {
  const WaitCase& row = GetParam();
  const ScratchDirectory directory;
  writeText(directory / "many.dat", repeatedExample(2));
  ASSERT_EQ(mkfifo((directory / "fifo").c_str(), 0600), 0);
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.directory = directory.path();
  if (row.waiting == Waiting::atAPrompt) {
    run.keyboard = "many.dat\n";
    run.keyboardStaysOpen = true;
  } else {
    run.arguments = {"fifo", "r.rpt"};
  }
  if (row.jobs != nullptr) run.arguments.push_back(std::string("--jobs=") + row.jobs);
  run.screenThroughPipe = true;
  run.timeLimit = std::chrono::seconds(10);
  ChildProcess child(run);
  ASSERT_TRUE(child.waitUntilCaught(row.signal));
  int writer = -1;
  if (row.waiting == Waiting::atAPrompt) {
    ASSERT_TRUE(child.waitForScreen("ENTER OUTPUT DATA FILENAME = "));
  } else {
    ASSERT_TRUE(child.waitUntilOpen(directory / "fifo"));
  }
  if (row.waiting == Waiting::forAStalledWriter) {
    // The file header and half a problem, then nothing; korvan has read
    // them all when the FIFO is empty.
    writer = open((directory / "fifo").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const std::string file = repeatedExample(2);
    const std::string part = file.substr(0, file.size() / 4);
    ASSERT_EQ(write(writer, part.data(), part.size()), static_cast<ssize_t>(part.size()));
    for (int unread = 1; unread > 0;) {
      ASSERT_EQ(ioctl(writer, FIONREAD, &unread), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  child.sendSignal(row.signal);
  const ChildResult result = child.finish();
  if (writer >= 0) close(writer);
  ASSERT_FALSE(result.hung);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, interruptedStatus(row.signal));
  EXPECT_EQ(result.errors, std::string("korvan: ") + row.message + "\n");
  EXPECT_EQ(countOf(result.screen, "ENTER "), row.waiting == Waiting::atAPrompt ? 2 : 0);
  if (row.report == nullptr) {
    EXPECT_FALSE(std::filesystem::exists(directory / "r.rpt"));
  } else {
    EXPECT_EQ(readText(directory / "r.rpt"), row.report);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Waits, KorvanInterruptedWhileWaiting,
    ::testing::Values(
        WaitCase{"at_a_prompt", Waiting::atAPrompt, SIGINT,
                 "interrupted by SIGINT before both file names were given; nothing was analysed",
                 nullptr},
        WaitCase{"for_a_fifos_writer", Waiting::forAFifosWriter, SIGTERM,
                 "interrupted by SIGTERM before both file names were given; nothing was analysed",
                 nullptr},
        WaitCase{"for_a_stalled_writer", Waiting::forAStalledWriter, SIGTERM,
                 "interrupted by SIGTERM; problems 1 to 2 were not analysed",
                 " RUN INTERRUPTED: PROBLEMS 1 TO 2 WERE NOT ANALYSED\n"},
        WaitCase{"for_a_stalled_writer_1_job", Waiting::forAStalledWriter, SIGTERM,
                 "interrupted by SIGTERM; problems 1 to 2 were not analysed",
                 " RUN INTERRUPTED: PROBLEMS 1 TO 2 WERE NOT ANALYSED\n", "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// korvan-prep waiting for an answer: the answers so far are typed and the
// keyboard stays open.
struct PrepSignalCase {
  const char* name;
  std::vector<std::string> answers;
  const char* waitingAt;  // the prompt shown last
  int signal;
  int status;
  const char* message;
  std::size_t linesSaved;  // of the example file, whose count line is then
  const char* countLine;   // this one
};

void PrintTo(const PrepSignalCase& row, std::ostream* out) {
  *out << row.name;
}

class PrepInterrupted : public ::testing::TestWithParam<PrepSignalCase> {};

TEST_P(PrepInterrupted, NamesTheDataFileAndTheProblemsComplete) {
  const PrepSignalCase& row = GetParam();
  const ScratchDirectory directory;
  ChildRun run;
  run.program = KORVAN_PREP_BINARY;
  run.directory = directory.path();
  run.keyboard = typed(row.answers, row.answers.size());
  run.keyboardStaysOpen = true;
  run.screenThroughPipe = true;
  ChildProcess child(run);
  ASSERT_TRUE(child.waitUntilCaught(row.signal));
  ASSERT_TRUE(child.waitForScreen(row.waitingAt));
  child.sendSignal(row.signal);
  const ChildResult result = child.finish();
  ASSERT_FALSE(result.hung);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, row.status);
  EXPECT_EQ(result.errors, std::string("korvan-prep: ") + row.message + "\n");
  EXPECT_EQ(countOf(result.screen, "Stop - Program terminated."), 0);
  std::string expected = exampleFile();
  std::size_t end = 0;
  for (std::size_t line = 0; line < row.linesSaved; ++line) end = expected.find('\n', end) + 1;
  expected.resize(end);
  if (row.linesSaved >= 3) expected.replace(expected.find("           1\n"), 12, row.countLine);
  EXPECT_EQ(readText(directory / "check.dat"), expected);
}

std::vector<std::string> answers(std::vector<std::string> before,
                                 const std::vector<std::string>& after) {
  before.insert(before.end(), prep::testing::exampleLayers.begin(),
                prep::testing::exampleLayers.end());
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, PrepInterrupted,
    ::testing::Values(
        PrepSignalCase{"before_a_name",
                       {},
                       "==> ",
                       SIGINT,
                       130,
                       "interrupted by SIGINT; no data file was created",
                       0,
                       ""},
        PrepSignalCase{"hung_up_before_a_name",
                       {},
                       "==> ",
                       SIGHUP,
                       129,
                       "interrupted by SIGHUP; no data file was created",
                       0,
                       ""},
        PrepSignalCase{"at_the_positions",
                       answers({"check.dat", "1"}, {"0", "1", "1", "9000", "5.35", "0", "0", "0"}),
                       "ENTER NUMBER OF EVALUATION POSITIONS ==> ", SIGINT, 130,
                       "interrupted by SIGINT; the data file \"check.dat\" holds 0 complete "
                       "problems of the 1 announced",
                       19, "           1"},
        PrepSignalCase{
            "after_a_complete_problem",
            answers({"check.dat", "2"}, {"0", "1", "1", "9000", "5.35", "0", "0", "0", "2", "1",
                                         "0", "0", "0", "2", "0", "0", "4", "0"}),
            "INPUT TITLE FOR PROBLEM NO.  2", SIGTERM, 143,
            "interrupted by SIGTERM; the data file \"check.dat\" holds 1 complete "
            "problem of the 2 announced",
            26, "           2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan::robustness
