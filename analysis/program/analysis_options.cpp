/*
 * Turns the command line into the options of a run, or into the exit status that ends the program.
 * The option table and the help texts go to the shared parser, which may settle the matter itself
 * with a status. Otherwise the values it found are checked one after the other, and the first
 * wrong one is reported and ends the checking. The comparison of the output names comes last, when
 * the report, CSV and JSON names are all known.
 */
#include "analysis/program/analysis_options.hpp"

#include <array>
#include <charconv>
#include <filesystem>
#include <limits>
#include <string>

#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/limits.hpp"
#include "analysis/problem/problem_checks.hpp"
#include "analysis/program/select_files.hpp"
#include "common/command_line.hpp"
#include "common/visible_text.hpp"

namespace korvan {

namespace {

using cli::OptionSpec;
using cli::OptionValue;

// The names stand without their dashes, which the messages add. The table and the lookups share
// these constants, so a renamed option stays the same in both.
constexpr std::string_view csvOption = "csv";
constexpr std::string_view jsonOption = "json";
constexpr std::string_view accurateOption = "accurate";
constexpr std::string_view noCheckOption = "no-check";
constexpr std::string_view jobsOption = "jobs";
constexpr std::string_view problemsOption = "problems";
constexpr std::string_view noPromptOption = "no-prompt";
constexpr std::string_view unitsOption = "units";

// The size is written by hand and has to be raised with each new row. OptionValue::optional lets
// --accurate stand alone, without a tolerance.
constexpr std::array<OptionSpec, 10> options{{
    {csvOption, OptionValue::required, "FILE",
     "also write the results to the new file FILE as CSV"},
    {jsonOption, OptionValue::required, "FILE",
     "also write the results to the new file FILE as JSON"},
    {unitsOption, OptionValue::required, "SYSTEM",
     "the CSV's and JSON's values in us (lb, in, psi, mils; the default) or si"},
    {accurateOption, OptionValue::optional, "TOL",
     "adaptive integration to tolerance TOL (default 1e-6)"},
    {noCheckOption, OptionValue::none, "", "skip the check of the fixed stepping's values"},
    {jobsOption, OptionValue::required, "N",
     "analyse up to N problems at once (default: all cores)"},
    {problemsOption, OptionValue::required, "FIRST-LAST",
     "analyse and report only problems FIRST to LAST"},
    {noPromptOption, OptionValue::none, "", "take both names from the command line, never ask"},
    cli::helpOption,
    cli::versionOption,
}};

constexpr std::string_view synopsis =
    "Usage: korvan [OPTION]... [INPUT REPORT]\n"
    "\n"
    "Analyses every problem of the problem data file or problem document INPUT and\n"
    "writes the report to the new file REPORT, showing it on the screen as well.\n"
    "A problem document (JSON, any structure, US customary or SI units) begins\n"
    "with \"{\"; its report is in each problem's units. Unless exactly two\n"
    "names are given, both are asked for, and a name that cannot be used is asked\n"
    "for again (with --no-prompt it ends the run instead). An existing report, CSV\n"
    "or JSON file is never overwritten. Options may stand before, between or after\n"
    "the names; a name that begins with \"--\" is given as ./--name.\n";

constexpr std::string_view exitStatuses =
    "Exit status:\n"
    "  0  every problem was analysed and reported\n"
    "  1  a problem could not be analysed, a file could not be opened, created,\n"
    "     read or written, or the keyboard input ended before both names were given\n"
    "  2  the command line was wrong (an unknown option, a value missing or out of\n"
    "     range, a CSV or JSON file naming the report or the other), or with\n"
    "     --no-prompt a name could not be used; nothing was created\n"
    "  129, 130, 143  SIGHUP, SIGINT or SIGTERM stopped the run; the report names\n"
    "     the problems not analysed\n"
    "\n"
    "The problem data file, the report, the CSV and JSON files and these options\n"
    "are described in the manual page korvan(1) and in the manual: README.md and\n"
    "docs/ of the source distribution, share/doc/korvan/ when installed.\n";

// Built at run time because the limits are turned into text from their constants. The figures
// inside the sentences, such as 1e-4 and 1 %, are plain text and do not follow a changed constant.
std::string closingText() {
  const std::string tolerances = cli::powerOfTenText(smallestAccurateTolerance) + " to " +
                                 cli::powerOfTenText(largestAccurateTolerance);
  const std::string layers = "in layer 1 to " + std::to_string(layerCount);
  // Written from the constants that the options and the analysis check.
  const std::array<cli::HelpRow, 12> limits{{
      {"TOL of --accurate", tolerances},
      {"N of --jobs", "1 to " + std::to_string(maxJobs)},
      {"FIRST, LAST of --problems", "1 to " + std::to_string(maxProblemNumber)},
      {"loaded areas", "0 to " + std::to_string(maxLoadedAreas) + " per problem"},
      {"positions", "0 to " + std::to_string(maxPositions) + " per problem, each " + layers},
      {"Poisson's ratio", "above " + cli::limitText(lowestPoissonRatio) + " and at most " +
                              cli::limitText(highestPoissonRatio)},
      {"modulus", "above 0 psi"},
      {"radius", "above 0 in"},
      {"thickness", "above 0 in (layers 1 to " + std::to_string(layerCount - 1) + ")"},
      {"slip value", "0 or more"},
      {"layers", std::to_string(layerCount) + " in a data file, 1 to " +
                     std::to_string(maxGeneralLayers) + " in a problem document"},
      {"spring stiffness", "0 or more psi/in (MPa/mm in SI)"},
  }};
  return "By default the values come from the fixed stepping of the transform\n"
         "integrals, and the adaptive integration checks them at a tolerance of 1e-4:\n"
         "a printed value off by more than 1 % is named in a warning. --no-check skips\n"
         "the check. --accurate gives the adaptive integration's values instead, to\n"
         "the relative tolerance TOL, a number from " +
         tolerances +
         ", given after '='.\n"
         "--jobs uses no more workers than the cores the run may use and the problems\n"
         "it analyses.\n"
         "\n"
         "Limits: a command line outside them is refused; a problem outside them gets\n"
         "one line saying why in place of its section, and the run goes on.\n" +
         cli::helpRows(limits) + "\n" + std::string(exitStatuses);
}

// The tolerance of --accurate=TOL: the whole value a number within the
// range, or nothing.
std::optional<double> toleranceOf(const std::string& text) {
  double value = 0.0;
  const char* const end = text.data() + text.size();
  // from_chars skips no leading blanks and stops at the first character that does not fit.
  // Comparing stop with end therefore refuses "1e-6x", which would otherwise pass as 1e-6; an
  // empty text comes back as an error.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  // The range is tested in negated form for the sake of NaN: from_chars accepts "nan", and every
  // comparison with it is false, so the negation refuses it. Testing for below or above the limits
  // would let it through.
  if (!(value >= smallestAccurateTolerance && value <= largestAccurateTolerance)) {
    return std::nullopt;
  }
  return value;
}

// An option whose value is wrong: one line as for every other command-line
// error, and nothing done.
int valueError(const cli::ProgramCommandLine& program, std::string_view option,
               const std::string& value, std::string_view needs, std::ostream& errors) {
  // The parameter needs completes the sentence: "us or si" with the value "metric" gives: option
  // "--units" needs us or si, not "metric". The status returned is handed on by
  // readAnalysisOptions as its own result.
  return cli::commandLineError(program,
                               "option \"--" + std::string(option) + "\" needs " +
                                   std::string(needs) + ", not \"" + value + "\"",
                               errors);
}

// "1e-8" after a bare "--accurate" is a name to the parser, which keeps
// the tolerance after '=' so that a file name is never taken as one; a
// name that reads as a number was most likely meant as the tolerance.
std::optional<std::string> toleranceGivenAsAName(const std::vector<std::string>& arguments) {
  // Writing i + 1 < size keeps an empty list out of the loop, where size - 1 would wrap round to a
  // huge unsigned number. The search ends at "--", the customary end of the options.
  for (std::size_t i = 0; i + 1 < arguments.size() && arguments[i] != "--"; ++i) {
    // Only the bare option matches; "--accurate=1e-8" is a different string and is passed over.
    if (arguments[i] != "--" + std::string(accurateOption)) continue;
    const std::string& next = arguments[i + 1];
    double value = 0.0;
    const char* const end = next.data() + next.size();
    const auto [stop, error] = std::from_chars(next.data(), end, value);
    // The whole argument must read as a number, so "1e-8" is returned but "1e-8.dat" is not. The
    // tolerance's range is not looked at here.
    if (!next.empty() && error == std::errc() && stop == end) return next;
  }
  return std::nullopt;
}

// A file as the system finds it, for telling whether two names lead to one
// file: the folders resolved (links, "..") as far as they exist.
std::filesystem::path resolved(const std::string& name) {
  // The overloads with an error code are used so that a failing lookup does not throw. The result
  // then falls back to a less resolved form: the name as given, or the absolute path.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error).lexically_normal();
  if (error) return name;
  // An output file usually does not exist yet, which canonical would report as an error;
  // weakly_canonical accepts a missing tail.
  std::filesystem::path path = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute : path;
}

// The message when the CSV or JSON file would be the report or the other
// one, or nothing. report is the report's name when the command line gives
// it.
std::optional<std::string> sharedOutput(const std::optional<std::string>& report,
                                        const AnalysisOptions& chosen) {
  // Equal strings are settled without asking the file system. Names such as "out.csv" and
  // "./out.csv" differ as text and are found equal only once resolved.
  const auto same = [](const std::string& a, const std::string& b) {
    return a == b || resolved(a) == resolved(b);
  };
  const auto quoted = [](const std::string& name) {
    std::string text(1, '"');
    text.append(visibleText(name)).push_back('"');
    return text;
  };
  // A pair is compared only when both names are present, and the first clash found is the one
  // reported.
  if (report && chosen.csvName && same(*report, *chosen.csvName)) {
    return "option \"--csv\" names the report file " + quoted(*chosen.csvName);
  }
  if (report && chosen.jsonName && same(*report, *chosen.jsonName)) {
    return "option \"--json\" names the report file " + quoted(*chosen.jsonName);
  }
  if (chosen.csvName && chosen.jsonName && same(*chosen.csvName, *chosen.jsonName)) {
    return "options \"--csv\" and \"--json\" name one file " + quoted(*chosen.jsonName);
  }
  return std::nullopt;
}

}  // namespace

std::variant<AnalysisOptions, int> readAnalysisOptions(const std::vector<std::string>& arguments,
                                                       std::ostream& screen, std::ostream& errors) {
  // Built once, at the first call, and kept until the program ends, so program may refer to the
  // text without it going away.
  static const std::string closing = closingText();
  const cli::ProgramCommandLine program{"korvan", synopsis, options, closing};
  auto read = cli::readCommandLine(program, arguments, screen, errors);
  // An int here is an exit status from the parser and is passed on unchanged. Otherwise parsed is
  // a reference into read, which has to stay in scope as long as parsed is used.
  if (const int* status = std::get_if<int>(&read)) return *status;
  cli::ParsedCommandLine& parsed = std::get<cli::ParsedCommandLine>(read);
  AnalysisOptions chosen;
  // The names are moved out, so the code below must look at chosen.names and no longer at
  // parsed.names.
  chosen.names = std::move(parsed.names);
  chosen.csvName = parsed.valueOf(csvOption);
  chosen.jsonName = parsed.valueOf(jsonOption);
  if (const std::optional<std::string> units = parsed.valueOf(unitsOption)) {
    // The comparison is exact, so "SI" in capitals is refused. Without the option, dataUnits keeps
    // its initial value.
    if (*units != "us" && *units != "si") {
      return valueError(program, unitsOption, *units, "us or si", errors);
    }
    chosen.dataUnits = *units == "si" ? Units::si : Units::us;
  }
  // This must stay ahead of the --accurate branch, which sets the same mode and so replaces this
  // choice when both options are given.
  if (parsed.has(noCheckOption)) chosen.integration.mode = IntegrationMode::fixedStepping;
  // --accurate wins over --no-check: it has no fixed values to check.
  if (parsed.has(accurateOption)) {
    // For "--accurate 1e-8" the parser has an option without a value and a name "1e-8", and the
    // message shows how to join them. When the option does have a value, a number among the names
    // is left alone as a file name.
    if (const std::optional<std::string> number = toleranceGivenAsAName(arguments);
        number && !parsed.valueOf(accurateOption)) {
      return cli::commandLineError(
          program,
          "the tolerance of \"--accurate\" is given after '=', \"" + *number +
              "\" would be a file name: did you mean --accurate=" + *number + "?",
          errors);
    }
    chosen.integration.mode = IntegrationMode::accurate;
    // A bare --accurate changes only the mode; the tolerance stays as AnalysisOptions sets it.
    if (const std::optional<std::string> text = parsed.valueOf(accurateOption)) {
      const std::optional<double> tolerance = toleranceOf(*text);
      if (!tolerance) {
        return cli::commandLineError(program,
                                     "option \"--accurate\" needs a tolerance from " +
                                         cli::powerOfTenText(smallestAccurateTolerance) + " to " +
                                         cli::powerOfTenText(largestAccurateTolerance) +
                                         ", not \"" + *text + "\"",
                                     errors);
      }
      chosen.integration.tolerance = *tolerance;
    }
  }
  // The number of cores is only the default: a count from --jobs replaces it and is not compared
  // with the cores here.
  chosen.jobs = availableCores();
  if (const std::optional<std::string> jobs = parsed.valueOf(jobsOption)) {
    const std::optional<int> count = parseJobCount(*jobs);
    if (!count) {
      return valueError(program, jobsOption, *jobs,
                        "a whole number from 1 to " + std::to_string(maxJobs), errors);
    }
    chosen.jobs = *count;
  }
  if (const std::optional<std::string> problems = parsed.valueOf(problemsOption)) {
    const ParsedRange range = parseProblemRange(*problems);
    // Both faults return from inside the switch, so the range below is taken over only when there
    // was none. With no default label, a compiler that warns about unhandled enumerators can point
    // out a fault added later.
    switch (range.fault) {
      case RangeFault::notTwoNumbers:
        return valueError(program, problemsOption, *problems,
                          "two problem numbers from 1 to " +
                              std::to_string(std::numeric_limits<std::int32_t>::max()) +
                              ", FIRST-LAST (as 1-250)",
                          errors);
      case RangeFault::firstAfterLast:
        return valueError(program, problemsOption, *problems,
                          "FIRST-LAST with FIRST not above LAST", errors);
      case RangeFault::none:
        break;
    }
    chosen.problems = range.range;
  }
  chosen.noPrompt = parsed.has(noPromptOption);
  // With prompting off there is no way to ask for a name, so one name or three are refused here
  // just as none is.
  if (chosen.noPrompt && chosen.names.size() != 2) {
    return cli::commandLineError(
        program, "option \"--no-prompt\" needs both names, INPUT and REPORT, on the command line",
        errors);
  }
  // Only a report named on the command line is known before the run; one
  // typed at the prompt that names the CSV or JSON file exists by then and
  // is asked for again.
  std::optional<std::string> report;
  // With any other number of names report stays empty, and sharedOutput then compares the CSV and
  // JSON names alone.
  if (chosen.names.size() == 2) report = fileNameFrom(chosen.names[1]);
  if (const std::optional<std::string> shared = sharedOutput(report, chosen)) {
    return cli::commandLineError(program, *shared, errors);
  }
  return chosen;
}

}  // namespace korvan
