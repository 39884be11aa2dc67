// The CSV and JSON files of the real program, read back with Python's csv
// and json modules against the report; the report and the screen are the
// same with and without them; the JSON document of a run that ends on a
// read failure is closed and says so.

#include <gtest/gtest.h>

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
const char* const python = "/usr/bin/python3";

const std::vector<std::string> thinTopLayer = {"400000 .35 .4 1", "30000 .40 12 1",
                                               "20000 .45 10 1", "15000 .45 20 1", "10000 .45"};

// The five problems of the driver's golden file (bonded, partial slip, full
// slip, several loads, no positions) and four more: warnings of every kind
// and a title with commas, quotes and UTF-8; a problem that cannot be
// analysed; a title that is not UTF-8; full slip under two loads.
std::string mixedDataFile() {
  const std::string golden =
      readText(sourceDir / "tests" / "analysis" / "stepping" / "data" / "driver_examples.dat");
  return dataFileHeader(9) + problemRecordsOf(golden) +
         problemRecord(
             "Runway 09/27, \"north\" apron \xE2\x80\x93 Pr\xC3\xBC"
             "fstrecke \xC3\x98 5",
             thinTopLayer, {"9000 5.35 0 0"},
             {"1 0 0 0", "1 3 4 .4", "2 5 0 .39", "2 0 0 0", "3 10 0 30"}) +
         problemRecord("Refused, as it should be", thinTopLayer, {"9000 0 0 0"}, {"1 0 0 0"}) +
         problemRecord(
             "Stra\xDF"
             "e \xE9t\xE9",
             {"500000 .35 4 5", "50000 .40 12 1", "20000 .45 10 1", "15000 .45 20 1", "10000 .45"},
             {"9000 5.35 0 0"}, {"1 0 0 2", "2 7 3 10"}) +
         problemRecord(
             "FULL SLIP, TWO LOADS",
             {"500000 .35 4 0", "50000 .40 12 0", "20000 .45 10 1", "15000 .45 20 1", "10000 .45"},
             {"9000 5.35 0 0", "9000 5.35 14 0"}, {"1 7 0 0", "2 7 0 4", "5 0 0 60"});
}

TEST(ResultsFiles, AgreeWithTheReportAsPythonReadsThem) {
  ASSERT_TRUE(fs::exists(python)) << "the tests read the files back with " << python;
  const ScratchDirectory directory;
  writeText(directory / "mixed.dat", mixedDataFile());

  const ChildResult plain = runKorvan(directory, {"mixed.dat", "plain.rpt"});
  const ChildResult withFiles =
      runKorvan(directory, {"--csv", "mixed.csv", "mixed.dat", "--json=mixed.json", "mixed.rpt"});
  ASSERT_FALSE(withFiles.hung);
  // Problem 7 cannot be analysed: status 1, as without the files.
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(withFiles.status, 1);
  EXPECT_EQ(withFiles.errors, plain.errors);
  EXPECT_NE(withFiles.errors.find("WARNING: PROBLEM 6, LOADED AREA 1: RADIUS 5.350 IN."),
            std::string::npos);
  EXPECT_EQ(withoutDates(withFiles.screen), withoutDates(plain.screen));
  EXPECT_EQ(withoutDates(readText(directory / "mixed.rpt")),
            withoutDates(readText(directory / "plain.rpt")));

  ChildRun check;
  check.program = python;
  check.arguments = {(sourceDir / "tests" / "robustness" / "check_results.py").string(),
                     "mixed.dat", "mixed.rpt", "mixed.csv", "mixed.json"};
  check.directory = directory.path();
  const ChildResult checked = runChild(check);
  EXPECT_EQ(checked.status, 0) << checked.errors;
  // 18 printed values a position in the CSV and again in the JSON, and the
  // echo of structure and loads: far more than 400 in all.
  EXPECT_GT(std::stol(checked.screen), 400) << checked.screen;
}

