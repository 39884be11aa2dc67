// The integration modes through the real program: --accurate keeps the
// report's layout, with the line of the integration changed and the
// adaptive integration's values; the default mode's check puts its findings
// in the report, on standard error and in the files, and --no-check gives
// the fixed stepping's report alone; a problem whose adaptive integration
// cannot reach its tolerance is reported with its best values and a
// warning; what the fixed stepping refuses, accurate mode refuses too.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/robustness/child_process.hpp"
#include "tests/robustness/data_files.hpp"

namespace korvan::robustness {
namespace {

namespace fs = std::filesystem;

const fs::path sourceDir = KORVAN_SOURCE_DIR;
const std::string rule = std::string(1, ' ').append(72, '*');

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

bool isWarningLine(const std::string& line) {
  return line.starts_with(" *** WARNING: ");
}

std::vector<std::string> withoutWarningLines(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (!isWarningLine(line)) kept.push_back(line);
  }
  return kept;
}

// Reads the results back with Python's csv and json modules against the
// report: status 0 when they agree.
int checkResults(const ScratchDirectory& directory, const std::string& stem) {
  ChildRun check;
  check.program = "/usr/bin/python3";
  check.arguments = {(sourceDir / "tests" / "robustness" / "check_results.py").string(),
                     stem + ".dat", stem + ".rpt", stem + ".csv", stem + ".json"};
  check.directory = directory.path();
  const ChildResult checked = runChild(check);
  EXPECT_EQ(checked.errors, "");
  return checked.status;
}

// The three examples and the driver's golden problems in one file: bonded,
// partial and full slip, one to four loads, surface and buried positions
// down to layer 5, a problem without positions.
std::string examplesAndGoldenProblems(int& problems) {
  std::string records;
  problems = 0;
  for (const fs::path& file :
       {sourceDir / "examples" / "two_layer_check.dat",
        sourceDir / "examples" / "dual_wheel_partial_slip.dat",
        sourceDir / "examples" / "full_slip_buried.dat",
        sourceDir / "tests" / "analysis" / "stepping" / "data" / "driver_examples.dat"}) {
    const std::string text = readText(file);
    problems += std::stoi(linesOf(text).at(2));
    records += problemRecordsOf(text);
  }
  return dataFileHeader(problems) + records;
}

TEST(AccurateMode, SameLayoutWithTheAdaptiveLineAndItsValuesAndFilesThatAgree) {
  const ScratchDirectory directory;
  int problems = 0;
  writeText(directory / "accurate.dat", examplesAndGoldenProblems(problems));
  const ChildResult fixed = runKorvan(directory, {"--no-check", "accurate.dat", "fixed.rpt"});
  const ChildResult accurate =
      runKorvan(directory, {"--accurate", "accurate.dat", "accurate.rpt", "--csv", "accurate.csv",
                            "--json", "accurate.json"});
  ASSERT_EQ(fixed.status, 0) << fixed.errors;
  ASSERT_EQ(accurate.status, 0) << accurate.errors;
  EXPECT_EQ(accurate.errors, "");  // nothing to check, every tolerance reached
  EXPECT_EQ(checkResults(directory, "accurate"), 0);

  const std::string accurateReport = readText(directory / "accurate.rpt");
  const std::vector<std::string> expected = linesOf(readText(directory / "fixed.rpt"));
  const std::vector<std::string> actual = linesOf(accurateReport);
  ASSERT_EQ(actual.size(), expected.size());
  int integrationLines = 0, changedValueLines = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    if (expected[i].starts_with(" INTEGRATION STEP : ")) {
      EXPECT_EQ(actual[i], " ADAPTIVE INTEGRATION, TOLERANCE : 1E-06");
      ++integrationLines;
    } else if (expected[i].find("EXECUTED: ") != std::string::npos) {
      EXPECT_NE(actual[i].find("EXECUTED: "), std::string::npos);
    } else {
      // Only the values of a response line differ.
      EXPECT_EQ(actual[i].substr(0, 23), expected[i].substr(0, 23)) << "line " << i + 1;
      EXPECT_TRUE(expected[i].starts_with(" NORMAL S") || expected[i].starts_with(" SHEAR S") ||
                  expected[i].starts_with(" DISPLACEMENT,"))
          << "line " << i + 1 << ": " << expected[i];
      ++changedValueLines;
    }
  }
  EXPECT_EQ(integrationLines, problems);
  EXPECT_GT(changedValueLines, 0);
  // The full-slip example's deflection at the top of layer 2, which the
  // check finds 1 % low.
  EXPECT_NE(readText(directory / "fixed.rpt").find("    -40.509\n"), std::string::npos);
  EXPECT_NE(accurateReport.find("    -40.928\n"), std::string::npos);

