// korvan on data files that are readable but wrong: a material no pavement
// is made of, a problem count that does not match the file, and texts that
// a terminal would not show as they are. Each runs the program itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/robustness/child_process.hpp"
#include "tests/robustness/data_files.hpp"

namespace korvan::robustness {
namespace {

namespace fs = std::filesystem;

const std::string& header = fileHeading;

struct Analysis {
  ChildResult result;
  std::string report;
};

Analysis analyse(const std::string& dataFile) {
  const ScratchDirectory directory;
  writeText(directory / "in.dat", dataFile);
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"in.dat", "r.rpt"};
  run.directory = directory.path();
  Analysis analysis{runChild(run), readText(directory / "r.rpt")};
  EXPECT_FALSE(analysis.result.hung);
  EXPECT_EQ(analysis.result.signal, 0);
  return analysis;
}

long sections(const std::string& report) {
  long count = 0;
  for (const char c : report) count += c == '\f';
  return count;
}

// A Poisson's ratio above .5 means a negative bulk modulus: the problem is
// one that cannot be analysed. .5 (incompressible) and negative ratios
// above -1 are materials the layered solution takes.
struct PoissonCase {
  int layer;
  const char* ratio;  // in the F4.2 field of the layer's line
  const char* refusal;
};

void PrintTo(const PoissonCase& row, std::ostream* out) {
  *out << "layer " << row.layer << " ratio " << row.ratio;
}

class PoissonRatio : public ::testing::TestWithParam<PoissonCase> {};

TEST_P(PoissonRatio, AboveOneHalfCannotBeAnalysed) {
  const PoissonCase& row = GetParam();
  std::string record = exampleRecord();
  // Layer k's line follows the 4 + k lines before it; its ratio stands in
  // columns 12 to 15.
  std::size_t at = 0;
  for (int line = 0; line < 4 + row.layer; ++line) at = record.find('\n', at) + 1;
  record.replace(at + 11, 4, row.ratio);
  const Analysis analysis = analyse(header + "           1\n" + record);
  if (*row.refusal == '\0') {
    EXPECT_EQ(analysis.result.errors, "");
    EXPECT_EQ(analysis.result.status, 0);
    EXPECT_EQ(sections(analysis.report), 1);
    EXPECT_NE(analysis.report.find("     " + std::string(row.ratio)), std::string::npos);
  } else {
    EXPECT_EQ(analysis.result.status, 1);
    EXPECT_EQ(analysis.report, std::string(" PROBLEM 1 CANNOT BE ANALYSED: ") + row.refusal + "\n");
    // Standard error says why the status is 1, in the report's words.
    EXPECT_EQ(analysis.result.errors,
              std::string("PROBLEM 1 CANNOT BE ANALYSED: ") + row.refusal + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, PoissonRatio,
    ::testing::Values(PoissonCase{1, " .50", ""}, PoissonCase{5, " .50", ""},
                      PoissonCase{2, "-.30", ""},
                      PoissonCase{1, " .51", "THE POISSON'S RATIO OF LAYER 1 IS ABOVE .5"},
                      PoissonCase{3, " .77", "THE POISSON'S RATIO OF LAYER 3 IS ABOVE .5"},
                      PoissonCase{5, " .99", "THE POISSON'S RATIO OF LAYER 5 IS ABOVE .5"}));

// Slip values the report cannot show: the report writes them as whole
// numbers (F10.0), so 1.4, 0.5 and 0.6 would all show as "1." while the
// analysis uses the real value. Such a value is analysed with a warning
// naming it and what the report shows; a negative one cannot be analysed.
struct SlipCase {
  std::vector<const char*> slips;  // interfaces 1 to 3, in the F5.0 field of their layer lines
  int status;
  const char* warning;  // after "WARNING: PROBLEM 1: ", or nothing
  const char* refusal;  // the reason the problem cannot be analysed, or nothing
};

void PrintTo(const SlipCase& row, std::ostream* out) {
  for (const char* slip : row.slips) *out << '[' << slip << ']';
}

class SlipValue : public ::testing::TestWithParam<SlipCase> {};

TEST_P(SlipValue, ThatTheReportCannotShowIsNamed) {
  const SlipCase& row = GetParam();
  std::string record = exampleRecord();
  // Layer k's slip value stands in columns 29 to 33 of its line.
  for (std::size_t k = 0; k < row.slips.size(); ++k) {
    std::size_t at = 0;
    for (std::size_t line = 0; line < 5 + k; ++line) at = record.find('\n', at) + 1;
    record.replace(at + 28, 5, row.slips[k]);
  }
  const Analysis analysis = analyse(header + "           1\n" + record);
  EXPECT_EQ(analysis.result.status, row.status);
  const std::string warning = *row.warning == '\0' ? "" : std::string(row.warning);
  const std::string refusal =
      *row.refusal == '\0' ? ""
                           : "PROBLEM 1 CANNOT BE ANALYSED: " + std::string(row.refusal) + "\n";
  EXPECT_EQ(analysis.result.errors,
            refusal + (warning.empty() ? "" : "WARNING: PROBLEM 1: " + warning + "\n"));
  if (!warning.empty()) {
    EXPECT_NE(analysis.report.find("\n *** WARNING: " + warning + "\n"), std::string::npos);
  }
  if (*row.refusal == '\0') {
    EXPECT_EQ(sections(analysis.report), 1);
  } else {
    EXPECT_EQ(analysis.report, std::string(" PROBLEM 1 CANNOT BE ANALYSED: ") + row.refusal + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, SlipValue,
    ::testing::Values(
        SlipCase{{"  1.4"},
                 0,
                 "SLIP VALUE 1.4 OF INTERFACE 1 IS NOT A WHOLE NUMBER: IT IS ANALYSED AS GIVEN, "
                 "THE REPORT SHOWS 1.",
                 ""},
        SlipCase{{"   1.", "   .5"},
                 0,
                 "SLIP VALUE 0.5 OF INTERFACE 2 IS NOT A WHOLE NUMBER: IT IS ANALYSED AS GIVEN, "
                 "THE REPORT SHOWS 1.",
                 ""},
        SlipCase{{"   1.", "   1.", "   .4"},
                 0,
                 "SLIP VALUE 0.4 OF INTERFACE 3 IS NOT A WHOLE NUMBER: IT IS ANALYSED AS GIVEN, "
                 "THE REPORT SHOWS 0.",
                 ""},
        SlipCase{{"  -5."}, 1, "", "THE SLIP VALUE OF INTERFACE 1 IS NEGATIVE"},
        SlipCase{{"   1.", "   1.", " -.01"}, 1, "", "THE SLIP VALUE OF INTERFACE 3 IS NEGATIVE"},
        // Whole numbers show as they are; under full slip the others are not used.
        SlipCase{{"   2.", "1000."}, 0, "", ""}, SlipCase{{"   0.", "   0.", "  2.5"}, 0, "", ""}));

// The count in the file header against the problems the file holds.
struct CountCase {
  const char* name;
  std::string file;
  int status;
  long sections;
  std::string errors;
};

void PrintTo(const CountCase& row, std::ostream* out) {
  *out << row.name;
}

class ProblemCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(ProblemCount, IsCheckedAgainstTheFile) {
  const CountCase& row = GetParam();
  const Analysis analysis = analyse(row.file);
  EXPECT_EQ(analysis.result.status, row.status);
  EXPECT_EQ(analysis.result.errors, row.errors);
  EXPECT_EQ(sections(analysis.report), row.sections);
  // A warning does not keep the run from its normal end.
  EXPECT_EQ(analysis.result.screen.ends_with("\nKORVAN \n"), row.status == 0);
}

const std::string fileError = "korvan: problem data file \"in.dat\", ";

INSTANTIATE_TEST_SUITE_P(
    Files, ProblemCount,
    ::testing::Values(
        CountCase{"negative", header + "          -1\n" + exampleRecord(), 1, 0,
                  fileError + "file header, line 3: the number of problems is -1; it must be 0 "
                              "or more\n"},
        CountCase{"one_announced_two_given",
                  header + "           1\n" + exampleRecord() + exampleRecord(), 0, 1,
                  fileError + "line 27: the file header announces 1 problem; the text from "
                              "this line on is not analysed\n"},
        CountCase{"none_announced_one_given", header + "           0\n\n" + exampleRecord(), 0, 0,
                  fileError + "line 5: the file header announces no problems; the text from "
                              "this line on is not analysed\n"},
        CountCase{"two_announced_then_a_word",
                  header + "2\n" + exampleRecord() + exampleRecord() + "\n  \nend\n", 0, 2,
                  fileError + "line 52: the file header announces 2 problems; the text from "
                              "this line on is not analysed\n"},
        // Blank lines after the last problem are no problem of their own.
        CountCase{"blank_lines_after_the_last",
                  header + "1\n" + exampleRecord() + "\n   \n\t\r\n\f\n", 0, 1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A text quoted in a message shows every byte: a carriage return left by a
// line that ends "\r\r\n", a NUL, an escape sequence that would clear the
// terminal, bytes of another encoding.
struct QuotedCase {
  const char* name;
  std::string count;  // the third line of the file, as found
  const char* shown;
};

void PrintTo(const QuotedCase& row, std::ostream* out) {
  *out << row.name;
}

class QuotedText : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedText, ShowsEveryByteOfTheTextFound) {
  const QuotedCase& row = GetParam();
  const Analysis analysis = analyse(header + row.count + "\n" + exampleRecord());
  EXPECT_EQ(analysis.result.status, 1);
  EXPECT_EQ(analysis.result.errors, fileError +
                                        "file header, line 3: cannot read the number of problems "
                                        "from \"" +
                                        row.shown + "\"\n");
}

INSTANTIATE_TEST_SUITE_P(Texts, QuotedText,
                         ::testing::Values(QuotedCase{"carriage_return", "2\r\r", "2\\r"},
                                           QuotedCase{"nul", std::string("2\0", 2), "2\\0"},
                                           QuotedCase{"escape_sequence", "\x1b[2J2", "\\x1b[2J2"},
                                           QuotedCase{"latin1_and_utf8", "\xe9\xc3\xa9",
                                                      "\\xe9\\xc3\\xa9"},
                                           QuotedCase{"backslash", "2\\r", "2\\\\r"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan::robustness
