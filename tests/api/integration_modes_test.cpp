// The library's integration modes are korvan's. For each example data file
// and each mode, one Analyser gives what korvan run with the mode's
// options writes: the values and estimated errors of its CSV to the last
// bit, the warnings, tolerance and adaptive integration of its JSON, and,
// through formatResults, its files. Then the choices that an Analyser
// refuses, with korvan's command line refusing the same tolerances.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "korvan_files.hpp"

namespace korvan::testing {
namespace {

// Compares an Analyser with the korvan program mode by mode, and checks how the library takes its
// choice of mode and tolerance. The parameterised test runs korvan once for a data file and mode,
// then analyses the records in file order while reading the CSV one row at a time beside them; a
// problem that takes too many or too few rows puts the later ones out of step. The expect
// functions compare one part of a problem's JSON each, and expectIntegrationOf hands the adaptive
// part on to expectAdaptiveOf. The other tests need no data file: they use dualWheelProblem or
// only create an Analyser.
struct ModeCase {
  // Becomes the end of a test name, where GoogleTest takes only letters, digits and underscores.
  const char* name;
  AnalysisChoice choice;
  std::vector<std::string> options;  // korvan's for the same mode
  const char* csvMode;               // the CSV's mode column
};

// Both accurate rows have the same text in the CSV's mode column; the tolerance column tells them
// apart. The name "Accurate1e8" stands for 1e-8, as a minus sign cannot be part of a test name.
const ModeCase modes[] = {
    {"NoCheck", {.mode = AnalysisMode::fixedStepping}, {"--no-check"}, "fixed"},
    {"Default", {.mode = AnalysisMode::checkedFixedStepping}, {}, "fixed checked"},
    {"Accurate", {.mode = AnalysisMode::accurate}, {"--accurate"}, "accurate"},
    {"Accurate1e8",
     {.mode = AnalysisMode::accurate, .tolerance = 1e-8},
     {"--accurate=1e-8"},
     "accurate"},
};

// Paths from the root of the sources, completed by sourcePath. The last part of each path, without
// its underscores, goes into a test name, so two entries must not share it.
const char* const dataFiles[] = {
    "examples/two_layer_check.dat", "examples/dual_wheel_partial_slip.dat",
    "examples/full_slip_buried.dat", "tests/analysis/stepping/data/driver_examples.dat",
    "tests/api/data/refused_and_warned.dat",
    // A tolerance out of reach (also the check's), check warnings under
    // partial slip, a wide load that only the fixed stepping warns of.
    "tests/api/data/integration_modes.dat"};

// GoogleTest finds this function through the namespace of ModeCase and prints a parameter with it;
// otherwise a failure would show the bytes of the structure.
void PrintTo(const ModeCase& mode, std::ostream* out) {
  *out << mode.name;
}

// Stricter than ==, which takes 0.0 and -0.0 for equal, and able to match a NaN with the same NaN,
// which == never does.
bool sameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Gives the word that the JSON has under "about". The switch has no default, so a compiler can
// point out a subject added later; until it has a case, such a subject falls through to "problem".
const char* aboutOf(WarningSubject subject) {
  switch (subject) {
    case WarningSubject::loadedArea:
      return "loaded area";
    case WarningSubject::position:
      return "position";
    case WarningSubject::problem:
      break;
  }
  return "problem";
}

void expectWarningsOf(const Results& results, const nlohmann::json& problem) {
  const nlohmann::json& warnings = problem["warnings"];
  // An ASSERT, since the loop indexes both lists by the JSON's count. It leaves only this
  // function: the calling test carries on with its other checks.
  ASSERT_EQ(results.warnings.size(), warnings.size());
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    const Warning& warning = results.warnings[i];
    EXPECT_EQ(aboutOf(warning.subject), warnings[i]["about"].get<std::string>());
    // A warning without a number is null in the JSON and 0 in the library.
    EXPECT_EQ(warning.number,
              warnings[i]["number"].is_null() ? 0 : warnings[i]["number"].get<int>());
    EXPECT_EQ(warning.text, warnings[i]["text"].get<std::string>());
  }
}

// A null in the JSON means that there was no adaptive integration, and the library's optional must
// then be empty. The number of findings belongs to the check alone: when checked is false the
// JSON's "findings" is not read and the library's count must be 0.
void expectAdaptiveOf(const Results& results, const nlohmann::json& adaptive, bool checked) {
  if (adaptive.is_null()) {
    EXPECT_FALSE(results.adaptive.has_value());
    return;
  }
  ASSERT_TRUE(results.adaptive.has_value());
  const AdaptiveIntegration& run = *results.adaptive;
  EXPECT_EQ(run.toleranceReached, adaptive["tolerance_reached"].get<bool>());
  EXPECT_TRUE(
      sameBits(run.largestEstimatedError, adaptive["largest_estimated_error"].get<double>()));
  EXPECT_EQ(run.transformPoints, adaptive["transform_points"].get<std::int64_t>());
  EXPECT_EQ(run.panels, adaptive["panels"].get<int>());
  EXPECT_EQ(run.checkFindings, checked ? adaptive["findings"].get<int>() : 0);
}

// The integration of korvan's JSON problem: the fixed stepping's and the
// check's, or the adaptive integration's alone.
void expectIntegrationOf(const Results& results, const nlohmann::json& integration) {
  if (results.mode == AnalysisMode::accurate) {
    // In accurate mode the fixed stepping does not run and its count of points stays 0. The
    // adaptive figures lie directly in the integration object; if it has no "panels", a null is
    // passed on, which stands for no adaptive integration.
    EXPECT_EQ(results.integration.transformPoints, 0);
    expectAdaptiveOf(results, integration.contains("panels") ? integration : nlohmann::json(),
                     false);
    return;
  }
  EXPECT_EQ(results.integration.rule == IntegrationRule::simpson ? "simpson" : "weddle",
            integration["scheme"].get<std::string>());
  EXPECT_TRUE(sameBits(results.integration.initialStep, integration["initial_step"].get<double>()));
  EXPECT_EQ(results.integration.transformPoints, integration["transform_points"].get<int>());
  EXPECT_TRUE(
      sameBits(results.integration.lastTransformParameter, integration["last_m"].get<double>()));
  EXPECT_TRUE(sameBits(results.integration.lastStep, integration["last_step"].get<double>()));
  // The check's figures are in an object of their own under "check", which may be null. With the
  // fixed stepping alone the key itself must be absent.
  if (results.mode == AnalysisMode::checkedFixedStepping) {
    expectAdaptiveOf(results, integration["check"], true);
  } else {
    EXPECT_FALSE(integration.contains("check"));
    EXPECT_FALSE(results.adaptive.has_value());
  }
}

// The parameter is a data file's path and a mode. The suite below combines 6 files with 4 modes
// into 24 tests.
class ModesMatchKorvan : public ::testing::TestWithParam<std::tuple<const char*, ModeCase>> {};

TEST_P(ModesMatchKorvan, ValuesWarningsAndDocumentsAreKorvansInTheSameMode) {
  const auto& [file, modeCase] = GetParam();
  const ModeCase* const mode = &modeCase;
  const std::string input = sourcePath(file);
  const TemporaryFolder folder;
  const KorvanFiles korvan = runKorvan(input, folder, mode->options);
  // Stops here if korvan wrote no CSV, before the JSON is parsed, which would throw on an empty
  // text.
  ASSERT_FALSE(korvan.csv.empty());
  const nlohmann::json json = nlohmann::json::parse(korvan.json);
  std::istringstream rows(korvan.csv);
  std::string row;
  std::getline(rows, row);  // the header

  const Result<std::vector<ProblemRecord>> records = readDataFile(input);
  ASSERT_TRUE(records.ok()) << records.error().message;
  // One Analyser serves all problems of the file and then formatResults, so the test also shows
  // that nothing of one problem carries over into the next.
  Result<Analyser> analyser = Analyser::create(mode->choice);
  ASSERT_TRUE(analyser.ok()) << analyser.error().message;
  int compared = 0;
  for (std::size_t n = 0; n < records->size(); ++n) {
    SCOPED_TRACE("problem " + std::to_string(n + 1));
    const ProblemRecord& record = (*records)[n];
    // Called for a record that the reader refused as well; the outcome is then put aside and only
    // its row is read.
    const Result<Results> results = analyser->analyse(record.problem);
    // A refusal comes either from reading the record or from the analysis. Both take one row,
    // which has to be read to keep the rows in step, but only the message of the analysis is at
    // hand here to be compared.
    if (!record.refusal.empty() || !results.ok()) {
      // The one row of a problem that is not analysed names the refusal.
      ASSERT_TRUE(std::getline(rows, row));
      if (record.refusal.empty()) {
        EXPECT_EQ(csvFields(row)[2], results.error().message);
      }
      continue;
    }
    EXPECT_EQ(results->mode, mode->choice.mode);
    // The JSON has an entry for refused problems too, so n is the right index without any shift.
    expectWarningsOf(*results, json["problems"][n]);
    expectIntegrationOf(*results, json["problems"][n]["integration"]);
    for (const PositionResult& position : results->positions) {
      ASSERT_TRUE(std::getline(rows, row));
      const std::vector<std::string> fields = csvFields(row);
      // Makes sure that the row reaches the column of the estimate before it is indexed.
      ASSERT_GT(fields.size(), estimateColumn) << row;
      EXPECT_EQ(valuesInCsvOrder(position), csvValues(row)) << row;
      EXPECT_EQ(fields[modeColumn], mode->csvMode);
      // An empty field stands for no tolerance, as with the fixed stepping alone.
      EXPECT_EQ(results->tolerance.has_value(), !fields[toleranceColumn].empty());
      if (results->tolerance) {
        EXPECT_TRUE(sameBits(*results->tolerance, csvNumber(fields[toleranceColumn])));
      }
      const std::string& estimate = fields[estimateColumn];
      // An ASSERT, because the estimate is dereferenced next whenever the field is not empty.
      ASSERT_EQ(position.estimatedRelativeError.has_value(), !estimate.empty()) << row;
      if (!estimate.empty()) {
        EXPECT_TRUE(sameBits(*position.estimatedRelativeError, csvNumber(estimate))) << row;
      }
      ++compared;
    }
  }
  // Fails if no position was compared, as would happen with a file whose problems are all refused;
  // the loop alone would pass it.
  EXPECT_GT(compared, 0);

  // The same Analyser, used again, writes korvan's files.
  const ResultsDocuments documents = formatResults(*records, *analyser, {.inputName = input});
  EXPECT_EQ(withoutTimes(documents.report), withoutTimes(korvan.report));
  // The comparison of the whole text also finds any rows left over after the loop above.
  EXPECT_EQ(documents.csv, korvan.csv);
  EXPECT_EQ(withoutFileNames(documents.json), withoutFileNames(korvan.json));
}

INSTANTIATE_TEST_SUITE_P(Examples, ModesMatchKorvan,
                         ::testing::Combine(::testing::ValuesIn(dataFiles),
                                            ::testing::ValuesIn(modes)),
                         [](const auto& info) {
                           // Forms the test name: "examples/two_layer_check.dat" loses its folder
                           // and its ending, then its underscores, and with the mode becomes
                           // "twolayercheck_NoCheck".
                           std::string name = std::get<0>(info.param);
                           name = name.substr(name.rfind('/') + 1);
                           name = name.substr(0, name.find('.'));
                           std::string file;
                           for (const char c : name) {
                             if (c != '_') file += c;
                           }
                           return file + "_" + std::get<1>(info.param).name;
                         });

TEST(Modes, AnalyseIsTheCheckedFixedSteppingAndTheModesKeepItsValues) {
  // Full slip: the check finds the fixed stepping off, and says so without
  // changing a bit of its values; accurate mode gives other values.
  PavementProblem problem = dualWheelProblem(3.0);
  problem.interfaces[0] = Interface::fullSlip();
  // No choice is given here, so this result shows the default mode, which the checks below compare
  // with the same mode chosen by name.
  const Result<Results> plain = analyse(problem);
  const Result<Results> fixed = analyse(problem, {.mode = AnalysisMode::fixedStepping});
  const Result<Results> checked = analyse(problem, {.mode = AnalysisMode::checkedFixedStepping});
  const Result<Results> accurate = analyse(problem, {.mode = AnalysisMode::accurate});
  ASSERT_TRUE(plain.ok() && fixed.ok() && checked.ok() && accurate.ok());
  EXPECT_EQ(AnalysisChoice{}.mode, AnalysisMode::checkedFixedStepping);
  EXPECT_EQ(plain->mode, AnalysisMode::checkedFixedStepping);
  // The check works to a tolerance of its own, not to the choice's, whose default belongs to the
  // accurate mode.
  EXPECT_EQ(plain->tolerance, AnalysisChoice::checkTolerance);
  // Holds only if both optionals are empty: the fixed stepping alone has neither a tolerance nor
  // an adaptive integration.
  EXPECT_FALSE(fixed->tolerance || fixed->adaptive);
  EXPECT_EQ(checked->tolerance, AnalysisChoice::checkTolerance);
  EXPECT_EQ(accurate->tolerance, AnalysisChoice::defaultTolerance);
  ASSERT_TRUE(checked->adaptive.has_value() && plain->adaptive.has_value());
  EXPECT_GT(checked->adaptive->checkFindings, 0);
  EXPECT_EQ(plain->adaptive->checkFindings, checked->adaptive->checkFindings);
  // The additional warnings are those of the check, the one thing in which the two modes differ
  // here, since their values are compared as equal below.
  EXPECT_GT(plain->warnings.size(), fixed->warnings.size());
  ASSERT_EQ(plain->warnings.size(), checked->warnings.size());
  for (std::size_t i = 0; i < plain->warnings.size(); ++i) {
    EXPECT_EQ(plain->warnings[i].text, checked->warnings[i].text);
  }
  for (std::size_t i = 0; i < plain->positions.size(); ++i) {
    EXPECT_EQ(valuesInCsvOrder(fixed->positions[i]), valuesInCsvOrder(plain->positions[i]));
    EXPECT_EQ(valuesInCsvOrder(checked->positions[i]), valuesInCsvOrder(plain->positions[i]));
    // One differing number is enough for this to hold; it shows that accurate mode does not hand
    // back the values of the fixed stepping.
    EXPECT_NE(valuesInCsvOrder(accurate->positions[i]), valuesInCsvOrder(plain->positions[i]));
    EXPECT_FALSE(fixed->positions[i].estimatedRelativeError.has_value());
    EXPECT_EQ(plain->positions[i].estimatedRelativeError,
              checked->positions[i].estimatedRelativeError);
    EXPECT_LE(*accurate->positions[i].estimatedRelativeError, AnalysisChoice::defaultTolerance);
  }
}

// A moved-from Analyser keeps its choice but no workspace: an Error, not a
// crash, wherever it is used.
TEST(Modes, AMovedFromAnalyserIsRefusedAsAnError) {
  Result<Analyser> made = Analyser::create({.mode = AnalysisMode::accurate, .tolerance = 1e-7});
  ASSERT_TRUE(made.ok());
  // A reference into the Result, which still holds its Analyser after the move below, so the
  // moved-from object can be used through it.
  Analyser& movedFrom = *made;
  Analyser kept = std::move(movedFrom);
  const PavementProblem problem = dualWheelProblem();

  const Result<Results> refused = movedFrom.analyse(problem);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, ErrorKind::invalidChoice);
  EXPECT_EQ(refused.error().message.rfind("THE ANALYSER HAS BEEN MOVED FROM", 0), 0u);

