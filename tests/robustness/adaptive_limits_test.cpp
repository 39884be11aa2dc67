// The adaptive integration at the edges of its input, through the real
// program: a position far outside its layer, which the check cannot
// assess, gets a warning in words (never inf, nan or a field of asterisks);
// a layer 1 thinner than anything the first cut of panels can follow ends
// within its bounds, in every mode, with its miss reported.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/robustness/child_process.hpp"
#include "tests/robustness/data_files.hpp"

namespace korvan::robustness {
namespace {

const std::vector<std::string> structure = {"500000 .35 4 1", "50000 .40 12 1", "20000 .45 10 1",
                                            "15000 .45 20 1", "10000 .45"};

// What nothing of the check's may print.
void expectNoBrokenNumber(const std::string& text) {
  for (const std::string piece : {"inf", "INF", "nan", "NAN", "**"}) {
    EXPECT_EQ(text.find(piece), std::string::npos) << piece << " in\n" << text;
  }
}

// The texts of the report's warnings, after their mark " *** WARNING: ".
std::string warningTexts(const std::string& report) {
  const std::string mark = " *** WARNING: ";
  std::string lines;
  for (std::size_t at = report.find(mark); at != std::string::npos; at = report.find(mark, at)) {
    at += mark.size();
    lines += report.substr(at, report.find('\n', at) - at) + "\n";
  }
  return lines;
}

TEST(CheckOfAFarPosition, SaysInWordsThatItCouldNotAssessIt) {
  const ScratchDirectory directory;
  writeText(directory / "far.dat",
            dataFileHeader(1) + problemRecord("FAR OUTSIDE ITS LAYER", structure, {"9000 5.35 0 0"},
                                              {"1 0 0 0", "3 0 0 2147483648"}));
  const ChildResult run =
      runKorvan(directory, {"far.dat", "far.rpt", "--csv", "far.csv", "--json", "far.json"});
  ASSERT_FALSE(run.hung);
  EXPECT_EQ(run.status, 0);
  const std::string notAssessed =
      "POSITION 2: THE CHECK COULD NOT ASSESS THIS POSITION: ITS ADAPTIVE INTEGRATION GAVE NO "
      "FINITE, PRINTABLE VALUE OR ERROR ESTIMATE HERE";
  EXPECT_EQ(run.errors,
            "WARNING: PROBLEM 1, POSITION 2: DEPTH 2147483648.000 IN. LIES OUTSIDE LAYER 3 (16.000 "
            "TO 26.000 IN.)\nWARNING: PROBLEM 1, " +
                notAssessed + "\n");
  const std::string report = readText(directory / "far.rpt");
  EXPECT_NE(report.find(" *** WARNING: " + notAssessed + "\n"), std::string::npos);
  expectNoBrokenNumber(warningTexts(report));
  const std::string csv = readText(directory / "far.csv");
  expectNoBrokenNumber(csv);
  // The position has no measure of the check; the other keeps its own.
  EXPECT_NE(csv.find(notAssessed + "\",\"fixed checked\",1e-04,\r\n"), std::string::npos) << csv;
  const nlohmann::json problem =
      nlohmann::json::parse(readText(directory / "far.json"))["problems"][0];
  EXPECT_TRUE(problem["positions"][1]["estimated_relative_error"].is_null());
  EXPECT_TRUE(problem["positions"][0]["estimated_relative_error"].is_number());
  EXPECT_EQ(problem["integration"]["check"]["findings"], 0);
}

// Layer 1 of 1e-10 in: in its units the load is 5e10 wide, and the first
// cut of panels would need some 1e11 of them. The fixed stepping refuses
// it; the adaptive integration ends at its bound on the panels.
TEST(DegenerateTopLayer, TheAdaptiveIntegrationEndsAtItsBoundAndSaysSo) {
  for (const std::string thickness : {"1e-10", "1e-30", "1e-200"}) {
    const ScratchDirectory directory;
    std::vector<std::string> layers = structure;
    layers[0] = "500000 .35 " + thickness + " 1";
    writeText(directory / "thin.dat",
              dataFileHeader(1) +
                  problemRecord("THIN TOP", layers, {"9000 5.35 0 0"}, {"1 0 0 0", "2 0 0 4"}));
    for (const std::string tolerance : {"1e-2", "1e-6", "1e-12"}) {
      const std::string report = "thin" + tolerance + ".rpt";
      const auto start = std::chrono::steady_clock::now();
      const ChildResult run = runKorvan(directory, {"--accurate=" + tolerance, "thin.dat", report});
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      ASSERT_FALSE(run.hung) << thickness << " at " << tolerance;
      EXPECT_LT(seconds, 5.0) << thickness << " at " << tolerance;
      // The best values with the miss, or (where even they overflow) the
      // refusal of values that are not finite.
      if (run.status == 0) {
        EXPECT_TRUE(
            run.errors.starts_with("WARNING: PROBLEM 1: THE ADAPTIVE INTEGRATION DID NOT "
                                   "REACH ITS TOLERANCE OF "))
            << run.errors;
      } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(readText(directory / report)
                      .find("CANNOT BE ANALYSED: THE COMPUTED RESPONSES ARE NOT FINITE NUMBERS"),
                  std::string::npos);
      }
      EXPECT_TRUE(thickness == "1e-200" || run.status == 0) << thickness << " at " << tolerance;
      expectNoBrokenNumber(run.errors);
    }
    const ChildResult fixed = runKorvan(directory, {"thin.dat", "fixed.rpt"});
    EXPECT_EQ(fixed.status, 1);
  }
}

}  // namespace
}  // namespace korvan::robustness
