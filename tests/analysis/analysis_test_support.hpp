#pragma once
// Shared pieces of the shell's tests: a fixed clock, a scratch directory to
// run in, and file helpers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/report/local_time.hpp"

namespace korvan::testing {

// 9 May 2026, 7:05: month, day, hour and minute all show their blank padding.
class FixedClock final : public Clock {
 public:
  LocalTime now() const override { return LocalTime{2026, 5, 9, 7, 5}; }
};

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Compares a report with its golden file line by line. With the
// environment variable KORVAN_REGENERATE_GOLDEN set, rewrites the golden
// file instead and skips the test; review the difference before committing.
inline void expectReportMatchesGolden(const std::string& report, const std::string& golden) {
  if (std::getenv("KORVAN_REGENERATE_GOLDEN") != nullptr) {
    writeFile(golden, report);
    GTEST_SKIP() << "golden file rewritten: " << golden;
  }
  const std::vector<std::string> expected = splitLines(readFile(golden));
  const std::vector<std::string> actual = splitLines(report);
  ASSERT_FALSE(expected.empty()) << "missing golden file " << golden;
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "report line " << i + 1;
  }
  EXPECT_EQ(actual.size(), expected.size());
}

inline std::string exampleFile() {
  return readFile(std::filesystem::path(KORVAN_SOURCE_DIR) / "examples" / "two_layer_check.dat");
}

// The banner as the screen shows it: each line from its second character
// on, the first being carriage control (blank for every banner line).
inline std::string bannerOnScreen() {
  struct Line {
    int blanks;
    const char* text;
  };
  const std::string rule(72, '*');
  const Line lines[] = {
      {0, rule.c_str()},
      {0, ""},
      {32, "KORVAN"},
      {16, "FIVE LAYER, LINEAR, ELASTIC PROGRAM"},
      {11, "DEVELOPED AND MAINTAINED BY THE KORVAN MAINTAINERS"},
      {26, "PAVEMENT ANALYSIS SOFTWARE"},
      {26, "OPEN SOURCE DISTRIBUTION"},
      {26, "NO POSTAL ADDRESS"},
      {26, "CONTACT: THE MAINTAINERS"},
      {0, ""},
      {13, "STRESSES, STRAINS, & DISPLACEMENTS COMPUTED"},
      {23, "BY THE PROGRAM \"ORB5\""},
      {22, "FOR LAYERED PAVEMENT STUDIES"},
      {34, "BY"},
      {23, "ITS ORIGINAL AUTHORS"},
      {8, "WORKING IN LAYERED ELASTIC THEORY"},
      {26, "PLACE NOT RECORDED"},
      {26, "AND MODIFIED BY"},
      {18, "THE KORVAN MAINTAINERS"},
      {0, ""},
      {0, rule.c_str()},
      {0, ""},
      {0, ""},
  };
  std::string screen;
  for (const Line& line : lines) {
    screen += std::string(line.blanks, ' ') + line.text + "\n";
  }
  return screen;
}

// A fresh directory that the test runs in; removed afterwards.
class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvan-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  const std::filesystem::path& directory() const { return directory_; }

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

}  // namespace korvan::testing