  const nlohmann::json document = nlohmann::json::parse(readText(directory / "accurate.json"));
  EXPECT_EQ(document["mode"], "accurate");
  for (const nlohmann::json& problem : document["problems"]) {
    EXPECT_EQ(problem["integration"]["tolerance_reached"], true) << problem["number"];
    for (const nlohmann::json& position : problem["positions"]) {
      EXPECT_LE(position["estimated_relative_error"].get<double>(), 1e-6);
    }
  }

  const ChildResult help = runKorvan(directory, {"--help"});
  EXPECT_NE(help.screen.find("\n  --accurate[=TOL]  "), std::string::npos) << help.screen;
  EXPECT_NE(help.screen.find("\n  --no-check  "), std::string::npos) << help.screen;
}

TEST(CheckedMode, FindingsStandInTheReportOnStandardErrorAndInTheFiles) {
  const ScratchDirectory directory;
  fs::copy_file(sourceDir / "examples" / "full_slip_buried.dat", directory / "checked.dat");
  fs::copy_file(sourceDir / "examples" / "full_slip_buried.dat", directory / "unchecked.dat");
  const ChildResult checked = runKorvan(
      directory, {"checked.dat", "checked.rpt", "--csv", "checked.csv", "--json", "checked.json"});
  const ChildResult unchecked =
      runKorvan(directory, {"--no-check", "unchecked.dat", "unchecked.rpt", "--csv",
                            "unchecked.csv", "--json", "unchecked.json"});
  ASSERT_EQ(checked.status, 0);
  ASSERT_EQ(unchecked.status, 0);
  EXPECT_EQ(checkResults(directory, "checked"), 0);
  EXPECT_EQ(checkResults(directory, "unchecked"), 0);

  // One line for each of the six positions, on standard error and at the
  // end of the section.
  const std::vector<std::string> errors = linesOf(checked.errors);
  ASSERT_EQ(errors.size(), 6u) << checked.errors;
  EXPECT_EQ(errors[0],
            "WARNING: PROBLEM 1, POSITION 1: PRINTED VALUES OFF BY MORE THAN 1 %: DISPLACEMENT Z "
            "-40.509 (ACCURATE -40.928); USE --accurate");
  const std::vector<std::string> report = linesOf(readText(directory / "checked.rpt"));
  ASSERT_GT(report.size(), 6u);
  const std::size_t first = report.size() - 6;
  EXPECT_EQ(report[first - 1], rule);
  for (std::size_t k = 0; k < 6; ++k) {
    const std::string prefix = "WARNING: PROBLEM 1, POSITION " + std::to_string(k + 1) + ": ";
    EXPECT_TRUE(errors[k].starts_with(prefix + "PRINTED VALUES OFF BY MORE THAN 1 %: "));
    EXPECT_TRUE(errors[k].ends_with("; USE --accurate"));
    EXPECT_EQ(report[first + k], " *** WARNING: POSITION " + std::to_string(k + 1) + ": " +
                                     errors[k].substr(prefix.size()));
  }

  // Without the check: no warning, and otherwise the same report and the
  // same values to the last bit.
  EXPECT_EQ(unchecked.errors, "");
  const std::vector<std::string> plain = linesOf(readText(directory / "unchecked.rpt"));
  const std::vector<std::string> stripped = withoutWarningLines(report);
  ASSERT_EQ(plain.size(), stripped.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (plain[i].find("EXECUTED: ") == std::string::npos) {
      EXPECT_EQ(plain[i], stripped[i]);
    }
  }
  const nlohmann::json withCheck = nlohmann::json::parse(readText(directory / "checked.json"));
  const nlohmann::json withoutCheck = nlohmann::json::parse(readText(directory / "unchecked.json"));
  const nlohmann::json& integration = withCheck["problems"][0]["integration"];
  EXPECT_EQ(integration["mode"], "fixed checked");
  EXPECT_EQ(integration["check"]["tolerance"], 1e-4);
  EXPECT_GE(integration["check"]["findings"].get<int>(), 6);
  EXPECT_EQ(withoutCheck["problems"][0]["integration"]["mode"], "fixed");
  EXPECT_FALSE(withoutCheck["problems"][0]["integration"].contains("check"));
  for (int i = 0; i < 6; ++i) {
    nlohmann::json position = withCheck["problems"][0]["positions"][i];
    nlohmann::json same = withoutCheck["problems"][0]["positions"][i];
    // Each position is off by more than 1 % of its largest response of a kind.
    EXPECT_GT(position["estimated_relative_error"].get<double>(), 0.01) << i + 1;
    EXPECT_TRUE(same["estimated_relative_error"].is_null());
    position.erase("estimated_relative_error");
    same.erase("estimated_relative_error");
    EXPECT_EQ(position, same) << i + 1;
  }
}

