#pragma once
// Runs the generator's dialogue on a typed script in a fresh directory of
// its own, and reads back what it wrote.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "prep/run_prep.hpp"
#include "tests/prep/example_script.hpp"

namespace korvan::prep::testing {

// The script on one line, for the names of table rows.
inline std::string describe(const Script& script) {
  std::string text = "[";
  for (const std::string& line : script) text += (text.size() > 1 ? "," : "") + line;
  return text + "]";
}

struct Session {
  int status = 0;
  std::string screen;
  std::string errors;
};

inline std::size_t occurrences(const std::string& text, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class PrepSession {
 public:
  PrepSession() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvan-prep-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
    directory_ = pattern;
  }
  ~PrepSession() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  PrepSession(const PrepSession&) = delete;
  PrepSession& operator=(const PrepSession&) = delete;

  const std::filesystem::path& directory() const { return directory_; }

  // Types the lines of the script, each ended by Enter, then closes the
  // keyboard.
  Session run(const Script& script) const {
    std::string typed;
    for (const std::string& line : script) typed += line + "\n";
    std::istringstream keyboard(typed);
    std::ostringstream screen;
    std::ostringstream errors;
    Session session;
    session.status = runPrep(keyboard, screen, errors, directory_);
    session.screen = screen.str();
    session.errors = errors.str();
    return session;
  }

  void writeFile(const std::string& name, const std::string& text) const {
    std::ofstream(directory_ / name, std::ios::binary) << text;
  }
  std::string fileText(const std::string& name) const { return readText(directory_ / name); }
  bool exists(const std::string& name) const { return std::filesystem::exists(directory_ / name); }

 private:
  std::filesystem::path directory_;
};

inline std::string exampleDataFile() {
  return readText(std::filesystem::path(KORVAN_SOURCE_DIR) / "examples" / "two_layer_check.dat");
}

// The lines of the example file: the header, the layer group, the loaded
// area group and the position group.
inline std::vector<std::string> exampleLines() {
  return linesOf(exampleDataFile());
}

}  // namespace korvan::prep::testing
