// korvan-backcalc's run with a fit that the test gives: the same files for
// any --jobs, a bad row named while the others are fitted, files never
// overwritten, progress for long files, the command line's refusals.

#include "backcalc_program/run_backcalc.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/backcalc_program/scratch_folder.hpp"

namespace korvan::backcalc {
namespace {

namespace fs = std::filesystem;

// The expected texts below rest on this file's moduli of 3000, 250 and 60 MPa: at 45 kN the
// made-up fit turns the first two into 2700 and 225, and 60 stays when layer 3 is fixed.
const std::string structureFile = std::string(KORVAN_TEST_DATA_DIR) + "/three_layers_si.json";

// A fit made up from the drop alone, each taking a time of its own so that
// the workers finish out of order.
Result<Backcalculation> madeUpFit(const LayeredProblem& structure, const std::vector<Drop>& drops,
                                  const BackcalcOptions& options) {
  const Drop& drop = drops.front();
  // The station's name is the switch for a failed fit. Of the error's path the outputs keep just
  // the field, "(offsets)", without "drops[0].".
  if (drop.station == "refused") {
    return Error{ErrorKind::invalidProblem, "THE DROP CANNOT BE FITTED", "drops[0].offsets", 0};
  }
  // The pause is under 3 ms and follows from the first deflection alone: 300 x 7919 leaves 2700 us
  // after division by 3000, and 301.37 leaves 1549, so with several workers the second drop can
  // finish before the first.
  std::this_thread::sleep_for(std::chrono::microseconds(
      static_cast<int>(std::fmod(drop.deflections.front() * 7919.0, 3000.0))));
  Backcalculation fit;
  for (std::size_t layer = 0; layer < structure.layers.size(); ++layer) {
    const bool fixed = !options.layers.empty() && options.layers[layer].role == ModulusRole::fixed;
    // Scaling by load / 50 gives drops of different loads different moduli, so a result written
    // under the wrong station shows. A fixed layer keeps the structure's value, as in a real fit.
    const double modulus = structure.layers[layer].modulus * (fixed ? 1.0 : drop.load / 50.0);
    fit.moduli.push_back(modulus);
    // NaN marks an interval that does not exist; it comes out as null in the JSON and as two empty
    // cells in the CSV.
    fit.intervals.push_back(fixed ? std::array<double, 2>{NAN, NAN}
                                  : std::array<double, 2>{modulus / 1.1, modulus * 1.1});
    if (!fixed) fit.freeLayers.push_back(static_cast<int>(layer));
  }
  // A square matrix in one flat list: two free layers need 4 entries.
  fit.correlation.assign(fit.freeLayers.size() * fit.freeLayers.size(), 0.5);
  fit.fitted = {drop.deflections};
  fit.residuals = {std::vector<double>(drop.deflections.size(), 0.25)};
  fit.rmsPercent = drop.deflections.front() / 100.0;
  // A third has no finite decimal form, so the CSV shows whether enough digits are written.
  fit.residualVariance = 1.0 / 3.0;
  // drops() gives loads from 45 to 64, so stations with i % 20 of 15 or more do not converge and
  // carry a warning. They still count as analysed: the progress test has such drops and expects
  // status 0.
  fit.converged = drop.load < 60.0;
  fit.iterations = 7;
  fit.forwardAnalyses = 9;
  if (!fit.converged) fit.warnings = {"the fit did not converge in 100 iterations"};
  return fit;
}

class BackcalcRun : public ScratchFolder {
 protected:
  struct Run {
    int status;
    std::string screen;
    std::string errors;
  };

  Run run(std::vector<std::string> arguments) const {
    std::ostringstream screen, errors;
    NoInterrupts interrupts;
    // Runs inside the test process with string streams for the screen and the errors, so a test
    // can compare whole texts without starting the program.
    const int status = runBackcalc(arguments, screen, errors, madeUpFit, interrupts);
    return {status, screen.str(), errors.str()};
  }

