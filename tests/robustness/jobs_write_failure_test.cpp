// A file that cannot be written in full ends a run of several jobs as it
// ends the run of one: under the same limit on the size of the files, the
// same status, the same lines on standard error, and the report, CSV and
// JSON files hold the same bytes (the date lines aside, which hold the
// minute of the run). Nothing of a problem after the failure is written,
// though the workers may have finished it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/analysis/study_file.hpp"
#include "tests/robustness/child_process.hpp"

namespace korvan::robustness {
namespace {

namespace fs = std::filesystem;

struct Written {
  ChildResult result;
  std::string report, csv, json;
};

// jobs 0: no --jobs, so every core the run may use.
Written analyse(int jobs, std::optional<rlim_t> limit) {
  const ScratchDirectory directory;
  writeText(directory / "study.dat", testing::studyFile(30));
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"--no-check", "--csv",     "study.csv", "--json",
                   "study.json", "study.dat", "study.rpt"};
  if (jobs > 0) run.arguments.push_back("--jobs=" + std::to_string(jobs));
  run.directory = directory.path();
  run.keepScreen = false;  // the screen is a file here, and the limit would cut it too
  run.fileSizeLimit = limit;
  Written written;
  written.result = runChild(run);
  written.report = readText(directory / "study.rpt");
  written.csv = readText(directory / "study.csv");
  written.json = readText(directory / "study.json");
  return written;
}

std::string withoutDates(const std::string& report) {
  std::string kept;
  for (std::size_t at = 0; at < report.size();) {
    std::size_t end = report.find('\n', at);
    end = end == std::string::npos ? report.size() : end + 1;
    const std::string line = report.substr(at, end - at);
    if (line.find("EXECUTED: ") == std::string::npos) kept += line;
    at = end;
  }
  return kept;
}

// The limit as a share of the whole report of an unlimited run, in
// thousandths, or that size less one byte.
class JobsUnderALimit : public ::testing::TestWithParam<int> {};

TEST_P(JobsUnderALimit, EndTheRunAsOneJobDoes) {
  const Written whole = analyse(1, std::nullopt);
  ASSERT_EQ(whole.result.status, 1) << whole.result.errors;  // the study has refused problems
  const int share = GetParam();
  const auto limit =
      static_cast<rlim_t>(share > 0 ? whole.report.size() * share / 1000 : whole.report.size() - 1);
  const Written serial = analyse(1, limit);
  ASSERT_FALSE(serial.result.hung);
  EXPECT_NE(serial.result.errors.find("korvan: cannot write the "), std::string::npos)
      << serial.result.errors;
  for (const int jobs : {2, 7, 0}) {
    const Written parallel = analyse(jobs, limit);
    ASSERT_FALSE(parallel.result.hung);
    EXPECT_EQ(parallel.result.signal, 0) << jobs;
    EXPECT_EQ(parallel.result.status, serial.result.status) << jobs;
    EXPECT_EQ(parallel.result.errors, serial.result.errors) << jobs;
    EXPECT_TRUE(withoutDates(parallel.report) == withoutDates(serial.report))
        << jobs << " jobs: the reports differ";
    EXPECT_TRUE(parallel.csv == serial.csv) << jobs << " jobs: the CSV files differ";
    EXPECT_TRUE(parallel.json == serial.json) << jobs << " jobs: the JSON files differ";
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, JobsUnderALimit, ::testing::Values(20, 300, 700, 0),
                         [](const auto& info) {
                           return info.param > 0 ? "share_" + std::to_string(info.param)
                                                 : std::string("one_byte_short");
                         });

}  // namespace
}  // namespace korvan::robustness
