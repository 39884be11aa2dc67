/*
 * Turns the program's arguments into its options. The option table and the help texts go to the
 * shared command-line reader, which yields either an exit status, handed on unchanged, or the
 * parsed names and option values, gathered into one AnalysisOptions. The number of names is not
 * checked here.
 */
#include "analysis/analysis_options.hpp"

#include <array>

#include "common/command_line.hpp"

namespace korvan {

namespace {

using cli::OptionSpec;
using cli::OptionValue;

// Each name serves both the table and the later lookup by valueOf, so that the two cannot drift
// apart.
constexpr std::string_view csvOption = "csv";
constexpr std::string_view jsonOption = "json";

// The size is written out: a fifth option needs it raised, and an entry removed without lowering
// it leaves an empty one at the end.
constexpr std::array<OptionSpec, 4> options{{
    {csvOption, OptionValue::required, "FILE",
     "also write the results to the new file FILE as CSV"},
    {jsonOption, OptionValue::required, "FILE",
     "also write the results to the new file FILE as JSON"},
    cli::helpOption,
    cli::versionOption,
}};

constexpr std::string_view synopsis =
    "Usage: korvan [OPTION]... [INPUT REPORT]\n"
    "\n"
    "Analyses every problem of the problem data file INPUT and writes the report\n"
    "to the new file REPORT, showing it on the screen as well. Unless exactly two\n"
    "names are given, both are asked for. An existing report, CSV or JSON file is\n"
    "never overwritten. Options may stand before, between or after the names; a\n"
    "name that begins with \"--\" is given as ./--name.\n";

constexpr std::string_view closing =
    "Exit status:\n"
    "  0  every problem was analysed and reported\n"
    "  1  a problem could not be analysed, a file could not be opened, created,\n"
    "     read or written, or the keyboard input ended before both names were given\n"
    "  2  the command line was wrong (an unknown option, a value missing); nothing\n"
    "     was created\n"
    "\n"
    "The problem data file, the report, the CSV and JSON files and these options\n"
    "are described in README.md and docs/ of the source distribution.\n";

}  // namespace

std::variant<AnalysisOptions, int> readAnalysisOptions(const std::vector<std::string>& arguments,
                                                       std::ostream& screen, std::ostream& errors) {
  const cli::ProgramCommandLine program{"korvan", synopsis, options, closing};
  auto read = cli::readCommandLine(program, arguments, screen, errors);
  // This has to come first: std::get below throws when the variant holds the status.
  if (const int* status = std::get_if<int>(&read)) return *status;
  cli::ParsedCommandLine& parsed = std::get<cli::ParsedCommandLine>(read);
  // Braces evaluate from left to right, so the lookups run after std::move(parsed.names) and must
  // not depend on the names.
  return AnalysisOptions{std::move(parsed.names), parsed.valueOf(csvOption),
                         parsed.valueOf(jsonOption)};
}

}  // namespace korvan