  const TemporaryFolder folder;
  const Result<int> written =
      writeResultFiles({problem}, {.report = folder / "r.rpt", .csv = folder / "r.csv"}, movedFrom);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().kind, ErrorKind::invalidChoice);
  // The refusal comes before any file is made, so no empty report or CSV is left behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "r.rpt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "r.csv"));

  // The documents have no Error: those of an Analyser of its choice.
  const ResultsOptions options{.executed = ReportTime{2027, 1, 4, 12, 0}};
  // The moved-from Analyser still has its mode and its tolerance of 1e-7, so both calls must give
  // the same CSV. This has to come before the move back, which takes the workspace from kept.
  EXPECT_EQ(formatResults(std::vector{problem}, movedFrom, options).csv,
            formatResults(std::vector{problem}, kept, options).csv);

  const Result<Results> analysed = kept.analyse(problem);
  ASSERT_TRUE(analysed.ok());
  EXPECT_EQ(analysed->mode, AnalysisMode::accurate);
  // Assigning a working Analyser gives the object a workspace again, so the moved-from state is
  // not final. After this line it is kept that has been moved from.
  movedFrom = std::move(kept);
  EXPECT_TRUE(movedFrom.analyse(problem).ok());
}

// One tolerance that is refused, as the library's number and as text for the command line. The
// text goes into a shell command without quotes, so it must hold nothing that the shell would
// interpret.
struct ToleranceCase {
  const char* name;
  double tolerance;
  const char* korvanText;  // the same value on korvan's command line
  const char* message;
};

