// --jobs beyond the cores: each worker holds a workspace of some
// megabytes, and workers beyond the cores only share them, so korvan runs
// no more workers than the cores it may use. Confined to one core, a run
// with --jobs 1024 takes the memory of a run with --jobs 1, where it
// took one workspace for each of the file's problems.

#include <gtest/gtest.h>

#include <string>

#include "tests/robustness/child_process.hpp"
#include "tests/robustness/data_files.hpp"

namespace korvan::robustness {
namespace {

constexpr int problems = 24;

ChildResult confinedToOneCore(const ScratchDirectory& directory, const char* jobs) {
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"--jobs", jobs, "many.dat", std::string("jobs-") + jobs + ".rpt"};
  run.directory = directory.path();
  run.keepScreen = false;
  run.cores = 1;
  // The address sanitizer holds freed memory back for a while.
  const char* given = std::getenv("ASAN_OPTIONS");
  run.environment = {std::string("ASAN_OPTIONS=") + (given != nullptr ? given : "") +
                     ":quarantine_size_mb=0"};
  return runChild(run);
}

TEST(JobsBeyondTheCores, TakeTheMemoryOfTheWorkersThatCanRun) {
  const ScratchDirectory directory;
  writeText(directory / "many.dat", repeatedExample(problems));
  const ChildResult one = confinedToOneCore(directory, "1");
  const ChildResult many = confinedToOneCore(directory, "1024");
  ASSERT_EQ(one.status, 0) << one.errors;
  ASSERT_EQ(many.status, 0) << many.errors;
  EXPECT_EQ(withoutDates(readText(directory / "jobs-1024.rpt")),
            withoutDates(readText(directory / "jobs-1.rpt")));
  // Each further workspace would add some 11 MB.
  EXPECT_LT(many.peakResidentKb, one.peakResidentKb + 8 * 1024)
      << "--jobs 1: " << one.peakResidentKb << " kB, --jobs 1024: " << many.peakResidentKb << " kB";
}

}  // namespace
}  // namespace korvan::robustness
