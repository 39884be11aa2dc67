// The library and the korvan program give the same results: for each
// example data file, the documents of formatResults are korvan's files
// (the report's date and time aside), and analyse() gives the CSV's values
// to the last bit.

#include <gtest/gtest.h>

#include <vector>

#include "korvan_files.hpp"

namespace korvan::testing {
namespace {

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
      EXPECT_EQ(valuesInCsvOrder(position), csvValues(row)) << row;
      const auto values = valuesOf(position);  // the library's, as Python takes them
      EXPECT_EQ(std::vector<double>(values.begin(), values.end()), csvValues(row)) << row;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

// korvan checks the fixed stepping unless told not to, and so do
// analyse(problem), AnalysisChoice{} and Analyser::create(): the same
// warnings, the check's among them, as korvan without options writes.
TEST_P(MatchesKorvan, TheDefaultModeGivesKorvansWarnings) {
  const std::string input = sourcePath(GetParam());
  const TemporaryFolder folder;
  const nlohmann::json json = nlohmann::json::parse(runKorvan(input, folder).json);
  const Result<std::vector<ProblemRecord>> records = readDataFile(input);
  ASSERT_TRUE(records.ok()) << records.error().message;
  ASSERT_EQ(records->size(), json["problems"].size());
  Result<Analyser> analyser = Analyser::create();
  ASSERT_TRUE(analyser.ok());
  EXPECT_EQ(analyser->choice().mode, AnalysisMode::checkedFixedStepping);
  std::size_t warnings = 0;
  for (std::size_t n = 0; n < records->size(); ++n) {
    const nlohmann::json& entry = json["problems"][n];
    if (entry["status"] != "ok") continue;
    std::vector<std::string> korvans;
    for (const nlohmann::json& warning : entry["warnings"]) korvans.push_back(warning["text"]);
    warnings += korvans.size();
    for (const Result<Results>& results :
         {analyse((*records)[n].problem), analyser->analyse((*records)[n].problem)}) {
      ASSERT_TRUE(results.ok()) << results.error().message;
      EXPECT_EQ(results->mode, AnalysisMode::checkedFixedStepping);
      std::vector<std::string> texts;
      for (const Warning& warning : results->warnings) texts.push_back(warning.text);
      EXPECT_EQ(texts, korvans) << "problem " << n + 1;
    }
  }
  // The full-slip example's fixed stepping is several per cent off: the
  // check warns of it.
  if (input.ends_with("full_slip_buried.dat")) {
    EXPECT_GE(warnings, 6u);
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, MatchesKorvan,
                         ::testing::Values("examples/two_layer_check.dat",
                                           "examples/dual_wheel_partial_slip.dat",
                                           "examples/full_slip_buried.dat",
                                           "tests/analysis/stepping/data/driver_examples.dat",
                                           "tests/api/data/refused_and_warned.dat"));

}  // namespace
}  // namespace korvan::testing
