// The CSV rows and JSON objects of a problem: quoting, the row of a problem
// that cannot be analysed, which warnings a row carries, the interface
// conditions, titles that are not UTF-8, and the framing of the document.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/results/csv_results.hpp"
#include "analysis/results/json_results.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"

namespace korvan {
namespace {

// Splits CSV text at CR LF and drops the terminators, so "a\r\nb\r\n" gives "a" and "b", with no
// empty entry after the last terminator. Text left without a terminator is reported as a failure
// and not returned. The split takes no account of quoting: a CR LF inside a quoted field would cut
// the row in two.
std::vector<std::string> csvLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    // EXPECT_NE does not stop the function. Without this break, npos + 2 would wrap round to 1 and
    // the loop would start again near the beginning of the text.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A problem of two positions as the analysis leaves it, with hand-set
// results, two warnings, and a check of the fixed stepping that found
// position 2 off by 1.25 %.
struct Fixture {
  Problem problem =
      testing::layeredProblem({500000, 50000, 20000, 15000, 10000}, {.35, .40, .45, .45, .45});
  ProblemRows rows{};
  SteppingSummary summary{IntegrationScheme::simpson, 0.1, 42, 20.5, 0.8};
  // The position's warning stands before the loaded area's, and the expected output keeps that
  // order. The texts contain no comma, because the column count of the CSV test counts quoted
  // commas too.
  AnalysisWarnings warnings{
      {AnalysisWarning::Subject::position, 2, "DEPTH OUTSIDE"},
      {AnalysisWarning::Subject::loadedArea, 1, "RADIUS WIDE; LOSE ACCURACY"},
  };
  ModeOutcome outcome;

