/*
 * Answers the command line before any dialogue starts, and builds the help text that goes with it.
 * The limits shown in the help are put together from the same constants and field rules that the
 * rest of the generator uses, so a changed rule changes the help as well. The option parsing
 * itself is left to the shared cli code, whose result is reduced to an exit status or nothing.
 */
#include "prep/prep_options.hpp"

#include <array>
#include <cctype>
#include <string>
#include <variant>

#include "common/command_line.hpp"
#include "prep/capacities.hpp"
#include "prep/field_rules.hpp"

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

constexpr std::string_view exitStatuses =
    "Exit status:\n"
    "  0  the data file was written to its end\n"
    "  1  the keyboard input ended, the screen could not be written, or the data\n"
    "     file could not be created or written (what was saved stays in the file)\n"
    "  2  the command line was wrong (an unknown option); nothing was created\n"
    "  129, 130, 143  SIGHUP, SIGINT or SIGTERM ended the dialogue (what was saved\n"
    "     stays)\n"
    "\n"
    "The problem data file, ACDATA and these options are described in the manual\n"
    "page korvan-prep(1) and in the manual: README.md and docs/ of the source\n"
    "distribution, share/doc/korvan/ when installed.\n";

// "FROM -.99 TO .50" as "-.99 to .50": the words of the refusal itself.
std::string rangeWords(const FieldRule& rule) {
  std::string words(rule.range);
  // The five characters are the word and its blank; a range worded without them is kept whole.
  // "FROM 1 TO 99999999 PSI" ends as "1 to 99999999 psi".
  if (words.starts_with("FROM ")) words.erase(0, 5);
  for (char& c : words) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return words;
}

std::string closingText() {
  // The array's size is fixed, so a row added here needs the 11 raised. The limits for problems
  // and z are written out by hand, while the others draw on constants or rules.
  const std::array<cli::HelpRow, 11> limits{{
      {"problems", "0 to 999 (three digits)"},
      {"loaded areas", "0 to " + std::to_string(maxLoadedAreas) + " per problem"},
      {"positions", "0 to " + std::to_string(maxPositions) + " per problem, each in layer 1 to " +
                        std::to_string(layerCount)},
      {"modulus", rangeWords(modulusRule)},
      {"Poisson's ratio", rangeWords(poissonRule)},
      {"thickness",
       rangeWords(thicknessRule) + " (layers 1 to " + std::to_string(layerCount - 1) + ")"},
      {"interface condition", rangeWords(slipRule) + " (interfaces 1 to " +
                                  std::to_string(interfaceCount) + "; " +
                                  std::to_string(interfaceCount + 1) + " is always bonded)"},
      {"vertical load", rangeWords(loadRule)},
      {"radius", rangeWords(radiusRule)},
      {"x, y", rangeWords(coordinateRule)},
      {"z", "within the position's layer"},
  }};
  return "Limits of the entries: a count outside them is asked again, and a group\n"
         "holding a value outside them is not saved.\n" +
         cli::helpRows(limits) + "\n" + std::string(exitStatuses);
}

}  // namespace

std::optional<int> readPrepOptions(const std::vector<std::string>& arguments, std::ostream& screen,
                                   std::ostream& errors) {
  // Built once, at the first call, whether or not help is asked for.
  static const std::string closing = closingText();
  const cli::ProgramCommandLine program{"korvan-prep", synopsis, options, closing};
  const auto read = cli::readCommandLine(program, arguments, screen, errors);
  // An int means that the run is already over, and 0 is a status like the others, so the pointer
  // is tested and not the value. Whatever else was read is dropped.
  if (const int* status = std::get_if<int>(&read)) return *status;
  return std::nullopt;
}

}  // namespace korvan::prep