const std::vector<std::string> bonded = {"500000 .35 1 1", "50000 .40 12 1", "20000 .45 10 1",
                                         "15000 .45 20 1", "10000 .45"};

// A load 20000 in (20000 top-layer thicknesses) from positions just below
// the surface: the Bessel factors oscillate far faster than the integrand
// decays, and the bound on the work ends the adaptive integration first;
// the warning names the load and the position.
TEST(AccurateMode, ToleranceOutOfReachGivesTheBestValuesAndAWarning) {
  const ScratchDirectory directory;
  writeText(directory / "far.dat",
            dataFileHeader(1) + problemRecord("A FAR SECOND LOAD", bonded,
                                              {"9000 5.35 0 0", "9000 5.35 20000 0"},
                                              {"1 0 0 .01", "1 0 0 0"}));
  const ChildResult run = runKorvan(
      directory, {"--accurate", "far.dat", "far.rpt", "--csv", "far.csv", "--json", "far.json"});
  ASSERT_FALSE(run.hung);
  EXPECT_EQ(run.status, 0);
  const std::string start =
      "THE ADAPTIVE INTEGRATION DID NOT REACH ITS TOLERANCE OF 1E-06 WITHIN ITS BOUNDS: "
      "LOADED AREA 2 IS 20000.000 IN. FROM POSITION 1, TOO FAR FOR ITS OSCILLATIONS TO BE "
      "FOLLOWED WITHIN THE BOUND ON THE WORK; ESTIMATED RELATIVE ERROR UP TO ";
  const std::string end = " AT POSITIONS 1, 2; THE VALUES ARE THE BEST IT REACHED";
  EXPECT_TRUE(run.errors.starts_with("WARNING: PROBLEM 1: " + start)) << run.errors;
  EXPECT_TRUE(run.errors.ends_with(end + "\n")) << run.errors;
  const std::vector<std::string> report = linesOf(readText(directory / "far.rpt"));
  EXPECT_TRUE(report.back().starts_with(" *** WARNING: " + start)) << report.back();
  for (const std::string& line : report) {
    if (line.starts_with(" NORMAL S") || line.starts_with(" SHEAR S") ||
        line.starts_with(" DISPLACEMENT,")) {
      EXPECT_EQ(line.find('*'), std::string::npos) << line;  // a field of asterisks
    }
  }
  EXPECT_EQ(checkResults(directory, "far"), 0);
  const nlohmann::json problem =
      nlohmann::json::parse(readText(directory / "far.json"))["problems"][0];
  EXPECT_EQ(problem["integration"]["tolerance_reached"], false);
  const double estimate = problem["integration"]["largest_estimated_error"].get<double>();
  EXPECT_TRUE(estimate > 1e-6 && std::isfinite(estimate)) << estimate;
  for (const nlohmann::json& position : problem["positions"]) {
    for (const auto& [key, value] : position.items()) EXPECT_TRUE(value.is_number()) << key;
  }
}

TEST(AccurateMode, RefusesWhatTheFixedSteppingRefusesWithTheSameLine) {
  const ScratchDirectory directory;
  std::vector<std::string> ratioOfOne = bonded, noModulus = bonded;
  ratioOfOne[1] = "50000 1.0 12 1";
  noModulus[4] = "0 .45";
  writeText(
      directory / "refused.dat",
      dataFileHeader(4) +
          problemRecord("FAR LOAD", bonded, {"9000 5.35 0 0", "9000 5.35 30000 0"}, {"1 0 0 0"}) +
          problemRecord("RATIO OF ONE", ratioOfOne, {"9000 5.35 0 0"}, {"1 0 0 0"}) +
          problemRecord("NO MODULUS", noModulus, {"9000 5.35 0 0"}, {"1 0 0 0"}) +
          problemRecord("NO RADIUS", bonded, {"9000 0 0 0"}, {"1 0 0 0"}));
  const auto refusals = [&](const std::vector<std::string>& arguments) {
    const ChildResult run = runKorvan(directory, arguments);
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> lines;
    for (const std::string& line : linesOf(run.screen)) {
      if (line.find(" CANNOT BE ANALYSED: ") != std::string::npos) lines.push_back(line);
    }
    return lines;
  };
  const std::vector<std::string> fixed = refusals({"refused.dat", "fixed.rpt"});
  EXPECT_EQ(fixed.size(), 4u);
  EXPECT_EQ(refusals({"--accurate=1e-8", "refused.dat", "accurate.rpt", "--csv", "accurate.csv"}),
            fixed);
  // Each row names the run's mode and tolerance, also that of the problem
  // the reader refused (no radius).
  const std::vector<std::string> rows = linesOf(readText(directory / "accurate.csv"));
  ASSERT_EQ(rows.size(), 5u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].ends_with(",\"accurate\",1e-08,\r")) << rows[i];
  }
}

}  // namespace
}  // namespace korvan::robustness
