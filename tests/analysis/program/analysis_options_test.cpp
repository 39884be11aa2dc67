// korvan's integration options: which mode and tolerance a command line
// asks for, and the tolerances it refuses.

#include "analysis/program/analysis_options.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace korvan {
namespace {

// One command line and what reading it must give. When refused is not empty, mode and tolerance
// are not compared, so the 0 in those rows is only a filler.
struct IntegrationCase {
  const char* name;
  std::vector<std::string> arguments;
  IntegrationMode mode;
  double tolerance;     // of the accurate mode
  std::string refused;  // the value named in the error line; empty when accepted
};
void PrintTo(const IntegrationCase& row, std::ostream* out) {
  *out << row.name;
}

class IntegrationOptions : public ::testing::TestWithParam<IntegrationCase> {};

// The reader returns either the options or an exit status. A refused tolerance must give status 2
// and exactly one error line that quotes the value as typed; in both outcomes nothing may appear
// on the screen.
TEST_P(IntegrationOptions, ChooseTheModeOrRefuseTheTolerance) {
  const IntegrationCase& row = GetParam();
  std::ostringstream screen, errors;
  const auto read = readAnalysisOptions(row.arguments, screen, errors);
  EXPECT_EQ(screen.str(), "");
  if (!row.refused.empty()) {
    ASSERT_TRUE(std::holds_alternative<int>(read));
    EXPECT_EQ(std::get<int>(read), 2);
    EXPECT_EQ(errors.str(),
              "korvan: option \"--accurate\" needs a tolerance from 1e-12 to 1e-2, "
              "not \"" +
                  row.refused + "\"; \"korvan --help\" lists the options\n");
    // The variant holds the status here, so asking it for AnalysisOptions below would throw.
    return;
  }
  // ASSERT stops the test before std::get can throw on the wrong alternative, and the reader's own
  // message explains the failure.
  ASSERT_TRUE(std::holds_alternative<AnalysisOptions>(read)) << errors.str();
  const AnalysisOptions& options = std::get<AnalysisOptions>(read);
  EXPECT_EQ(options.integration.mode, row.mode);
  // Equality is exact, so the text must be converted to the same double as the compiler's literal.
  // In the two fixed-stepping modes the tolerance is expected to keep its default of 1e-6.
  EXPECT_EQ(options.integration.tolerance, row.tolerance);
  // The file names must be left in their order wherever the options stand among them.
  EXPECT_EQ(options.names, (std::vector<std::string>{"in.dat", "out.rpt"}));
}

constexpr IntegrationMode checked = IntegrationMode::checkedFixedStepping;
constexpr IntegrationMode unchecked = IntegrationMode::fixedStepping;
constexpr IntegrationMode accurate = IntegrationMode::accurate;

// The rows place the option before, between and after the file names. Among the refused values,
// 1e-13 and 0.011 lie just outside the range. NaN compares false with both limits, so a check that
// only looks for values too small or too large would let it pass. "1e-6x" and " 1e-6" hold a valid
// number with something around it, which a conversion in the manner of strtod would accept, so the
// whole text has to be the number.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, IntegrationOptions,
    ::testing::Values(
        IntegrationCase{"DefaultChecks", {"in.dat", "out.rpt"}, checked, 1e-6, ""},
        IntegrationCase{"NoCheck", {"in.dat", "--no-check", "out.rpt"}, unchecked, 1e-6, ""},
        IntegrationCase{"AccurateDefault", {"--accurate", "in.dat", "out.rpt"}, accurate, 1e-6, ""},
        IntegrationCase{
            "AccurateTolerance", {"in.dat", "out.rpt", "--accurate=1e-8"}, accurate, 1e-8, ""},
        IntegrationCase{
            "FixedPoint", {"--accurate=0.00025", "in.dat", "out.rpt"}, accurate, 0.00025, ""},
        IntegrationCase{
            "CapitalExponent", {"--accurate=3E-7", "in.dat", "out.rpt"}, accurate, 3e-7, ""},
        // Both ends of the range are accepted.
        IntegrationCase{"Smallest", {"--accurate=1e-12", "in.dat", "out.rpt"}, accurate, 1e-12, ""},
        IntegrationCase{"Largest", {"--accurate=0.01", "in.dat", "out.rpt"}, accurate, 1e-2, ""},
        // Accurate values leave nothing to check.
        IntegrationCase{"AccurateWithNoCheck",
                        {"--no-check", "--accurate=1e-5", "in.dat", "out.rpt"},
                        accurate,
                        1e-5,
                        ""},
        IntegrationCase{
            "BelowTheRange", {"--accurate=1e-13", "in.dat", "out.rpt"}, accurate, 0, "1e-13"},
        IntegrationCase{
            "AboveTheRange", {"--accurate=0.011", "in.dat", "out.rpt"}, accurate, 0, "0.011"},
        IntegrationCase{"Zero", {"--accurate=0", "in.dat", "out.rpt"}, accurate, 0, "0"},
        IntegrationCase{
            "Negative", {"--accurate=-1e-6", "in.dat", "out.rpt"}, accurate, 0, "-1e-6"},
        IntegrationCase{"NotANumber", {"--accurate=nan", "in.dat", "out.rpt"}, accurate, 0, "nan"},
        IntegrationCase{"Infinity", {"--accurate=inf", "in.dat", "out.rpt"}, accurate, 0, "inf"},
        IntegrationCase{"Word", {"--accurate=fine", "in.dat", "out.rpt"}, accurate, 0, "fine"},
        IntegrationCase{
            "TrailingText", {"--accurate=1e-6x", "in.dat", "out.rpt"}, accurate, 0, "1e-6x"},
        IntegrationCase{"Blank", {"--accurate= 1e-6", "in.dat", "out.rpt"}, accurate, 0, " 1e-6"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvan
