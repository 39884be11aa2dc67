// The library and the korvan program give the same results: for each
// example data file, the documents of formatResults are korvan's files
// (the report's date and time aside), and analyse() gives the CSV's values
// to the last bit.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "api_fixtures.hpp"

namespace korvan::testing {
namespace {

// The report without its "EXECUTED:" lines, which hold the time of the run.
std::string withoutTimes(const std::string& report) {
  std::istringstream lines(report);
  std::string line, kept;
  while (std::getline(lines, line)) {
    if (line.find("EXECUTED:") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

nlohmann::json withoutFileNames(const std::string& document) {
  nlohmann::json json = nlohmann::json::parse(document);
  json.erase("input_file");
  json.erase("report_file");
  return json;
}

struct KorvanFiles {
  std::string report, csv, json;
};

KorvanFiles runKorvan(const std::string& input, const TemporaryFolder& folder) {
  const std::string command = std::string("'") + KORVAN_BINARY + "' '" + input + "' '" +
                              folder / "r.rpt" + "' --csv '" + folder / "r.csv" + "' --json '" +
                              folder / "r.json" + "' </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  (void)status;  // a problem that cannot be analysed gives status 1
  return {contentsOf(folder / "r.rpt"), contentsOf(folder / "r.csv"),
          contentsOf(folder / "r.json")};
}

// The value cells of one CSV row, from the x column on, as doubles.
std::vector<double> csvValues(const std::string& row) {
  // Fields: problem, "title", "status", position, layer, then 24 values and
  // "warnings". The title may hold commas: skip the quoted fields.
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : row) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  fields.push_back(field);
  std::vector<double> values;
  for (std::size_t i = 5; i < 29 && i < fields.size(); ++i) {
    double value = 0.0;
    std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), value);
    values.push_back(value);
  }
  return values;
}

std::vector<double> valuesOf(const PositionResult& p) {
  std::vector<double> values{p.x, p.y, p.z};
  for (const auto* triple : {&p.normalStress, &p.shearStress, &p.normalStrain, &p.displacementMils,
                             &p.shearStrain, &p.principalStress, &p.principalStrain}) {
    values.insert(values.end(), triple->begin(), triple->end());
  }
  return values;
}

class MatchesKorvan : public ::testing::TestWithParam<const char*> {};

TEST_P(MatchesKorvan, DocumentsAreKorvansFiles) {
  const std::string input = sourcePath(GetParam());
  const TemporaryFolder folder;
  const KorvanFiles korvan = runKorvan(input, folder);
  ASSERT_FALSE(korvan.csv.empty());

  const Result<std::vector<ProblemRecord>> records = readDataFile(input);
  ASSERT_TRUE(records.ok()) << records.error().message;
  const ResultsDocuments documents = formatResults(*records, {.inputName = input});
  EXPECT_EQ(withoutTimes(documents.report), withoutTimes(korvan.report));
  EXPECT_EQ(documents.csv, korvan.csv);
  EXPECT_EQ(withoutFileNames(documents.json), withoutFileNames(korvan.json));
}

TEST_P(MatchesKorvan, AnalyseGivesTheCsvValuesBitForBit) {
  const std::string input = sourcePath(GetParam());
  const TemporaryFolder folder;
  std::istringstream rows(runKorvan(input, folder).csv);
  std::string row;
  std::getline(rows, row);  // the header

  const Result<std::vector<ProblemRecord>> records = readDataFile(input);
  ASSERT_TRUE(records.ok()) << records.error().message;
  int compared = 0;
  for (const ProblemRecord& record : *records) {
    const Result<Results> results = analyse(record.problem);
    if (!record.refusal.empty() || !results.ok()) {
      std::getline(rows, row);  // the one row of a problem that is not analysed
      continue;
    }
    for (const PositionResult& position : results->positions) {
      ASSERT_TRUE(std::getline(rows, row));
      EXPECT_EQ(valuesOf(position), csvValues(row)) << row;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Examples, MatchesKorvan,
                         ::testing::Values("examples/two_layer_check.dat",
                                           "examples/dual_wheel_partial_slip.dat",
                                           "examples/full_slip_buried.dat",
                                           "tests/analysis/driver/data/driver_examples.dat",
                                           "tests/api/data/refused_and_warned.dat"));

}  // namespace
}  // namespace korvan::testing
