#pragma once
// Choosing and opening korvan's two files: the problem data file, which must
// exist, and the report file, which must not. The names come from the
// command line when it holds exactly two names, otherwise (and after a
// failed open) from the keyboard.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/program/input_file.hpp"
#include "analysis/report/output_file.hpp"
#include "common/console.hpp"
#include "common/interrupts.hpp"

namespace korvan {

struct SelectedFiles {
  std::string inputName;
  std::string outputName;
  std::unique_ptr<InputFile> input;    // open for reading from its start
  std::unique_ptr<OutputFile> report;  // newly created, empty
};

// A name as given, whatever its length; trailing blanks are not part of it
// (leading blanks are).
std::string fileNameFrom(std::string_view given);

// Shows the banner, then obtains and opens both files. names are the
// command-line arguments that are not options. Every failed open shows its
// message on the screen and, before it, a line on errors naming the file
// and the system's reason. nullopt when the keyboard input ends before both
// files are open, or when an interrupt ends the wait for a FIFO's writer.
std::optional<SelectedFiles> selectFiles(const std::vector<std::string>& names, Console& screen,
                                         std::ostream& errors, const Interrupts& interrupts);
std::optional<SelectedFiles> selectFiles(const std::vector<std::string>& names, Console& screen,
                                         std::ostream& errors);

// For --no-prompt: opens both files of the two names, then shows the
// banner. When one cannot be used, a line on errors naming it and the
// system's reason, nothing on the screen, nothing left created, and
// nullopt.
std::optional<SelectedFiles> openNamedFiles(const std::vector<std::string>& names, Console& screen,
                                            std::ostream& errors, const Interrupts& interrupts);

}  // namespace korvan