TEST(ResultsFiles, JsonOfARunEndingOnAReadFailureIsClosedAndSaysSo) {
  const ScratchDirectory directory;
  const std::string example = readText(sourceDir / "examples" / "two_layer_check.dat");
  writeText(directory / "short.dat",
            dataFileHeader(3) + problemRecordsOf(example) + problemRecordsOf(example));
  const ChildResult result =
      runKorvan(directory, {"short.dat", "r.rpt", "--json", "r.json", "--csv", "r.csv"});
  EXPECT_EQ(result.status, 1);
  const nlohmann::json document = nlohmann::json::parse(readText(directory / "r.json"));
  EXPECT_EQ(document["program"], "korvan");
  EXPECT_EQ(document["input_file"], "short.dat");
  EXPECT_EQ(document["problems"].size(), 2u);
  EXPECT_EQ(document["end"]["status"], "read failure");
  EXPECT_EQ(document["end"]["problems_declared"], 3);
  EXPECT_EQ("korvan: " + document["end"]["message"].get<std::string>() + "\n", result.errors);
  // The CSV holds the rows of the two problems read, a header and 2 x 2,
  // then a row of the problem that could not be read; the report's last
  // line says the same.
  const std::string csv = readText(directory / "r.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 6);
  const std::string text = "RUN ENDED BY A READ FAILURE: PROBLEM 3 WAS NOT ANALYSED";
  EXPECT_TRUE(csv.ends_with("\r\n3,\"\",\"" + text + "\"" + std::string(30, ',') + "\r\n"));
  EXPECT_TRUE(readText(directory / "r.rpt").ends_with("\n " + text + "\n"));
}

// Twenty loads wider than 8 thicknesses of layer 1 repeat twenty warnings
// in each of fifty CSV rows: the CSV file passes a limit of 100 kB in the
// first problem, the report and the JSON file do not.
TEST(ResultsFiles, CsvThatCannotBeWrittenEndsTheRunLikeTheReport) {
  const ScratchDirectory directory;
  std::vector<std::string> loads, positions;
  for (int j = 0; j < 20; ++j) loads.push_back("1000 33 " + std::to_string(j) + " 0");
  for (int i = 0; i < 50; ++i) positions.push_back("1 " + std::to_string(i) + " 0 2");
  const std::string wide = problemRecord(
      std::string(72, 'T'),
      {"500000 .35 4 1", "50000 .40 12 1", "20000 .45 10 1", "15000 .45 20 1", "10000 .45"}, loads,
      positions);
  writeText(directory / "wide.dat", dataFileHeader(2) + wide + wide);
  ChildRun run;
  run.program = KORVAN_BINARY;
  run.arguments = {"wide.dat", "r.rpt", "--csv", "r.csv", "--json", "r.json"};
  run.directory = directory.path();
  run.keepScreen = false;
  run.fileSizeLimit = 100000;
  const ChildResult result = runChild(run);
  EXPECT_EQ(result.status, 1);
  const std::string message = "korvan: cannot write the CSV file \"r.csv\"\n";
  ASSERT_TRUE(result.errors.ends_with(message)) << result.errors;
  // The CSV file is cut back to its header, no part of a row left, and
  // ends with a row that names the failure, as the report does.
  const std::string text =
      "RUN ENDED BY A WRITE FAILURE: THE CSV FILE COULD NOT BE WRITTEN AT PROBLEM 1";
  const std::string csv = readText(directory / "r.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2) << csv.substr(0, 500);
  EXPECT_TRUE(csv.ends_with("\r\n1,\"\",\"" + text + "\"" + std::string(30, ',') + "\r\n"));
  EXPECT_TRUE(readText(directory / "r.rpt").ends_with("\n " + text + "\n"));
  const nlohmann::json document = nlohmann::json::parse(readText(directory / "r.json"));
  EXPECT_EQ(document["problems"].size(), 1u);
  EXPECT_EQ(document["end"]["status"], "write failure");
  EXPECT_EQ(document["end"]["message"], "cannot write the CSV file \"r.csv\"");
  EXPECT_LT(fs::file_size(directory / "r.rpt"), 100000u);
}

}  // namespace
}  // namespace korvan::robustness
