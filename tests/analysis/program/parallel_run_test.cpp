// korvan --jobs N writes the same bytes for any N: the report, the screen,
// standard error, the CSV and JSON files and the exit status, on the
// example files, on studies of varied problems (warnings, problems that
// cannot be analysed), on files that cannot be read to their end, and with
// --problems. The clock is fixed, so the dates of the sections agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/program/job_options.hpp"
#include "analysis/program/run_analysis.hpp"
#include "common/interrupts.hpp"
#include "tests/analysis/analysis_test_support.hpp"
#include "tests/analysis/study_file.hpp"

namespace korvan {
namespace {

namespace fs = std::filesystem;

using testing::readFile;
using testing::studyFile;
using testing::writeFile;

struct RunOutput {
  int status = -1;
  std::string screen;
  std::string errors;
  std::string report;
  std::string csv;
  std::string json;
};

// SIGINT, as korvan sees it from the given check on: the run looks once
// before each problem it analyses, so the interrupt falls before the
// problem that many places into the range, whatever the number of jobs.
class InterruptAtCheck final : public Interrupts {
 public:
  explicit InterruptAtCheck(int check) : check_(check) {}
  int caught() const override { return check_ > 0 && ++checks_ >= check_ ? SIGINT : 0; }
  void stopCatching() override {}

