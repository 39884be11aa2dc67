#pragma once
// Problem data files for the runs of korvan: the example file's one record,
// repeated, and reports compared without their date lines.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/analysis/problem_record.hpp"
#include "tests/prep/example_script.hpp"
#include "tests/robustness/child_process.hpp"

namespace korvan::robustness {

inline const std::string fileHeading = "     NO. OF PROBLEMS\n     ***************\n";

inline std::string exampleFile() {
  return readText(std::filesystem::path(KORVAN_SOURCE_DIR) / "examples" / "two_layer_check.dat");
}

// The example file's one problem record (23 lines), after its 3 header lines.
inline std::string exampleRecord() {
  const std::string example = exampleFile();
  std::size_t at = 0;
  for (int line = 0; line < 3; ++line) at = example.find('\n', at) + 1;
  return example.substr(at);
}

// A file of the example's record the given number of times.
inline std::string repeatedExample(int problems) {
  std::string count = std::to_string(problems);
  std::string file = fileHeading + " " + std::string(11 - count.size(), ' ') + count + "\n";
  for (int problem = 0; problem < problems; ++problem) file += exampleRecord();
  return file;
}

// The report without its "EXECUTED: " lines, which hold the minute of the run.
inline std::string withoutDates(const std::string& report) {
  std::string kept;
  for (std::size_t at = 0; at < report.size();) {
    const std::size_t end = std::min(report.find('\n', at), report.size() - 1) + 1;
    const std::string line = report.substr(at, end - at);
    if (line.find("EXECUTED: ") == std::string::npos) kept += line;
    at = end;
  }
  return kept;
}

// A file header announcing the given number of problems.
inline std::string dataFileHeader(int problems) {
  return fileHeading + std::to_string(problems) + "\n";
}

// The problem records of a data file, without its 3 header lines.
inline std::string problemRecordsOf(const std::string& file) {
  std::size_t at = 0;
  for (int line = 0; line < 3; ++line) at = file.find('\n', at) + 1;
  return file.substr(at);
}

using korvan::testing::problemRecord;

// The answers with which korvan-prep builds the example file as check.dat:
// its name and one problem; the layers, saved by the 21st answer; the loads
// typed and saved; the positions and their save.
inline const std::vector<std::string> exampleAnswers = prep::testing::exampleScript();

inline long countOf(const std::string& text, const std::string& piece) {
  long count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace korvan::robustness
