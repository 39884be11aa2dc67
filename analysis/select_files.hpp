#pragma once
// Choosing and opening korvan's two files: the problem data file, which must
// exist, and the report file, which must not. The names come from the
// command line when it holds exactly two arguments, otherwise (and after a
// failed open) from the keyboard.

#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/report_file.hpp"
#include "common/console.hpp"

namespace korvan {

inline constexpr std::size_t fileNameLength = 72;

struct SelectedFiles {
  std::string inputName;
  std::string outputName;
  std::ifstream input;                 // open for reading from its start
  std::unique_ptr<ReportFile> report;  // newly created, empty
};

// A name as given: cut at 72 characters; trailing blanks are not part of it
// (leading blanks are).
std::string fileNameFrom(std::string_view given);

// Shows the banner, then obtains and opens both files. arguments are the
// command-line arguments after the program name. A name whose text runs
// beyond 72 characters is cut, and a note saying so goes to errors (the
// screen shows only the dialogue). nullopt when the keyboard input ends
// before both files are open.
std::optional<SelectedFiles> selectFiles(const std::vector<std::string>& arguments, Console& screen,
                                         std::ostream& errors);

}  // namespace korvan
