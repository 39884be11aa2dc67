// A data file of 10,000 problems: korvan holds one problem at a time, so
// its peak memory does not grow with the number of problems, and the report
// is complete to the last section.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/robustness/child_process.hpp"

namespace korvan::robustness {
namespace {

namespace fs = std::filesystem;

// A small problem as korvan-prep writes it: one loaded area, three
// positions (the surface, layer 2, layer 3 off the load's axis).
void writeDataFile(const fs::path& path, int problemCount) {
  std::ofstream file(path, std::ios::binary);
  file << "     NO. OF PROBLEMS\n     ***************\n";
  file << ' ' << std::string(11 - std::to_string(problemCount).size(), ' ') << problemCount << '\n';
  for (int problem = 1; problem <= problemCount; ++problem) {
    file << std::string(33, ' ') << "TITLE\n"
         << std::string(72, '*') << '\n'
         << "PROBLEM " << problem << '\n'
         << " E, PSI     NU   THICK., IN  SLIP\n"
            "*********  ****  **********  *****\n"
            "  500000.   .35      4.0       1.\n"
            "   50000.   .40     12.0       1.\n"
            "   20000.   .45     10.0       1.\n"
            "   15000.   .45     20.0       1.\n"
            "   10000.   .45\n"
            "NO. OF LOADED AREAS\n"
            "*******************\n"
            "           1\n"
            "LOAD, LBS  RAD.,IN  X, IN   Y, IN\n"
            "********* ******* ******* *******\n"
            "    9000.   5.350     .00     .00\n"
            "NO. OF EVALUATION POSITIONS\n"
            "***************************\n"
            "           3\n"
            " LAYER X, IN   Y, IN   Z, IN\n"
            " ***** ******* ******* *******\n"
            "    1      .00     .00     .00\n"
            "    2      .00     .00    4.00\n"
            "    3    10.00     .00   16.00\n";
  }
}

struct ReportCount {
  long sections = 0;   // page-break lines, one opening each section
  long positions = 0;  // position headings
};

ReportCount countReport(const fs::path& path) {
  std::ifstream report(path, std::ios::binary);
  ReportCount count;
  for (std::string line; std::getline(report, line);) {
    if (line == "\f") ++count.sections;
    if (line.starts_with(std::string(30, ' ') + "POSITION:")) ++count.positions;
  }
  return count;
}

// Runs korvan on a file of the given number of problems; returns its peak
// resident memory in kB.
long analyse(int problemCount) {
  const ScratchDirectory directory;
  writeDataFile(directory / "many.dat", problemCount);
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"many.dat", "many.rpt"};
  run.directory = directory.path();
  run.screenTail = 200;
  run.timeLimit = std::chrono::seconds(600);
  // The address sanitizer holds freed memory back for a while; that is the
  // checker's memory, not the program's.
  const char* given = std::getenv("ASAN_OPTIONS");
  run.environment = {std::string("ASAN_OPTIONS=") + (given != nullptr ? given : "") +
                     ":quarantine_size_mb=0"};
  const ChildResult result = runChild(run);
  EXPECT_FALSE(result.hung);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(result.screen.ends_with("\nKORVAN \n")) << result.screen;
  const ReportCount count = countReport(directory / "many.rpt");
  EXPECT_EQ(count.sections, problemCount);
  EXPECT_EQ(count.positions, 3L * problemCount);
  return result.peakResidentKb;
}

TEST(LargeDataFile, TenThousandProblemsAreAnalysedInConstantMemory) {
  const long peakOf100 = analyse(100);
  const long peakOf10000 = analyse(10000);
  std::cout << "peak resident memory: 100 problems " << peakOf100 << " kB, 10,000 problems "
            << peakOf10000 << " kB\n";
  RecordProperty("peak_kB_100_problems", std::to_string(peakOf100));
  RecordProperty("peak_kB_10000_problems", std::to_string(peakOf10000));
  EXPECT_GT(peakOf100, 0);
  EXPECT_LE(peakOf10000, 2 * peakOf100 + 4096);
}

}  // namespace
}  // namespace korvan::robustness
