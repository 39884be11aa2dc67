/*
 * Gives each test an empty folder under the system's temporary directory, named from the process
 * id and the running test's name. SetUp clears and creates it, TearDown deletes it with its
 * contents, and the helpers turn names into paths and move whole files in binary mode, so line
 * ends stay as written.
 */
#pragma once
// A folder of its own for each test, removed after it, and its files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace korvan::backcalc {

class ScratchFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("backcalc_" + std::to_string(getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }

  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }

  // Takes a full path, such as path() returns, not a bare name in the folder. A file that cannot
  // be opened reads as no text.
  static std::string read(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path folder_;
};

}  // namespace korvan::backcalc
