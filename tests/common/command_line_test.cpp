// The option parser against a table of the three kinds of option, and the
// help text it generates from that table.

#include "common/command_line.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace korvan::cli {
namespace {

// Shared by the parse, help and lookup tests, so a change here alters the expected texts of all
// three. The order of the rows is the order of the help lines, and the value's name appears both
// there and in errors, as in "needs a value (FILE)". Only help has a one-letter form.
constexpr std::array<OptionSpec, 4> table{{
    {"help", OptionValue::none, "", "show this text", 'h'},
    {"csv", OptionValue::required, "FILE", "write a CSV file"},
    {"accurate", OptionValue::optional, "TOL", "check the accuracy"},
    {"jobs", OptionValue::required, "N", "run N workers"},
}};

// One row of the parse table: the arguments, and what must come out of them.
struct ParseCase {
  const char* name;
  std::vector<std::string> arguments;
  // "name" or "name=value" for each option found, in order; or the error.
  std::vector<std::string> options;
  // The arguments that are neither options nor the values of options, in the order given.
  std::vector<std::string> names;
  std::string error = "";
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. It makes a failure show the row's name.
void PrintTo(const ParseCase& row, std::ostream* out) {
  *out << row.name;
}

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, FindsOptionsAndNamesOrTheError) {
  const ParseCase& row = GetParam();
  const auto result = parseCommandLine(row.arguments, table);
  // A row with an error text expects the error alone; its options and names are not compared.
  if (!row.error.empty()) {
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(result));
    EXPECT_EQ(std::get<CommandLineError>(result).message, row.error);
    return;
  }
  // The message after << is evaluated only when the assertion fails, which is when the result
  // holds the error, so std::get finds it there.
  ASSERT_TRUE(std::holds_alternative<ParsedCommandLine>(result))
      << std::get<CommandLineError>(result).message;
  const ParsedCommandLine& parsed = std::get<ParsedCommandLine>(result);
  std::vector<std::string> options;
  for (const FoundOption& found : parsed.options) {
    // An option without a value is written bare, which keeps "accurate" distinct from
    // "accurate=1e-4".
    options.push_back(std::string(found.name) + (found.value ? "=" + *found.value : ""));
  }
  EXPECT_EQ(options, row.options);
  EXPECT_EQ(parsed.names, row.names);
}

// A required value may follow as the next argument or after the first '=', so "--csv=a=b.csv"
// gives "a=b.csv". An optional value counts only after '=', so in "--accurate 1e-4" the 1e-4
// becomes a name. The function at the end names each test after its row, so row names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineParse,
    ::testing::Values(
        ParseCase{"Nothing", {}, {}, {}},
        ParseCase{"NamesOnly", {"in.dat", "out.rpt"}, {}, {"in.dat", "out.rpt"}},
        ParseCase{"OptionsBeforeBetweenAndAfterNames",
                  {"--help", "in.dat", "--csv", "r.csv", "out.rpt", "--accurate"},
                  {"help", "csv=r.csv", "accurate"},
                  {"in.dat", "out.rpt"}},
        ParseCase{"RequiredValueAfterEquals", {"--csv=a=b.csv"}, {"csv=a=b.csv"}, {}},
        ParseCase{"OptionalValueOnlyAfterEquals",
                  {"--accurate", "1e-4", "--jobs", "3"},
                  {"accurate", "jobs=3"},
                  {"1e-4"}},
        ParseCase{"OptionalValueGiven", {"--accurate=1e-4"}, {"accurate=1e-4"}, {}},
        ParseCase{"ShortForm", {"-h"}, {"help"}, {}},
        ParseCase{"OneDashIsAName", {"-x", "-", "-hh"}, {}, {"-x", "-", "-hh"}},
        ParseCase{"DoubleDashEndsTheOptions",
                  {"--csv", "r.csv", "--", "--help", "--x"},
                  {"csv=r.csv"},
                  {"--help", "--x"}},
        ParseCase{"DotSlashNameBeginningWithDashes", {"./--help"}, {}, {"./--help"}},
        ParseCase{"Unknown", {"in.dat", "--bogus"}, {}, {}, "unknown option \"--bogus\""},
        ParseCase{"UnknownWithValue", {"--bogus=1"}, {}, {}, "unknown option \"--bogus\""},
        ParseCase{"PrefixIsNotEnough", {"--he"}, {}, {}, "unknown option \"--he\""},
        ParseCase{"RequiredValueMissingAtTheEnd",
                  {"in.dat", "--csv"},
                  {},
                  {},
                  "option \"--csv\" needs a value (FILE)"},
        ParseCase{"RequiredValueIsNotAnOption",
                  {"--csv", "--help"},
                  {},
                  {},
                  "option \"--csv\" needs a value (FILE)"},
        ParseCase{
            "EmptyValue", {"--csv="}, {}, {}, "option \"--csv\" has an empty value after '='"},
        ParseCase{
            "ValueForAnOptionWithout", {"--help=yes"}, {}, {}, "option \"--help\" takes no value"},
        ParseCase{"GivenTwice",
                  {"--csv", "a.csv", "--csv=b.csv"},
                  {},
                  {},
                  "option \"--csv\" is given twice"},
        ParseCase{
            "ShortAndLongFormTwice", {"-h", "--help"}, {}, {}, "option \"--help\" is given twice"}),
    [](const auto& info) { return std::string(info.param.name); });

