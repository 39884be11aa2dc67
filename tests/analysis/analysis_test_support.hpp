#pragma once
// Shared pieces of the shell's tests: a fixed clock, a scratch directory to
// run in, and file helpers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/local_time.hpp"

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

inline std::string exampleFile() {
  return readFile(std::filesystem::path(KORVAN_SOURCE_DIR) / "examples" / "two_layer_check.dat");
}

// The screen shows a line from its second character on: the first is
// carriage control (blank for every line of the banner).
inline std::string bannerOnScreen() {
  const std::string rule(72, '*');
  return rule + "\n" + "\n" + std::string(32, ' ') + "KORVAN\n" + std::string(16, ' ') +
         "FIVE LAYER, LINEAR, ELASTIC PROGRAM\n" + std::string(11, ' ') +
         "DEVELOPED AND MAINTAINED BY THE KORVAN MAINTAINERS\n" + std::string(26, ' ') +
         "PAVEMENT ANALYSIS SOFTWARE\n" + std::string(26, ' ') + "OPEN SOURCE DISTRIBUTION\n" +
         std::string(26, ' ') + "NO POSTAL ADDRESS\n" + std::string(26, ' ') +
         "CONTACT: THE MAINTAINERS\n" + "\n" + std::string(13, ' ') +
         "STRESSES, STRAINS, & DISPLACEMENTS COMPUTED\n" + std::string(23, ' ') +
         "BY THE PROGRAM \"ORB5\"\n" + std::string(22, ' ') + "FOR LAYERED PAVEMENT STUDIES\n" +
         std::string(34, ' ') + "BY\n" + std::string(23, ' ') + "ITS ORIGINAL AUTHORS\n" +
         std::string(8, ' ') + "WORKING IN LAYERED ELASTIC THEORY\n" + std::string(26, ' ') +
         "PLACE NOT RECORDED\n" + std::string(26, ' ') + "AND MODIFIED BY\n" +
         std::string(18, ' ') + "THE KORVAN MAINTAINERS\n" + "\n" + rule + "\n" + "\n" + "\n";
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
