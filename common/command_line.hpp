#pragma once
// The command line of both programs: an argument that begins with "--" is
// an option, every other argument a name. Each program lists its options in
// one table; the parser and the --help text both work from that table, so a
// new option is a row of the table plus the code that uses its value.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvan::cli {

enum class OptionValue {
  none,      // --name
  required,  // --name VALUE or --name=VALUE
  optional,  // --name or --name=VALUE (only after '=', so a name that
             // follows is never taken as the value)
};

struct OptionSpec {
  std::string_view name;  // without the leading "--"
  OptionValue value = OptionValue::none;
  std::string_view valueName;  // shown in the help text: "FILE", "TOL"
  std::string_view help;       // one line
  char shortName = '\0';       // '\0', or the letter of a one-dash form ("-h")
};

struct FoundOption {
  std::string_view name;  // as in the table
  std::optional<std::string> value;
};

struct ParsedCommandLine {
  std::vector<FoundOption> options;  // in the order given, each at most once
  std::vector<std::string> names;    // the other arguments, in order

  bool has(std::string_view name) const;
  // The value of an option that was given with one.
  std::optional<std::string> valueOf(std::string_view name) const;
};

// What was wrong, as the rest of a message line: `unknown option "--x"`.
struct CommandLineError {
  std::string message;
};

// Reads the arguments after the program name. An argument "--" alone ends
// the options: every argument after it is a name. Errors: an option not in
// the table, a required value missing (no next argument, or a next argument
// that is itself an option), an empty value after '=', a value given to an
// option that takes none, an option given twice.
std::variant<ParsedCommandLine, CommandLineError> parseCommandLine(
    std::span<const std::string> arguments, std::span<const OptionSpec> table);

// The usage text: the synopsis, the options of the table one per line with
// their help aligned, then the closing part (exit statuses and the like).
// Every part ends with a line end.
std::string helpText(std::string_view synopsis, std::span<const OptionSpec> table,
                     std::string_view closing);

// A row of a part of the help text after the options (the limits): a name
// and what it says.
struct HelpRow {
  std::string name;
  std::string text;
};

// The rows one per line, "  NAME  TEXT", the texts aligned.
std::string helpRows(std::span<const HelpRow> rows);

// A limit as the help text writes it, from the constant that the program
// checks against: the shortest form that reads back to the value, without
// a zero before the point (.5, -.99, 20).
std::string limitText(double value);

// A power of ten as the help text writes it: 1e-12, 1e-2.
std::string powerOfTenText(double value);

// The two rows every program's table holds.
inline constexpr OptionSpec helpOption{"help", OptionValue::none, "", "show this text and exit",
                                       'h'};
inline constexpr OptionSpec versionOption{"version", OptionValue::none, "",
                                          "show the program's name and version and exit"};

// A program's command line as --help describes it.
struct ProgramCommandLine {
  std::string_view program;  // "korvan"
  std::string_view synopsis;
  std::span<const OptionSpec> table;  // holds helpOption and versionOption
  std::string_view closing;
};

// The exit status of a command line that is wrong: nothing is done.
inline constexpr int commandLineErrorStatus = 2;

// Writes the one line of a command line that is wrong, naming what is wrong
// and pointing to --help, and returns commandLineErrorStatus. For a value
// that the program itself finds wrong after the parse.
int commandLineError(const ProgramCommandLine& program, std::string_view message,
                     std::ostream& errors);

// Parses the arguments and handles what every program does alike: on an
// error one line on errors naming it and pointing to --help, status 2; with
// --help the usage text on out, status 0; with --version one line with the
// program's name and the project's version on out, status 0. Otherwise the
// parsed command line, for the program to go on with.
std::variant<ParsedCommandLine, int> readCommandLine(const ProgramCommandLine& program,
                                                     std::span<const std::string> arguments,
                                                     std::ostream& out, std::ostream& errors);

}  // namespace korvan::cli
