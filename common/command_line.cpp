/*
 * Sorts the arguments into options and names by looking them up in the caller's table, and writes
 * the help text from that same table. readCommandLine ties the parts together: it parses, reports
 * an error, answers the help and version options itself, and otherwise hands the parsed line back.
 * An int in its result is an exit status, so the program should stop there. The option names in a
 * parsed line are views of the table's text, which must outlive it.
 */
#include "common/command_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "common/version.hpp"
#include "common/visible_text.hpp"

namespace korvan::cli {

namespace {

// Matches the whole name, so abbreviations are not accepted. The pointer leads into the caller's
// table.
const OptionSpec* findLong(std::span<const OptionSpec> table, std::string_view name) {
  const auto at = std::find_if(table.begin(), table.end(),
                               [name](const OptionSpec& spec) { return spec.name == name; });
  return at == table.end() ? nullptr : &*at;
}

// Only a dash and one other character can match, so "-" alone and joined letters such as "-hv" are
// left to be names.
const OptionSpec* findShort(std::span<const OptionSpec> table, std::string_view argument) {
  if (argument.size() != 2 || argument[0] != '-' || argument[1] == '-') return nullptr;
  const auto at = std::find_if(table.begin(), table.end(), [argument](const OptionSpec& spec) {
    // Rows without a short form hold '\0' and must not match anything.
    return spec.shortName != '\0' && spec.shortName == argument[1];
  });
  return at == table.end() ? nullptr : &*at;
}

// A single dash is not enough: "-5" can be a name or a value.
bool isOption(std::string_view argument) {
  return argument.starts_with("--");
}

std::string quotedName(std::string_view text) {
  std::string result(1, '"');
  result.append(visibleText(text));
  result.push_back('"');
  return result;
}

// "--csv FILE", "--accurate[=TOL]", "-h, --help" as the help text shows it.
std::string usageOf(const OptionSpec& spec) {
  std::string usage;
  if (spec.shortName != '\0') {
    usage.push_back('-');
    usage.push_back(spec.shortName);
    usage.append(", ");
  }
  usage.append("--").append(spec.name);
  switch (spec.value) {
    case OptionValue::none:
      break;
    case OptionValue::required:
      usage.append(" ").append(spec.valueName);
      break;
    case OptionValue::optional:
      usage.append("[=").append(spec.valueName).append("]");
      break;
  }
  return usage;
}

}  // namespace

bool ParsedCommandLine::has(std::string_view name) const {
  return std::any_of(options.begin(), options.end(),
                     [name](const FoundOption& found) { return found.name == name; });
}

// Empty both when the option was not given and when it was given without a value; has() tells the
// two apart.
std::optional<std::string> ParsedCommandLine::valueOf(std::string_view name) const {
  for (const FoundOption& found : options) {
    if (found.name == name) return found.value;
  }
  return std::nullopt;
}

std::variant<ParsedCommandLine, CommandLineError> parseCommandLine(
    std::span<const std::string> arguments, std::span<const OptionSpec> table) {
  ParsedCommandLine parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded) {
      parsed.names.push_back(argument);
      continue;
    }
    // Only the first "--" is dropped; a later one is kept as a name.
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionSpec* spec = findShort(table, argument);
    std::optional<std::string> value;
    std::string given = argument;  // the option as named in messages
    if (spec == nullptr) {
      if (!isOption(argument)) {
        parsed.names.push_back(argument);
        continue;
      }
      // Only the first '=' splits, so "--csv=a=b" has the value "a=b". Without one, find returns
      // npos and substr keeps the whole argument.
      const std::size_t equals = argument.find('=');
      given = argument.substr(0, equals);
      spec = findLong(table, std::string_view(given).substr(2));
      if (spec == nullptr) return CommandLineError{"unknown option " + quotedName(given)};
      if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
        // Tested before the empty value, so "--help=" is told that the option takes no value.
        if (spec->value == OptionValue::none) {
          return CommandLineError{"option " + quotedName(given) + " takes no value"};
        }
        if (value->empty()) {
          return CommandLineError{"option " + quotedName(given) + " has an empty value after '='"};
        }
      }
    }
    if (spec->value == OptionValue::required && !value) {
      // A next argument that starts with "--" is not taken as the value, not even "--" itself,
      // whereas "-5" is.
      if (i + 1 >= arguments.size() || isOption(arguments[i + 1])) {
        return CommandLineError{"option " + quotedName(given) + " needs a value (" +
                                std::string(spec->valueName) + ")"};
      }
      // Advancing i here keeps the loop from reading the value again as a name.
      value = arguments[++i];
    }
    // Compares the table's name, not the spelling, so "-h --help" counts as given twice.
    if (parsed.has(spec->name)) {
      return CommandLineError{"option " + quotedName(given) + " is given twice"};
    }
    parsed.options.push_back(FoundOption{spec->name, std::move(value)});
  }
  return parsed;
}

std::string helpText(std::string_view synopsis, std::span<const OptionSpec> table,
                     std::string_view closing) {
  std::vector<HelpRow> rows;
  for (const OptionSpec& spec : table) rows.push_back({usageOf(spec), std::string(spec.help)});
  std::string text(synopsis);
  text += "\nOptions:\n";
  text += helpRows(rows);
  text += "\n";
  text += closing;
  return text;
}

// Pads each name to the longest plus two spaces: beside a name of 10 characters, one of 4 is
// followed by 8 spaces.
std::string helpRows(std::span<const HelpRow> rows) {
  std::size_t width = 0;
  for (const HelpRow& row : rows) width = std::max(width, row.name.size());
  std::string text;
  for (const HelpRow& row : rows) {
    text += "  " + row.name + std::string(width - row.name.size() + 2, ' ') + row.text + "\n";
  }
  return text;
}

std::string limitText(double value) {
  std::array<char, 32> buffer{};
  // Without a precision, to_chars writes the shortest digits that read back to the same double.
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
  // Steps over a minus sign: "-0.99" is compared from index 1 and becomes "-.99". "20" and a plain
  // "0" have no "0." there and stay as they are.
  const std::size_t zero = text.starts_with('-') ? 1 : 0;
  if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  return text;
}

// The logarithm may fall just beside a whole number, so it is rounded rather than cut off. The
// value must be above 0.
std::string powerOfTenText(double value) {
  return "1e" + std::to_string(static_cast<int>(std::lround(std::log10(value))));
}

int commandLineError(const ProgramCommandLine& program, std::string_view message,
                     std::ostream& errors) {
  errors << program.program << ": " << message << "; \"" << program.program
         << " --help\" lists the options\n";
  return commandLineErrorStatus;
}

std::variant<ParsedCommandLine, int> readCommandLine(const ProgramCommandLine& program,
                                                     std::span<const std::string> arguments,
                                                     std::ostream& out, std::ostream& errors) {
  auto result = parseCommandLine(arguments, program.table);
  // Errors come first, so a wrong option is reported even when the help option is also given.
  if (const auto* error = std::get_if<CommandLineError>(&result)) {
    return commandLineError(program, error->message, errors);
  }
  ParsedCommandLine& parsed = std::get<ParsedCommandLine>(result);
  // Help is tested before version, so with both given only the help text is written.
  if (parsed.has(helpOption.name)) {
    out << helpText(program.synopsis, program.table, program.closing);
    out.flush();
    return 0;
  }
  if (parsed.has(versionOption.name)) {
    out << program.program << ' ' << projectVersion << '\n';
    out.flush();
    return 0;
  }
  // parsed is a reference into result, so without the move the vectors would be copied into the
  // returned variant.
  return std::move(parsed);
}

}  // namespace korvan::cli