class RefusedTolerances : public ::testing::TestWithParam<ToleranceCase> {};

TEST_P(RefusedTolerances, AreAnErrorNamingTheValueAsKorvanRefusesThem) {
  const ToleranceCase& row = GetParam();
  const AnalysisChoice choice{.mode = AnalysisMode::accurate, .tolerance = row.tolerance};
  const Result<Analyser> analyser = Analyser::create(choice);
  ASSERT_FALSE(analyser.ok());
  EXPECT_EQ(analyser.error().kind, ErrorKind::invalidChoice);
  EXPECT_EQ(analyser.error().field, "tolerance");
  EXPECT_EQ(analyser.error().message, row.message);
  // The free function takes the same choice and must refuse it in the same words as
  // Analyser::create.
  const Result<Results> results = analyse(dualWheelProblem(), choice);
  ASSERT_FALSE(results.ok());
  EXPECT_EQ(results.error().message, row.message);

  // Output is thrown away and only the status counts: 2, the status of a wrong option.
  const std::string command = std::string("'") + KORVAN_BINARY + "' --accurate=" + row.korvanText +
                              " x.dat x.rpt </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << command;
}

constexpr double inf = std::numeric_limits<double>::infinity();

// The value in a message has to be recognisable: the sign of -0 is kept, and the next double above
// 0.01 is written with 17 significant digits, since fewer would show it as the limit itself.
// Values that are not finite have a message of their own, without the range.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTolerances,
    ::testing::Values(
        ToleranceCase{"Zero", 0.0, "0", "THE TOLERANCE 0 IS OUTSIDE 1E-12 TO 1E-2"},
        ToleranceCase{"NegativeZero", -0.0, "-0", "THE TOLERANCE -0 IS OUTSIDE 1E-12 TO 1E-2"},
        ToleranceCase{"Negative", -1e-6, "-1e-6", "THE TOLERANCE -1E-06 IS OUTSIDE 1E-12 TO 1E-2"},
        ToleranceCase{"JustBelowTheSmallest", 9.99e-13, "9.99e-13",
                      "THE TOLERANCE 9.99E-13 IS OUTSIDE 1E-12 TO 1E-2"},
        ToleranceCase{"JustAboveTheLargest", std::nextafter(1e-2, 1.0), "0.010000000000000002",
                      "THE TOLERANCE 0.010000000000000002 IS OUTSIDE 1E-12 TO 1E-2"},
        ToleranceCase{"Half", 0.5, "0.5", "THE TOLERANCE 0.5 IS OUTSIDE 1E-12 TO 1E-2"},
        ToleranceCase{"Infinite", inf, "inf", "THE TOLERANCE IS NOT A FINITE NUMBER"},
        ToleranceCase{"NaN", std::numeric_limits<double>::quiet_NaN(), "nan",
                      "THE TOLERANCE IS NOT A FINITE NUMBER"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Choices, TheEndsOfTheRangeAreAcceptedAndOtherModesIgnoreTheTolerance) {
  // Both limits belong to the range; the table above has a value just outside each of them.
  for (const double tolerance :
       {AnalysisChoice::smallestTolerance, AnalysisChoice::largestTolerance}) {
    const Result<Analyser> analyser =
        Analyser::create({.mode = AnalysisMode::accurate, .tolerance = tolerance});
    ASSERT_TRUE(analyser.ok()) << tolerance;
    EXPECT_EQ(analyser->choice().tolerance, tolerance);
  }
  for (const AnalysisMode mode :
       {AnalysisMode::fixedStepping, AnalysisMode::checkedFixedStepping}) {
    // An infinite tolerance is refused in accurate mode, so success here shows that the other
    // modes do not look at it.
    Result<Analyser> analyser = Analyser::create({.mode = mode, .tolerance = -inf});
    ASSERT_TRUE(analyser.ok());
    const Result<Results> results = analyser->analyse(dualWheelProblem());
    ASSERT_TRUE(results.ok());
    // The checked mode still reports a tolerance, the check's own and not the one passed in.
    EXPECT_EQ(results->tolerance.has_value(), mode == AnalysisMode::checkedFixedStepping);
  }
  // A value that none of the modes has can only come from a cast; it is refused when the Analyser
  // is created, with its number in the message.
  const Result<Analyser> unknown = Analyser::create({.mode = static_cast<AnalysisMode>(7)});
  ASSERT_FALSE(unknown.ok());
  EXPECT_EQ(unknown.error().kind, ErrorKind::invalidChoice);
  EXPECT_EQ(unknown.error().field, "mode");
  EXPECT_EQ(unknown.error().message, "THE MODE 7 IS NONE OF THE INTEGRATION MODES");
}

TEST(Choices, ResultFilesInAModeAreTheDocumentsOfTheSameAnalyser) {
  const std::vector<PavementProblem> problems = {dualWheelProblem(3.0), dualWheelProblem(6.0)};
  // The time is fixed so that the result does not depend on the clock.
  const ResultsOptions options{.executed = ReportTime{2026, 11, 1, 9, 5}, .inputName = ""};
  Result<Analyser> accurate = Analyser::create({.mode = AnalysisMode::accurate, .tolerance = 1e-7});
  ASSERT_TRUE(accurate.ok());
  const TemporaryFolder folder;
  const Result<int> written = writeResultFiles(
      problems, {.report = "", .csv = folder / "r.csv", .json = ""}, *accurate, options);
  ASSERT_TRUE(written.ok()) << written.error().message;
  // The same Analyser and options as for the files, used a second time, so the CSV text must be
  // equal to the file just written.
  const ResultsDocuments documents = formatResults(problems, *accurate, options);
  EXPECT_EQ(contentsOf(folder / "r.csv"), documents.csv);
  // The CSV writes the exponent in lower case, 1e-07, and the report in capitals, 1E-07.
  EXPECT_NE(documents.csv.find(",\"accurate\",1e-07,"), std::string::npos);
  EXPECT_NE(documents.report.find("ADAPTIVE INTEGRATION, TOLERANCE : 1E-07"), std::string::npos);
  // Without an analyser: korvan's default mode.
  EXPECT_NE(formatResults(problems, options).csv.find(",\"fixed checked\",1e-04,"),
            std::string::npos);
}

}  // namespace
}  // namespace korvan::testing