  // n drops of 7 sensors, each its own.
  std::string drops(int n, const std::string& extraRows = "") const {
    std::string text = "units,SI\nstation,load,radius,0,200,300,450,600,900,1200\n";
    for (int i = 0; i < n; ++i) {
      // The first deflection alone differs from drop to drop, and with it the pause and the rms of
      // the made-up fit.
      const double centre = 300.0 + i * 1.37;
      text += "st " + std::to_string(i) + "," + std::to_string(45 + i % 20) + ",150," +
              std::to_string(centre) + ",250,200,150,110,70,45\n";
    }
    return text + extraRows;
  }
};

TEST_F(BackcalcRun, TheSameFilesForAnyNumberOfJobs) {
  write("drops.csv", drops(40, "refused,50,150,1,1,1,1,1,1,1\n"));
  std::string table, csv, json;
  // The run with one job must come first, as its three files are the reference for the others.
  for (const int jobs : {1, 3, 8}) {
    const std::string tag = std::to_string(jobs);
    const Run result =
        run({"--jobs", tag, structureFile, path("drops.csv"), "--output", path("t" + tag), "--csv",
             path("c" + tag), "--json", path("j" + tag), "--fixed", "3"});
    // One refused drop among 41 is enough for status 1, though the other 40 are fitted and every
    // file is written.
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_EQ(result.screen, "");
    if (jobs == 1) {
      table = read(path("t1"));
      csv = read(path("c1"));
      json = read(path("j1"));
      continue;
    }
    EXPECT_EQ(read(path("t" + tag)), table) << jobs;
    EXPECT_EQ(read(path("c" + tag)), csv) << jobs;
    EXPECT_EQ(read(path("j" + tag)), json) << jobs;
  }
  // The JSON document reads back, drops in the file's order, the refused
  // one with its reason; the CSV has one row per drop and a header.
  const nlohmann::json document = nlohmann::json::parse(json);
  ASSERT_EQ(document["drops"].size(), 41u);
  EXPECT_EQ(document["units"], "SI");
  EXPECT_EQ(document["layers"][2]["role"], "fixed");
  EXPECT_EQ(document["drops"][0]["station"], "st 0");
  EXPECT_EQ(document["drops"][0]["line"], 3);
  EXPECT_EQ(document["drops"][0]["intervals"][2], nullptr);
  EXPECT_EQ(document["drops"][0]["free_layers"], nlohmann::json::array({1, 2}));
  EXPECT_EQ(document["drops"][40]["status"], "not analysed");
  EXPECT_EQ(document["drops"][40]["reason"], "THE DROP CANNOT BE FITTED (offsets)");
  EXPECT_EQ(document["end"]["not_analysed"], 1);
  EXPECT_EQ(document["end"]["status"], "complete");
  // The header, 40 fitted drops and the refused one.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 42);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "line,station,E1_MPa,E1_low_MPa,E1_high_MPa,E2_MPa,E2_low_MPa,E2_high_MPa,E3_MPa,"
            "E3_low_MPa,E3_high_MPa,rms_percent,residual_variance,converged,iterations,"
            "forward_analyses,undetermined,at_bound,profiled,warnings,status");
  // The values as they read back exactly, the fixed layer's interval empty.
  EXPECT_NE(csv.find("\n3,st 0,2700,2454.5454545454545,2970.0000000000005,225,"), std::string::npos)
      << csv.substr(0, 600);
  // Layer 3 is fixed at 60 with its two interval cells empty; then come the rms, 300 / 100 = 3,
  // the variance, yes, 7 and 9. The four empty cells before ok are undetermined, at_bound,
  // profiled and warnings.
  EXPECT_NE(csv.find(",60,,,3,0.3333333333333333,yes,7,9,,,,,ok\n"), std::string::npos);
  EXPECT_NE(table.find("line 43, station \"refused\": not analysed: THE DROP CANNOT BE FITTED"),
            std::string::npos);
  EXPECT_NE(table.find("40 of 41 drops analysed, 1 not\n"), std::string::npos);
}

TEST_F(BackcalcRun, ABadRowIsNamedAndTheOthersAreFitted) {
  write("drops.csv", drops(2, "bad,50,150,300,250,abc,150,110,70,45\nshort,50,150,300\n"));
  const Run result = run({structureFile, path("drops.csv")});
  EXPECT_EQ(result.status, 1);
  const std::string file = "drops file \"" + path("drops.csv") + "\"";
  // The whole text is compared, so the messages must keep the file's order, with the count after
  // them and nothing else.
  EXPECT_EQ(result.errors,
            "korvan-backcalc: " + file +
                ", line 5: column 6 (300): \"abc\" is not a number; the drop is not analysed\n"
                "korvan-backcalc: " +
                file +
                ", line 6: column 5 (200): missing: the row has 4 cells, the header 10; the drop "
                "is not analysed\n"
                "korvan-backcalc: 2 of 4 drops not analysed\n");
  EXPECT_NE(result.screen.find("line 3, station \"st 0\": 45 kN on a plate of radius 150 mm, 7 "
                               "sensors\n"
                               "  layer    modulus MPa         95 % interval MPa  role\n"
                               "      1         2700.0          2454.5 to 2970.0  free\n"),
            std::string::npos)
      << result.screen;
  EXPECT_NE(result.screen.find("2 of 4 drops analysed, 2 not\n"), std::string::npos);
}

TEST_F(BackcalcRun, AFileIsNeverOverwrittenAndNothingIsLeftBehind) {
  write("drops.csv", drops(3));
  // The second output is the one that exists, so the test also covers a run refused when another
  // of its files could have been made already.
  write("old.json", "kept");
  const Run result =
      run({structureFile, path("drops.csv"), "--csv", path("new.csv"), "--json", path("old.json")});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.errors.find("cannot create the file \"" + path("old.json") + "\": File exists"),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(read(path("old.json")), "kept");
  // The CSV must be gone too, or the same command would be refused again after the old JSON is
  // moved away.
  EXPECT_FALSE(fs::exists(path("new.csv")));
  EXPECT_EQ(result.screen, "");
}

TEST_F(BackcalcRun, ProgressOnStandardErrorForALongFile) {
  write("drops.csv", drops(200));
  const Run result = run({"--jobs", "4", structureFile, path("drops.csv"), "--csv", path("r.csv")});
  EXPECT_EQ(result.status, 0) << result.errors;
  std::string expected;
  // One line for every 10 of the 200 drops, 20 lines in rising order although four workers finish
  // the drops out of order.
  for (int done = 10; done <= 200; done += 10) {
    expected += "korvan-backcalc: " + std::to_string(done) + " of 200 drops\n";
  }
  EXPECT_EQ(result.errors, expected);
  const Run few = run({structureFile, path("drops.csv").substr(0) + "", "--output", path("t")});
  EXPECT_EQ(few.status, 0);
}

TEST_F(BackcalcRun, WrongCommandLinesAndFilesAreRefusedBeforeAnyFileIsMade) {
  write("drops.csv", drops(2));
  write("unordered.csv", "units,SI\nstation,load,radius,0,300,200\nA,50,150,1,2,3\n");
  write("empty.csv", "units,SI\nstation,load,radius,0,300\n");
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string errors;
  };
  const std::string drops = path("drops.csv");
  // Errors in the command line end with this hint and give status 2; errors in the drops file give
  // status 1 and no hint.
  const std::string help = "; \"korvan-backcalc --help\" lists the options\n";
  // Expected texts are complete, not beginnings. The bounds case rests on layer 3's modulus in the
  // structure file, 60 MPa, which 100 to 200 leaves out.
  const Case cases[] = {
      {{structureFile}, 2, "korvan-backcalc: needs two names, STRUCTURE and DROPS, not 1" + help},
      {{"--jobs", "0", structureFile, drops},
       2,
       "korvan-backcalc: option \"--jobs\" needs a whole number from 1 to 1024, not \"0\"" + help},
      {{"--csv", path("x"), "--json", path("x"), structureFile, drops},
       2,
       "korvan-backcalc: two options name one file \"" + path("x") + "\"" + help},
      {{"--bounds", "3=100:200", structureFile, drops},
       2,
       "korvan-backcalc: option \"--bounds\": \"3=100:200\" needs bounds that hold the layer's "
       "modulus in the structure, its seed 60 MPa (structure \"" +
           structureFile + "\")" + help},
      {{structureFile, path("unordered.csv")},
       1,
       "korvan-backcalc: drops file \"" + path("unordered.csv") +
           "\", line 2, column 6: the offsets do not increase: 200 after 300\n"},
      {{structureFile, path("empty.csv")},
       1,
       "korvan-backcalc: the drops file \"" + path("empty.csv") + "\" holds no drops\n"},
      {{structureFile, path("missing.csv")},
       1,
       "korvan-backcalc: cannot read the drops file \"" + path("missing.csv") + "\"\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    // Every case asks for a table, so that there is a file whose absence can be checked; the
    // option also shows that options may follow the two names.
    arguments.insert(arguments.end(), {"--output", path("table")});
    const Run result = run(arguments);
    EXPECT_EQ(result.status, c.status) << c.errors;
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_FALSE(fs::exists(path("table"))) << c.errors;
  }
}

}  // namespace
}  // namespace korvan::backcalc
