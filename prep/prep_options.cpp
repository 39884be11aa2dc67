/*
 * Holds the option table and the help texts of the command line and hands them, with both output
 * streams, to the shared command-line reader. That reader yields either an exit status or a parsed
 * result, and only the status is passed on. An empty return therefore tells main to go on and
 * start the dialogue.
 */
#include "prep/prep_options.hpp"

#include <array>
#include <variant>

#include "common/command_line.hpp"

namespace korvan::prep {

namespace {

constexpr std::array<cli::OptionSpec, 2> options{{cli::helpOption, cli::versionOption}};

constexpr std::string_view synopsis =
    "Usage: korvan-prep [OPTION]...\n"
    "\n"
    "Builds a new problem data file for korvan by question and answer: the file's\n"
    "name, the number of problems, then for each problem its title, layers, loaded\n"
    "areas and evaluation positions, each group reviewed before it is saved. An\n"
    "existing file is never overwritten. The loads may be taken from the aircraft\n"
    "data file ACDATA in the current directory.\n";

// The statuses listed here have to stay in step with runPrep: 0 at its normal end, 1 from its
// error handlers and interruptedStatus after a signal.
constexpr std::string_view closing =
    "Exit status:\n"
    "  0  the data file was written to its end\n"
    "  1  the keyboard input ended, the screen could not be written, or the data\n"
    "     file could not be created or written (what was saved stays in the file)\n"
    "  2  the command line was wrong (an unknown option); nothing was created\n"
    "  130, 143  SIGINT or SIGTERM ended the dialogue (what was saved stays)\n"
    "\n"
    "The problem data file, ACDATA and these options are described in README.md\n"
    "and docs/ of the source distribution.\n";

}  // namespace

std::optional<int> readPrepOptions(const std::vector<std::string>& arguments, std::ostream& screen,
                                   std::ostream& errors) {
  const cli::ProgramCommandLine program{"korvan-prep", synopsis, options, closing};
  const auto read = cli::readCommandLine(program, arguments, screen, errors);
  // get_if gives a null pointer when the variant holds the parsed command line instead of a
  // status.
  if (const int* status = std::get_if<int>(&read)) return *status;
  return std::nullopt;
}

}  // namespace korvan::prep
