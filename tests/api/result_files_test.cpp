// writeResultFiles(): korvan's files of a list of problems, created new.

#include <gtest/gtest.h>

#include "api_fixtures.hpp"

namespace korvan::testing {
namespace {

// A fixed time makes documents from separate calls comparable, since the report prints when it was
// executed.
const ResultsOptions fixedTime{.executed = ReportTime{2026, 11, 1, 9, 5}, .inputName = ""};

TEST(ResultFiles, HoldTheDocumentsOfFormatResults) {
  std::vector<PavementProblem> problems = {dualWheelProblem(3.0), dualWheelProblem(5.0)};
  problems[1].layers[0].thickness = -1.0;  // refused: one line in the report, one CSV row
  const TemporaryFolder folder;
  const ResultFiles files{folder / "r.rpt", folder / "r.csv", folder / "r.json"};
  const Result<int> written = writeResultFiles(problems, files, fixedTime);
  ASSERT_TRUE(written.ok()) << written.error().message;
  // The value returned counts the problems that were not analysed: one of the two here. A refused
  // problem does not make the writing fail.
  EXPECT_EQ(*written, 1);

  ResultsOptions named = fixedTime;
  const ResultsDocuments documents = formatResults(problems, named);
  EXPECT_EQ(contentsOf(files.report), documents.report);
  EXPECT_EQ(contentsOf(files.csv), documents.csv);
  // The JSON file names its report.
  std::string json = documents.json;
  // 17 is the length of the text searched for, including the two quotes of the empty name, so the
  // whole entry is replaced by one that holds the report's path.
  json.replace(json.find("\"report_file\": \"\""), 17, "\"report_file\": \"" + files.report + "\"");
  EXPECT_EQ(contentsOf(files.json), json);
  EXPECT_NE(
      documents.report.find(" PROBLEM 2 CANNOT BE ANALYSED: THE THICKNESS OF LAYER 1 IS 0 OR LESS"),
      std::string::npos);
  // Single digits are padded with a space: day 1, hour 9 and minute 5 each take two places.
  EXPECT_NE(documents.report.find("EXECUTED: 11- 1-2026 @  9: 5"), std::string::npos);
}

// Only the JSON name is taken beforehand. The other two files could be created, so their absence
// afterwards shows that the call leaves no partial set behind, and the old content must survive.
TEST(ResultFiles, AreNeverOverwrittenAndNoneIsLeftWhenOneCannotBeCreated) {
  const TemporaryFolder folder;
  { std::ofstream(folder / "r.json") << "kept"; }
  const ResultFiles files{folder / "r.rpt", folder / "r.csv", folder / "r.json"};
  const Result<int> written = writeResultFiles({dualWheelProblem()}, files, fixedTime);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().kind, ErrorKind::cannotWriteFile);
  EXPECT_EQ(written.error().message,
            "cannot create the JSON file \"" + files.json + "\": File exists");
  EXPECT_FALSE(std::filesystem::exists(files.report));
  EXPECT_FALSE(std::filesystem::exists(files.csv));
  EXPECT_EQ(contentsOf(files.json), "kept");
}

TEST(ResultFiles, OnlyTheNamedFilesAreWritten) {
  const TemporaryFolder folder;
  // An empty name means that the file is not wanted. No time is given, so only the CSV is
  // compared.
  const Result<int> written = writeResultFiles(
      {dualWheelProblem()}, {.report = "", .csv = folder / "only.csv", .json = ""});
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(*written, 0);
  EXPECT_EQ(contentsOf(folder / "only.csv"), formatResults({dualWheelProblem()}).csv);
}

}  // namespace
}  // namespace korvan::testing