// The help column starts two spaces after the longest left part. "--accurate[=TOL]" has 16
// characters, so every help text begins 18 characters after the indent, and "-h, --help" with its
// 10 is followed by 8 spaces.
TEST(CommandLineHelp, ListsEveryOptionWithItsValueAndAlignedHelp) {
  EXPECT_EQ(helpText("Usage: prog [OPTION]... NAME\n", table, "Exit status: 0\n"),
            "Usage: prog [OPTION]... NAME\n"
            "\n"
            "Options:\n"
            "  -h, --help        show this text\n"
            "  --csv FILE        write a CSV file\n"
            "  --accurate[=TOL]  check the accuracy\n"
            "  --jobs N          run N workers\n"
            "\n"
            "Exit status: 0\n");
}

// The limits that --help writes from the programs' constants, in the data
// file's notation: no zero before the point, a power of ten as 1e-N.
TEST(CommandLineHelp, WritesLimitsAsTheDataFileWritesNumbers) {
  EXPECT_EQ(limitText(0.5), ".5");
  EXPECT_EQ(limitText(-0.99), "-.99");
  EXPECT_EQ(limitText(-1.0), "-1");
  EXPECT_EQ(limitText(20.0), "20");
  EXPECT_EQ(limitText(999.999), "999.999");
  EXPECT_EQ(powerOfTenText(1.0e-12), "1e-12");
  EXPECT_EQ(powerOfTenText(1.0e-2), "1e-2");
  // Rows given directly line up in the same way: "Poisson's ratio" has 15 characters, so "TOL" is
  // followed by 14 spaces.
  const std::array<HelpRow, 2> rows{{{"TOL", "1e-12 to 1e-2"}, {"Poisson's ratio", "at most .5"}}};
  EXPECT_EQ(helpRows(rows),
            "  TOL              1e-12 to 1e-2\n"
            "  Poisson's ratio  at most .5\n");
}

// An option given without its optional value has no value to return, so valueOf alone cannot tell
// it from one that was left out; has does. Here "--accurate" is followed by another option and is
// found with no value.
TEST(CommandLineFound, ValuesAreLookedUpByName) {
  const std::vector<std::string> arguments{"--accurate", "--csv", "r.csv"};
  const ParsedCommandLine parsed = std::get<ParsedCommandLine>(parseCommandLine(arguments, table));
  EXPECT_TRUE(parsed.has("accurate"));
  EXPECT_FALSE(parsed.has("jobs"));
  EXPECT_EQ(parsed.valueOf("csv"), "r.csv");
  EXPECT_EQ(parsed.valueOf("accurate"), std::nullopt);
}

}  // namespace
}  // namespace korvan::cli