 private:
  int check_;  // 0: never
  mutable int checks_ = 0;
};

// Runs korvan in a folder of its own, so that every run's files have the
// same names (the JSON document names the report).
RunOutput analyseIn(const fs::path& folder, const std::string& dataFile,
                    std::vector<std::string> arguments, int interruptAtCheck = 0) {
  fs::create_directory(folder);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  writeFile("study.dat", dataFile);
  arguments.insert(arguments.end(),
                   {"--csv", "study.csv", "--json", "study.json", "study.dat", "study.rpt"});
  std::istringstream keyboard;
  std::ostringstream screen, errors;
  RunOutput output;
  InterruptAtCheck interrupts(interruptAtCheck);
  output.status =
      runAnalysis(arguments, keyboard, screen, errors, testing::FixedClock{}, interrupts);
  output.screen = screen.str();
  output.errors = errors.str();
  output.report = readFile("study.rpt");
  output.csv = readFile("study.csv");
  output.json = readFile("study.json");
  fs::current_path(previous);
  return output;
}

std::vector<std::string> withJobs(std::vector<std::string> arguments, int jobs) {
  arguments.push_back("--jobs=" + std::to_string(jobs));
  return arguments;
}

long sectionsOf(const std::string& report) {
  return std::count(report.begin(), report.end(), '\f');
}

std::string sourceFile(const char* path) {
  return readFile(fs::path(KORVAN_SOURCE_DIR) / path);
}

// A study with the record of one problem spoilt: a modulus that is not a
// number.
std::string studyWithBadValue(int problems, int spoilt) {
  std::string file = studyFile(problems);
  const std::size_t at = file.find("STUDY PROBLEM " + std::to_string(spoilt) + ",");
  const std::size_t modulus = file.find("\n500000 ", at);
  return file.replace(modulus + 1, 6, "5OOOOO");
}

// The study of 60 problems with problem 31 spoilt.
std::string studyWithBadValue() {
  return studyWithBadValue(60, 31);
}

// The study's header promises 60 problems; the file holds 45.
std::string studyEndingEarly() {
  std::string file = studyFile(45);
  return file.replace(file.find("\n45\n"), 4, "\n60\n");
}

struct IdentityCase {
  const char* name;
  std::string (*file)();
  std::vector<std::string> options;
  int status;              // of every run
  long sections;           // page breaks in the report
  const char* errorsHave;  // a text that standard error holds; "" when it is empty
  int interruptAtCheck = 0;
};

void PrintTo(const IdentityCase& row, std::ostream* out) {
  *out << row.name;
}

class AnyNumberOfJobs : public testing::ScratchDirectory,
                        public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(AnyNumberOfJobs, WritesWhatOneJobWrites) {
  const IdentityCase& row = GetParam();
  const std::string dataFile = row.file();
  const RunOutput serial =
      analyseIn("jobs-1", dataFile, withJobs(row.options, 1), row.interruptAtCheck);
  EXPECT_EQ(serial.status, row.status) << serial.errors;
  EXPECT_EQ(sectionsOf(serial.report), row.sections);
  if (*row.errorsHave == '\0') {
    EXPECT_EQ(serial.errors, "");
  } else {
    EXPECT_NE(serial.errors.find(row.errorsHave), std::string::npos) << serial.errors;
  }
  const struct {
    const char* folder;
    int jobs;
  } runs[] = {{"jobs-2", 2}, {"jobs-7", 7}, {"all-cores", availableCores()}};
  for (const auto& run : runs) {
    const RunOutput parallel =
        analyseIn(run.folder, dataFile, withJobs(row.options, run.jobs), row.interruptAtCheck);
    EXPECT_EQ(parallel.status, serial.status) << run.folder;
    EXPECT_EQ(parallel.errors, serial.errors) << run.folder;
    EXPECT_TRUE(parallel.screen == serial.screen) << run.folder << ": the screens differ";
    EXPECT_TRUE(parallel.report == serial.report) << run.folder << ": the reports differ";
    EXPECT_TRUE(parallel.csv == serial.csv) << run.folder << ": the CSV files differ";
    EXPECT_TRUE(parallel.json == serial.json) << run.folder << ": the JSON files differ";
  }
}

// The study's rows that do not concern the integration modes skip the
// check of the fixed stepping, which takes most of a run's time here.
//
// The study of 60 problems leaves 10 without a section: a radius of 0 (3,
// 37, 54), a position in layer 6 (9, 28, 47), a load 2,000,000 in away (11,
// 57; problem 34 has full slip, and its load so far away is no cost to its
// stepping), 51 positions (14, 43).
INSTANTIATE_TEST_SUITE_P(
    Files, AnyNumberOfJobs,
    ::testing::Values(
        IdentityCase{"two_layer_check",
                     [] { return sourceFile("examples/two_layer_check.dat"); },
                     {},
                     0,
                     1,
                     ""},
        IdentityCase{"dual_wheel_partial_slip",
                     [] { return sourceFile("examples/dual_wheel_partial_slip.dat"); },
                     {},
                     0,
                     2,
                     ""},
        IdentityCase{"full_slip_buried",
                     [] { return sourceFile("examples/full_slip_buried.dat"); },
                     {},
                     0,
                     1,
                     "WARNING: PROBLEM 1, POSITION 1: PRINTED VALUES OFF BY MORE THAN 1 %"},
        IdentityCase{"driver_examples",
                     [] { return sourceFile("tests/analysis/stepping/data/driver_examples.dat"); },
                     {},
                     0,
                     5,
                     "WARNING: PROBLEM 3, POSITION 4: PRINTED VALUES OFF BY MORE THAN 1 %"},
        IdentityCase{"study",
                     [] { return studyFile(60); },
                     {},
                     1,
                     50,
                     "WARNING: PROBLEM 5, POSITION 1: DEPTH 4.000 IN."},
        IdentityCase{"read_failure_in_the_middle",
                     studyWithBadValue,
                     {"--no-check"},
                     1,
                     25,
                     "problem 31, line "},
        IdentityCase{"file_ending_early",
                     studyEndingEarly,
                     {"--no-check"},
                     1,
                     38,
                     "problem 46, after line "},
        IdentityCase{"problems_10_to_40",
                     [] { return studyFile(60); },
                     {"--problems", "10-40", "--no-check"},
                     1,
                     27,
                     "WARNING: PROBLEM 16, POSITION 1"},
        IdentityCase{"problems_past_the_count",
                     [] { return studyFile(60); },
                     {"--problems", "50-70", "--no-check"},
                     1,
                     9,
                     "problems 50 to 60 are analysed"},
        IdentityCase{"read_failure_after_the_range",
                     studyWithBadValue,
                     {"--problems", "5-8"},
                     1,
                     4,
                     "problem 31, line "},
        IdentityCase{"study_accurate",
                     [] { return studyFile(60); },
                     {"--accurate=1e-5"},
                     1,
                     50,
                     "WARNING: PROBLEM 34: THE ADAPTIVE INTEGRATION DID NOT REACH"},
        IdentityCase{"study_without_the_check",
                     [] { return studyFile(60); },
                     {"--no-check"},
                     1,
                     50,
                     "WARNING: PROBLEM 5, POSITION 1: DEPTH 4.000 IN."},
        IdentityCase{"interrupted_before_problem_20",
                     [] { return studyFile(60); },
                     {"--no-check"},
                     130,
                     15,
                     "korvan: interrupted by SIGINT; problems 20 to 60 were not analysed\n",
                     20},
        // Enough problems for the workers to take them in batches of
        // several (problemsPerBatch), and a failed read, an interrupt and
        // the end of a range inside a batch.
        IdentityCase{"study_in_batches",
                     [] { return studyFile(700); },
                     {"--no-check"},
                     1,
                     591,
                     "WARNING: PROBLEM 5, POSITION 1: DEPTH 4.000 IN."},
        IdentityCase{"read_failure_inside_a_batch",
                     [] { return studyWithBadValue(700, 301); },
                     {"--no-check"},
                     1,
                     254,
                     "problem 301, line "},
        IdentityCase{"interrupted_inside_a_batch",
                     [] { return studyFile(700); },
                     {"--no-check"},
                     130,
                     168,
                     "korvan: interrupted by SIGINT; problems 203 to 700 were not analysed\n",
                     203},
        IdentityCase{"problems_7_to_650",
                     [] { return studyFile(700); },
                     {"--problems", "7-650", "--no-check"},
                     1,
                     543,
                     "WARNING: PROBLEM 16, POSITION 1"},
        IdentityCase{"problems_10_to_40_interrupted_before_14",
                     [] { return studyFile(60); },
                     {"--problems", "10-40"},
                     130,
                     3,
                     "korvan: interrupted by SIGINT; problems 14 to 40 were not analysed\n",
                     5}),
    [](const auto& info) { return std::string(info.param.name); });

// The problems of a range keep their own numbers: the range's report is the
// whole run's from the section of its first problem to the end of its last,
// and its CSV rows are the whole run's rows of those problems.
class ProblemRangeRun : public testing::ScratchDirectory {};

std::vector<std::string> csvRowsOf(const std::string& csv, int first, int last) {
  std::vector<std::string> rows;
  std::istringstream in(csv);
  for (std::string row; std::getline(in, row);) {
    const int number = std::atoi(row.c_str());
    if (number >= first && number <= last) rows.push_back(row);
  }
  return rows;
}

TEST_F(ProblemRangeRun, KeepsTheWholeRunsSectionsAndRows) {
  const std::string study = studyFile(30);
  const RunOutput whole = analyseIn("whole", study, {"--no-check"});
  const RunOutput range =
      analyseIn("range", study, {"--problems", "12-20", "--jobs", "3", "--no-check"});
  EXPECT_EQ(range.status, 1);  // problem 14 cannot be analysed
  ASSERT_TRUE(range.report.starts_with("\f\n"));
  EXPECT_NE(range.report.find("P R O B L E M   N U M B E R  =  12"), std::string::npos);
  EXPECT_EQ(range.report.find("P R O B L E M   N U M B E R  =  11"), std::string::npos);
  EXPECT_EQ(range.report.find("P R O B L E M   N U M B E R  =  21"), std::string::npos);
  const std::size_t at = whole.report.find(range.report);
  ASSERT_NE(at, std::string::npos);
  EXPECT_TRUE(
      whole.report.substr(at + range.report.size())
          .starts_with("\f\n\n          ****************KORVAN RZT-07.90.18****************\n"
                       "                    P R O B L E M   N U M B E R  =  21\n"));
  EXPECT_EQ(csvRowsOf(range.csv, 1, 60), csvRowsOf(whole.csv, 12, 20));
  EXPECT_EQ(range.csv.substr(0, range.csv.find('\n')), whole.csv.substr(0, whole.csv.find('\n')));
  // On the screen, progress lines for problems 12 to 20 only.
  EXPECT_EQ(range.screen.find("EXECUTING PROBLEM NO. ===>         11"), std::string::npos);
  EXPECT_NE(range.screen.find("EXECUTING PROBLEM NO. ===>         12"), std::string::npos);
  EXPECT_NE(range.screen.find("EXECUTING PROBLEM NO. ===>         20"), std::string::npos);
  EXPECT_EQ(range.screen.find("EXECUTING PROBLEM NO. ===>         21"), std::string::npos);
}

struct PastTheCountCase {
  const char* range;
  int problems;      // in the file
  const char* tail;  // of the warning, after the count and the file
  long sections;
};

class RangePastTheCount : public testing::ScratchDirectory,
                          public ::testing::WithParamInterface<PastTheCountCase> {};

TEST_P(RangePastTheCount, IsCutThereWithAWarning) {
  const PastTheCountCase& row = GetParam();
  const RunOutput run = analyseIn("run", studyFile(row.problems), {"--problems", row.range});
  const std::string count = std::to_string(row.problems);
  // The warning comes first, before the warnings of the problems.
  EXPECT_TRUE(run.errors.starts_with(std::string("korvan: warning: --problems ") + row.range +
                                     " reaches past the " + count +
                                     (row.problems == 1 ? " problem" : " problems") +
                                     " of the problem data file \"study.dat\"; " + row.tail + "\n"))
      << run.errors;
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(sectionsOf(run.report), row.sections);
  EXPECT_TRUE(run.screen.ends_with("KORVAN \n"));
  EXPECT_NE(run.json.find("\"end\": {\"status\":\"complete\""), std::string::npos) << run.json;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, RangePastTheCount,
    ::testing::Values(PastTheCountCase{"5-20", 8, "problems 5 to 8 are analysed", 4},
                      PastTheCountCase{"8-9", 8, "problem 8 is analysed", 1},
                      PastTheCountCase{"9-12", 8, "no problem is analysed", 0},
                      PastTheCountCase{"1-2", 1, "problem 1 is analysed", 1},
                      PastTheCountCase{"1-4", 0, "no problem is analysed", 0}));

// A record outside the range is still read: a failure there ends the run,
// though no problem before it was reported.
TEST_F(ProblemRangeRun, ReadFailureBeforeTheRangeEndsTheRun) {
  std::string study = studyFile(8);
  study.replace(study.find("\n500000 ", study.find("STUDY PROBLEM 4,")) + 1, 6, "5OOOOO");
  const RunOutput run = analyseIn("run", study, {"--problems", "5-8"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("korvan: problem data file \"study.dat\", problem 4, line "),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(run.report, " RUN ENDED BY A READ FAILURE: PROBLEMS 5 TO 8 WERE NOT ANALYSED\n");
  EXPECT_EQ(run.screen.find("EXECUTING PROBLEM"), std::string::npos);
  EXPECT_NE(run.json.find("\"end\": {\"status\":\"read failure\""), std::string::npos);
}

}  // namespace
}  // namespace korvan