  Fixture() {
    // The text has 8 characters and is padded with blanks to 80. The expected CSV and JSON titles
    // end at the C, so the writers must drop the padding.
    problem.title = "A, \"B\" C" + std::string(72, ' ');
    testing::addLoad(problem, 9000.0, 5.35, 0.0, 0.0);
    testing::addPosition(problem, 1, 0.0, 0.0, 0.0);
    testing::addPosition(problem, 2, 1.5, -2.0, 4.0);
    rows[0].normalStress = {252.5, 252.5, 100.125};
    // In inches; the writers give mils, so -0.0123 becomes -12.3. The negative zero must keep its
    // sign and appears as -0 in the CSV row.
    rows[0].displacement = {0.0, -0.0, -0.0123};
    rows[1].shearStress = {0.0, 0.0, 3.0};
    outcome.adaptiveRan = true;
    outcome.adaptive = {1260, 60, true, 3.5e-5};
    outcome.checkFindings = 1;
    // An estimate of 0 is a value, not a missing one: position 1's last cell reads 0, while an
    // absent estimate leaves the cell empty.
    outcome.estimatedError[0] = 0.0;
    outcome.estimatedError[1] = 0.0125;
  }
  // Bundles the fixture for the writers. The result holds pointers to summary and outcome, so the
  // fixture must outlive it. Changes to the problem or the outcome have to be made before the
  // call, since the mode read here decides whether a summary is passed at all: accurate mode has
  // no fixed stepping to describe and gets a null pointer.
  ProblemResults results(std::string_view refusal = {}) const {
    const bool fixed = outcome.choice.mode != IntegrationMode::accurate;
    return ProblemResults{12,       problem, rows, refusal, fixed ? &summary : nullptr,
                          warnings, &outcome};
  }
};

TEST(CsvResults, FieldsAreQuotedWithQuotesDoubled) {
  EXPECT_EQ(csvField("plain"), "\"plain\"");
  EXPECT_EQ(csvField("a, b"), "\"a, b\"");
  EXPECT_EQ(csvField("say \"x\""), "\"say \"\"x\"\"\"");
  // The literal is split because a hexadecimal escape takes in every hex digit that follows: the f
  // of "fung" would otherwise become part of \xBC.
  EXPECT_EQ(csvField("Pr\xC3\xBC"
                     "fung \xE9"),
            "\"Pr\xC3\xBC"
            "fung \xE9\"");  // bytes kept
  EXPECT_EQ(csvField(""), "\"\"");
}

TEST(CsvResults, OneRowPerPositionWithShortestNumbersAndItsWarnings) {
  const Fixture fixture;
  std::ostringstream out;
  writeCsvHeader(out);
  writeCsvRows(out, fixture.results());
  const std::vector<std::string> lines = csvLines(out.str());
  ASSERT_EQ(lines.size(), 3u);
  // Counts raw commas, including those inside quotes.
  const auto columns = [](const std::string& line) {
    return std::count(line.begin(), line.end(), ',');
  };
  EXPECT_EQ(lines[0].substr(0, 60), "problem,title,status,position,layer,x_in,y_in,z_in,sigma_x_p");
  EXPECT_TRUE(
      lines[0].ends_with(",eps_1,eps_2,eps_3,warnings,mode,tolerance,estimated_relative_error"));
  // The title's own comma adds one to the count of the data rows.
  EXPECT_EQ(columns(lines[1]), columns(lines[0]) + 1);
  // The seven zeros after 100.125 are the shear stresses, the normal strains and the x
  // displacement, which the fixture leaves at zero or sets to it; -0 and -12.3 are the other two
  // displacements.
  EXPECT_TRUE(lines[1].starts_with(
      "12,\"A, \"\"B\"\" C\",\"ok\",1,1,0,0,0,252.5,252.5,100.125,0,0,0,0,0,0,0,-0,-12.3,"))
      << lines[1];
  // Position 1 carries the warning of the loaded area only, position 2 both.
  EXPECT_TRUE(lines[1].ends_with(
      ",\"LOADED AREA 1: RADIUS WIDE; LOSE ACCURACY\",\"fixed checked\",1e-04,0"));
  EXPECT_TRUE(lines[2].starts_with("12,\"A, \"\"B\"\" C\",\"ok\",2,2,1.5,-2,4,"));
  EXPECT_TRUE(lines[2].ends_with(
      ",\"POSITION 2: DEPTH OUTSIDE | LOADED AREA 1: RADIUS WIDE; LOSE ACCURACY\",\"fixed "
      "checked\",1e-04,0.0125"));
}

TEST(CsvResults, ProblemThatCannotBeAnalysedHasOneRowWithEmptyValues) {
  const Fixture fixture;
  std::ostringstream out;
  // The 27 commas after the status enclose 26 empty cells, so the warnings stay in their own
  // column. With no position to select by, the row carries both warnings. The mode and tolerance
  // are still given, but the estimated error is empty although the fixture holds estimates.
  writeCsvRows(out, fixture.results("RADIUS OF LOADED AREA 1 IS 0 OR LESS"));
  EXPECT_EQ(out.str(), "12,\"A, \"\"B\"\" C\",\"RADIUS OF LOADED AREA 1 IS 0 OR LESS\"" +
                           std::string(26, ',') +
                           ",\"POSITION 2: DEPTH OUTSIDE | LOADED AREA 1: RADIUS WIDE; LOSE "
                           "ACCURACY\",\"fixed checked\",1e-04,\r\n");
}

// Three slip values go in and four conditions come out, because interface 4 has no slip value of
// its own and is reported with 1.
struct InterfaceCase {
  std::array<double, 3> slip;
  std::array<const char*, 4> conditions;
};

class JsonInterfaces : public ::testing::TestWithParam<InterfaceCase> {};

TEST_P(JsonInterfaces, ConditionAsTheAnalysisTreatsTheSlipValues) {
  Fixture fixture;
  fixture.problem.slip = GetParam().slip;
  const Json interfaces = problemJson(fixture.results())["structure"]["interfaces"];
  ASSERT_EQ(interfaces.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(interfaces[k]["interface"], k + 1);
    EXPECT_EQ(interfaces[k]["condition"], GetParam().conditions[k]) << "interface " << k + 1;
    // The slip value is reported as entered even where the condition ignores it: with slips 0, 5,
    // 7 interface 3 is "bonded" but still shows 7.
    EXPECT_EQ(interfaces[k]["slip_value"], k < 3 ? GetParam().slip[k] : 1.0);
  }
}

// A 0 at interface 1 or at interface 2 gives full slip at both and bonds interface 3, whatever the
// other values are. Without such a 0, each interface goes by its own value: 1 is bonded, and 5,
// 1000 or a 0 at interface 3 is partial slip.
INSTANTIATE_TEST_SUITE_P(
    SlipValues, JsonInterfaces,
    ::testing::Values(InterfaceCase{{1, 1, 1}, {"bonded", "bonded", "bonded", "bonded"}},
                      InterfaceCase{{5, 1, 1000},
                                    {"partial slip", "bonded", "partial slip", "bonded"}},
                      InterfaceCase{{0, 5, 7}, {"full slip", "full slip", "bonded", "bonded"}},
                      InterfaceCase{{1, 0, 1}, {"full slip", "full slip", "bonded", "bonded"}},
                      // 0 at interface 3 alone: the horizontal movement of layer 3 is held
                      InterfaceCase{{1, 1, 0}, {"bonded", "bonded", "partial slip", "bonded"}}));

TEST(JsonResults, ProblemObjectHoldsEveryPart) {
  const Fixture fixture;
  const Json problem = problemJson(fixture.results());
  EXPECT_EQ(problem["number"], 12);
  EXPECT_EQ(problem["title"], "A, \"B\" C");
  EXPECT_EQ(problem["status"], "ok");
  EXPECT_TRUE(problem["reason"].is_null());
  EXPECT_EQ(problem["structure"]["layers"][4]["modulus_psi"], 10000.0);
  // The bottom layer has no thickness, so it is null rather than 0.
  EXPECT_TRUE(problem["structure"]["layers"][4]["thickness_in"].is_null());
  EXPECT_EQ(problem["loaded_areas"][0]["pressure_psi"], fixture.problem.pressure[0]);
  EXPECT_EQ(problem["integration"]["scheme"], "simpson");
  EXPECT_EQ(problem["warnings"][0],
            Json({{"about", "position"}, {"number", 2}, {"text", "DEPTH OUTSIDE"}}));
  ASSERT_EQ(problem["positions"].size(), 2u);
  EXPECT_EQ(problem["positions"][0]["u_z_mils"], -12.3);
  // gamma = tau / G with G = E / (2 (1 + nu)). Position 2 lies in layer 2, with tau = 3, E = 50000
  // and nu = 0.40, which gives 3 * 2 * 1.4 / 50000 = 1.68e-4.
  EXPECT_DOUBLE_EQ(problem["positions"][1]["gamma_xy"].get<double>(), 3.0 * 2.0 * 1.4 / 50000.0);
  EXPECT_EQ(problem["positions"][1]["estimated_relative_error"], 0.0125);
  EXPECT_EQ(problem["positions"][1].size(), 3 + positionValueNames.size());

  // The fixture still supplies rows and a summary here, so it is the refusal alone that empties
  // the positions and the integration object. The warnings remain.
  const Json refused = problemJson(fixture.results("A REASON"));
  EXPECT_EQ(refused["status"], "not analysed");
  EXPECT_EQ(refused["reason"], "A REASON");
  EXPECT_TRUE(refused["integration"].is_null());
  EXPECT_TRUE(refused["positions"].empty());
  EXPECT_EQ(refused["warnings"].size(), 2u);
}

// The same problem in each integration mode: the last three CSV cells of
// position 2 and the JSON integration object.
struct ModeCase {
  // Becomes part of the test's name, for which googletest accepts only letters, digits and
  // underscores, and no duplicates.
  const char* name;
  IntegrationChoice choice;
  bool adaptiveRan;
  const char* csvTail;
  Json integration;
  Json positionError;
};

class ResultsInEachMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ResultsInEachMode, CarryTheModeAndTheEstimatedErrors) {
  const ModeCase& row = GetParam();
  Fixture fixture;
  fixture.outcome.choice = row.choice;
  fixture.outcome.adaptiveRan = row.adaptiveRan;
  // Findings belong to the check of the fixed stepping, so the other modes have none.
  if (row.choice.mode != IntegrationMode::checkedFixedStepping) fixture.outcome.checkFindings = 0;
  std::ostringstream out;
  writeCsvRows(out, fixture.results());
  const std::vector<std::string> lines = csvLines(out.str());
  // No header was written, so lines[1] is position 2, the one with an estimate of 0.0125.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].ends_with(row.csvTail)) << lines[1];
  const Json problem = problemJson(fixture.results());
  EXPECT_EQ(problem["integration"], row.integration);
  EXPECT_EQ(problem["positions"][1]["estimated_relative_error"], row.positionError);
}

// This object and the next repeat the fixture's summary and adaptive outcome under their JSON
// names; a number changed there must be changed here too.
const Json fixedStepping = {{"scheme", "simpson"},
                            {"initial_step", 0.1},
                            {"transform_points", 42},
                            {"last_m", 20.5},
                            {"last_step", 0.8}};
const Json adaptive = {{"tolerance_reached", true},
                       {"largest_estimated_error", 3.5e-5},
                       {"transform_points", 1260},
                       {"panels", 60}};

// Takes its first argument by value, so the shared objects above stay as they are. A key present
// in both takes its value from the second.
Json with(Json object, const Json& more) {
  object.update(more);
  return object;
}

// The fixture's estimates stay set in every case. The null errors of "check_not_made" and
// "unchecked" therefore show that an estimate is written only when the adaptive integration ran.
// An unchecked run also leaves its tolerance cell empty.
INSTANTIATE_TEST_SUITE_P(
    Modes, ResultsInEachMode,
    ::testing::Values(
        ModeCase{"checked",
                 {},
                 true,
                 ",\"fixed checked\",1e-04,0.0125",
                 with({{"mode", "fixed checked"}},
                      with(fixedStepping, {{"check", with({{"tolerance", 1e-4}},
                                                          with(adaptive, {{"findings", 1}}))}})),
                 0.0125},
        // The check could not be made: no estimate.
        ModeCase{"check_not_made",
                 {},
                 false,
                 ",\"fixed checked\",1e-04,",
                 with({{"mode", "fixed checked"}}, with(fixedStepping, {{"check", nullptr}})),
                 nullptr},
        ModeCase{"unchecked",
                 {IntegrationMode::fixedStepping},
                 false,
                 ",\"fixed\",,",
                 with({{"mode", "fixed"}}, fixedStepping),
                 nullptr},
        ModeCase{"accurate",
                 {IntegrationMode::accurate, 1e-8},
                 true,
                 ",\"accurate\",1e-08,0.0125",
                 with({{"mode", "accurate"}, {"tolerance", 1e-8}}, adaptive),
                 0.0125}),
    [](const auto& info) { return std::string(info.param.name); });

// The lone \xDF is followed by "e", which cannot continue a UTF-8 sequence, so it becomes EF BF
// BD, the encoding of U+FFFD. The valid pair C3 BC passes unchanged. The parser rejects invalid
// UTF-8, so a raw byte let through would fail the test.
TEST(JsonResults, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  Fixture fixture;
  fixture.problem.title =
      "Stra\xDF"
      "e \xC3\xBC" +
      std::string(70, ' ');  // Latin-1, then UTF-8
  const std::string text = serialised(problemJson(fixture.results()));
  EXPECT_EQ(nlohmann::json::parse(text)["title"],
            "Stra\xEF\xBF\xBD"
            "e \xC3\xBC");
}

// The calls go in the order begin, addProblem for each problem, end; the text is parsed only after
// end has closed the document. Zero problems must still give an empty array.
TEST(JsonDocument, ValidWithAndWithoutProblemsAndSaysHowTheRunEnded) {
  for (const int problems : {0, 2}) {
    std::ostringstream out;
    JsonDocument document(out);
    document.begin({{"program", "korvan"}, {"input_file", "a \"b\".dat"}});
    for (int i = 1; i <= problems; ++i) document.addProblem({{"number", i}});
    document.end({{"status", "read failure"}, {"message", "line 3"}});
    const nlohmann::json parsed = nlohmann::json::parse(out.str());
    EXPECT_EQ(parsed["input_file"], "a \"b\".dat");
    EXPECT_EQ(parsed["problems"].size(), static_cast<std::size_t>(problems));
    EXPECT_EQ(parsed["end"]["status"], "read failure");
    // One problem a line, so that a long run can be read line by line.
    if (problems == 2) {
      // The match runs on to the closing bracket, so it also shows that no comma follows the last
      // problem.
      EXPECT_NE(out.str().find("\n    {\"number\":2}\n  ]"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace korvan
