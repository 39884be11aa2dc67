// korvan-backcalc itself, as a child process: noise-free basins that korvan
// computed come back as their moduli, the outputs are the same for any
// --jobs, and each kind of bad input is named by its file, line, column and
// value while the other drops are fitted.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "korvan/backcalc.hpp"
#include "korvan/korvan.hpp"
#include "tests/backcalc_program/scratch_folder.hpp"

namespace korvan::backcalc {
namespace {

namespace fs = std::filesystem;

// Distances from the load's centre in millimetres, shared by the basins, the SI header and the US
// conversion, so that a deflection's place in a basin is its column's place in the file. Station,
// load and radius take columns 1 to 3, so 200 is column 5 and 1800 column 12, as the expected
// messages below spell out. The offsets must stay whole numbers, because header() casts them to
// int, and increasing, because the program refuses any others.
const std::vector<double> sensorOffsets{0, 200, 300, 450, 600, 900, 1200, 1500, 1800};

// The last layer has thickness 0 and documentOf() leaves its thickness out of the file; the layers
// above it need a real one.
struct Structure {
  const char* name;
  std::vector<Layer> layers;  // the true moduli
};

// Tests pick entries by position, [0] for three layers and [1] for four, so a new structure
// belongs at the end.
const std::vector<Structure>& structures() {
  static const std::vector<Structure> all{
      {"three layers", {{4200, .35, 180}, {320, .35, 250}, {75, .45, 0}}},
      {"four layers", {{5000, .35, 120}, {400, .35, 200}, {150, .4, 300}, {60, .45, 0}}},
  };
  return all;
}

// The factor touches the moduli alone: the fit starts from wrong moduli but has the true
// thicknesses and Poisson's ratios. Loads and positions stay empty, since the drops file brings
// the load and the sensors.
std::string documentOf(const std::vector<Layer>& layers, double seedFactor) {
  std::string text =
      "{\"format\": \"korvan problem document\", \"version\": 1, \"units\": \"SI\", "
      "\"problems\": [{\"title\": \"SEEDS\", \"layers\": [";
  for (std::size_t k = 0; k < layers.size(); ++k) {
    char layer[200];
    // Opens the thickness key under the same condition as the statement below that appends its
    // value; changing one without the other breaks the JSON. With 17 significant digits the
    // modulus and the ratio read back as the same doubles, which the exact comparisons with the
    // library need.
    std::snprintf(layer, sizeof layer, "%s{\"modulus\": %.17g, \"poisson_ratio\": %.17g%s",
                  k == 0 ? "" : ", ", layers[k].modulus * seedFactor, layers[k].poissonRatio,
                  k + 1 < layers.size() ? ", \"thickness\": " : "");
    text += layer;
    if (k + 1 < layers.size()) text += std::to_string(layers[k].thickness);
    text += "}";
  }
  return text + "], \"loads\": [], \"positions\": []}]}\n";
}

// The deflections (um, downwards) that korvan's accurate mode computes under
// a 50 kN load on a plate of 150 mm at the sensors.
std::vector<double> basinOf(const std::vector<Layer>& layers, double load) {
  LayeredProblem problem;
  problem.units = Units::si;
  problem.layers = layers;
  // The plate stands at the origin, so a sensor's x coordinate is its offset.
  problem.loadedAreas = {LoadedArea::withLoad(load, 150, 0, 0)};
  for (const double offset : sensorOffsets) problem.positions.push_back({offset, 0, 0, 1});
  const Result<Results> results = analyse(problem, {AnalysisMode::accurate, 1e-10});
  EXPECT_TRUE(results.ok()) << results.error().message;
  std::vector<double> basin;
  for (const PositionResult& position : results->positions) {
    // The sign turns because the file's deflections are positive downwards. For this SI problem
    // the values are micrometres, whatever the field's name says: the US test divides them by 25.4
    // to get mils.
    basin.push_back(-position.displacementMils[2]);
  }
  return basin;
}

// The radius is fixed at the plate of basinOf(), and the load must be the one the basin was
// computed for, or the fit sees a drop that no structure here gives.
std::string row(const std::string& station, double load, const std::vector<double>& basin) {
  std::string text = station + "," + std::to_string(load) + ",150";
  for (const double value : basin) {
    char cell[40];
    // Twelve significant digits keep the rounding to a few parts in 10^12, far below the 1e-3
    // allowed to the fitted moduli, so the basin still counts as noise-free.
    std::snprintf(cell, sizeof cell, ",%.12g", value);
    text += cell;
  }
  return text + "\n";
}

// Seventeen significant digits, enough for a finite double to read back unchanged, though not the
// fewest: 0.1 comes out as 0.10000000000000001.
std::string shortest(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string header() {
  std::string text = "units,SI\nstation,load,radius";
  for (const double offset : sensorOffsets) {
    text += ',';
    text += std::to_string(static_cast<int>(offset));
  }
  return text + "\n";
}

class Program : public ScratchFolder {
 protected:
  struct Run {
    // Stays negative for a shell that did not exit normally, a value that no exit status can take,
    // so a comparison with 0, 1 or 2 fails.
    int status = -1;
    std::string out, errors;
  };

  // The program with the arguments, its standard output and error in files.
  Run run(const std::vector<std::string>& arguments) const {
    std::string command = KORVAN_BACKCALC_BINARY;
    // Single quotes hold an argument with spaces together, such as the output names made from a
    // case's description; an argument must therefore not contain a single quote itself.
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    // Every run writes the same two files, so their text is read into the Run before the next call
    // replaces it. Standard input is empty so that the program cannot wait on the terminal.
    command += " >'" + path("stdout") + "' 2>'" + path("stderr") + "' </dev/null";
    const int status = std::system(command.c_str());
    Run result;
    // system() gives a wait status, not an exit status: on Linux an exit with 2 arrives as 512 and
    // has to be unpacked.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = read(path("stdout"));
    result.errors = read(path("stderr"));
    return result;
  }
};

TEST_F(Program, NoiseFreeBasinsGiveBackTheirModuliTheSameForAnyJobs) {
  for (const Structure& structure : structures()) {
    // Starting on both sides of the truth shows that the answer comes from the basin and not from
    // the seed: for a true 75 MPa the seeds are 225 and 25.
    for (const double seedFactor : {3.0, 1.0 / 3.0}) {
      SCOPED_TRACE(std::string(structure.name) + ", seeds x " + std::to_string(seedFactor));
      // The output files of the previous pass have the same names, and the program refuses to
      // write to a file that exists.
      fs::remove_all(folder_);
      fs::create_directories(folder_);
      write("structure.json", documentOf(structure.layers, seedFactor));
      std::string drops = header();
      for (const double load : {40.0, 50.0, 60.0}) {
        drops += row("at " + std::to_string(static_cast<int>(load)), load,
                     basinOf(structure.layers, load));
      }
      write("drops.csv", drops);
      // One job goes first because its table is the reference for the run with three.
      for (const char* jobs : {"1", "3"}) {
        const std::string tag(jobs);
        const Run result =
            run({"--jobs", jobs, "--json", path("r" + tag + ".json"), "--csv",
                 path("r" + tag + ".csv"), path("structure.json"), path("drops.csv")});
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
        // The Run lasts for one pass of the loop, so the first table waits in a file.
        if (tag == "1") write("table1", result.out);
        if (tag == "3") {
          EXPECT_EQ(result.out, read(path("table1")));
        }
      }
      EXPECT_EQ(read(path("r1.json")), read(path("r3.json")));
      EXPECT_EQ(read(path("r1.csv")), read(path("r3.csv")));
      const nlohmann::json document = nlohmann::json::parse(read(path("r1.json")));
      ASSERT_EQ(document["drops"].size(), 3u);
      for (const nlohmann::json& drop : document["drops"]) {
        EXPECT_EQ(drop["status"], "analysed");
        EXPECT_TRUE(drop["converged"].get<bool>());
        for (std::size_t k = 0; k < structure.layers.size(); ++k) {
          const double modulus = drop["moduli"][k].get<double>();
          // Dividing by the truth makes the tolerance relative, the same 0.1 % for stiff and soft
          // layers: 4200 may come back as 4195.8 to 4204.2, and 75 as 74.925 to 75.075.
          EXPECT_NEAR(modulus / structure.layers[k].modulus, 1.0, 1e-3)
              << drop["station"] << " layer " << k + 1;
        }
      }
    }
  }
}

TEST_F(Program, FixedTiedAndBoundedLayersAreHonoured) {
  const Structure& four = structures()[1];
  std::vector<Layer> seeds = four.layers;
  // Layer 1 starts at 10000, inside both pairs of bounds used below, as a seed must be; its truth,
  // 5000, lies inside the first pair and outside the second.
  seeds[0].modulus *= 2;
  seeds[3].modulus = four.layers[3].modulus;  // fixed at the truth
  write("structure.json", documentOf(seeds, 1.0));
  write("drops.csv", header() + row("a", 50, basinOf(four.layers, 50)));
  // Layer numbers on the command line count from 1, so 4 is seeds[3]. A fixed layer keeps the
  // structure file's modulus, which is why that seed has to be the truth if the other layers are
  // to come back.
  const Run result = run({"--fixed", "4", "--bounds", "1=1000:20000", "--json", path("r.json"),
                          path("structure.json"), path("drops.csv")});
  ASSERT_EQ(result.status, 0) << result.errors;
  const nlohmann::json drop = nlohmann::json::parse(read(path("r.json")))["drops"][0];
  // (Through the analysis's US units and back.)
  EXPECT_DOUBLE_EQ(drop["moduli"][3].get<double>(), four.layers[3].modulus);
  // The document's arrays are indexed from 0, but the layer numbers written in them count from 1.
  // Fixed layer 4 has no interval, hence null at [3], and is absent from the free layers.
  EXPECT_EQ(drop["intervals"][3], nullptr);
  EXPECT_EQ(drop["free_layers"], nlohmann::json::array({1, 2, 3}));
  EXPECT_NEAR(drop["moduli"][0].get<double>() / four.layers[0].modulus, 1.0, 1e-3);
  // The truth below the lower bound: the modulus ends at the bound, flagged.
  const Run bounded = run({"--fixed", "4", "--bounds", "1=6000:20000", "--json", path("b.json"),
                           path("structure.json"), path("drops.csv")});
  ASSERT_EQ(bounded.status, 0) << bounded.errors;
  const nlohmann::json atBound = nlohmann::json::parse(read(path("b.json")))["drops"][0];
  // The fit presses against 6000 because the best modulus is out of reach; the tolerance leaves
  // 0.006 MPa either way. A modulus at its bound is still a result, so the status above is 0.
  EXPECT_NEAR(atBound["moduli"][0].get<double>() / 6000.0, 1.0, 1e-6);
  EXPECT_EQ(atBound["at_bound"], nlohmann::json::array({1}));
  // A tie: layers 2 and 3 share one modulus.
  const Run tied = run({"--tie", "3=2", "--fixed", "4", "--json", path("t.json"),
                        path("structure.json"), path("drops.csv")});
  ASSERT_EQ(tied.status, 0) << tied.errors;
  const nlohmann::json tiedDrop = nlohmann::json::parse(read(path("t.json")))["drops"][0];
  // The basin came from 400 and 150, so no shared modulus is the truth, and the test asks just
  // that both entries are the same number. Layer 3 follows layer 2 and is not listed as free.
  EXPECT_EQ(tiedDrop["moduli"][1], tiedDrop["moduli"][2]);
  EXPECT_EQ(tiedDrop["free_layers"], nlohmann::json::array({1, 2}));
}

TEST_F(Program, UsDropsOfAnSiStructureGiveTheSameModuliInPsi) {
  const Structure& three = structures()[0];
  write("structure.json", documentOf(three.layers, 2.0));
  const std::vector<double> basin = basinOf(three.layers, 50);
  write("si.csv", header() + row("a", 50, basin));
  // The same drop in lb, in and mils.
  std::string us = "units,US\nstation,load,radius";
  // Writes the comma before the value, so the text before the first call ends in a bare name. Full
  // digits matter: 200 mm is 7.874... in, with no short decimal form.
  const auto cell = [&us](double value) { us.append(1, ',').append(shortest(value)); };
  for (const double offset : sensorOffsets) cell(offset / millimetresPerInch);
  us += "\na";
  // From kN to N to pounds: 50 kN is about 11240 lb.
  cell(50 * 1000 / newtonsPerPound);
  cell(150 / millimetresPerInch);
  // A mil is 25.4 um just as an inch is 25.4 mm, so the same constant turns micrometres into mils.
  for (const double value : basin) cell(value / millimetresPerInch);
  write("us.csv", us + "\n");
  const Run si = run(
      {"--bounds", "3=20:400", "--json", path("si.json"), path("structure.json"), path("si.csv")});
  // Bounds are read in the units of the drops file, not of the structure: 2900 to 58000 psi is
  // about 20 to 400 MPa. Read as MPa they would not hold the seed, 2 x 75 = 150, and the run would
  // be refused.
  const Run inUs = run({"--bounds", "3=2900:58000", "--json", path("us.json"),
                        path("structure.json"), path("us.csv")});
  ASSERT_EQ(si.status, 0) << si.errors;
  ASSERT_EQ(inUs.status, 0) << inUs.errors;
  const nlohmann::json a = nlohmann::json::parse(read(path("si.json")));
  const nlohmann::json b = nlohmann::json::parse(read(path("us.json")));
  EXPECT_EQ(b["units"], "US");
  for (std::size_t k = 0; k < 3; ++k) {
    const double psi = b["drops"][0]["moduli"][k].get<double>();
    EXPECT_NEAR(psi * kilopascalsPerPsi / 1000 / a["drops"][0]["moduli"][k].get<double>(), 1.0,
                1e-6);
  }
}

TEST_F(Program, BadInputIsNamedAndTheOtherDropsAreFitted) {
  const Structure& three = structures()[0];
  write("structure.json", documentOf(three.layers, 2.0));
  const std::string good = row("good", 50, basinOf(three.layers, 50));
  struct Case {
    const char* what;
    std::string drops;  // the file, the good drop on line 3
    std::vector<std::string> options;
    int status;
    std::string message;  // the stderr line, after the file's name
  };
  const std::string head = header();
  // Columns count from 1 and the name in brackets comes from the header: 3x0 is the fifth cell,
  // under 200. Empty cells stand for sensors left out, so the fourth bad row has its 12 cells yet
  // just 2 sensors, at 0 and 1800. The last case has its error in the header, which ends the run
  // rather than costing one drop.
  const std::vector<Case> cases{
      {"a deflection that is not a number",
       head + good + "bad,50,150,400,3x0,300,250,200,150,100,80,60\n",
       {},
       1,
       ", line 4: column 5 (200): \"3x0\" is not a number; the drop is not analysed"},
      {"a plate radius of 0",
       head + good + "bad,50,0,400,350,300,250,200,150,100,80,60\n",
       {},
       1,
       ", line 4: column 3 (radius): \"0\" is not above 0; the drop is not analysed"},
      {"a row with a missing cell",
       head + good + "bad,50,150,400,350,300,250,200,150,100,80\n",
       {},
       1,
       ", line 4: column 12 (1800): missing: the row has 11 cells, the header 12; the drop is "
       "not analysed"},
      {"fewer sensors than free moduli",
       head + good + "bad,50,150,400,,,,,,,,60\n",
       {},
       1,
       ", line 4: DROP 1 HAS 2 SENSORS, FEWER THAN THE 3 FREE MODULI (offsets); the drop is not "
       "analysed"},
      {"offsets not increasing",
       "units,SI\nstation,load,radius,0,300,200\n" + good,
       {},
       1,
       ", line 2, column 6: the offsets do not increase: 200 after 300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("drops.csv", c.drops);
    std::vector<std::string> arguments = c.options;
    // A separate output name for each case, since a file left by the case before would be refused.
    arguments.insert(arguments.end(), {"--csv", path(std::string("r") + c.what),
                                       path("structure.json"), path("drops.csv")});
    const Run result = run(arguments);
    EXPECT_EQ(result.status, c.status);
    const std::string named =
        "korvan-backcalc: drops file \"" + path("drops.csv") + "\"" + c.message;
    // Compares the beginning alone, because the count of drops not analysed follows the message.
    EXPECT_EQ(result.errors.substr(0, named.size()), named) << result.errors;
    // Leaves out the header error, after which no drop is fitted and there are no rows to look at.
    if (c.drops.find(good) != std::string::npos && c.message.find("line 4") != std::string::npos) {
      // The good drop is fitted, the bad one stands as not analysed.
      const std::string csv = read(path(std::string("r") + c.what));
      EXPECT_NE(csv.find("\n3,good,"), std::string::npos);
      // The match runs across the line end: row 3 must end in ok and row 4 must follow it
      // directly, so the rows keep the file's order.
      EXPECT_NE(csv.find(",ok\n4,bad,"), std::string::npos) << csv;
      EXPECT_NE(result.errors.find("korvan-backcalc: 1 of 2 drops not analysed\n"),
                std::string::npos);
    }
  }
  // Roles the structure does not allow: a command-line error, no file made.
  write("drops.csv", head + good);
  // Layer 2's seed is 2 x 320 = 640, outside 700 to 900. In the second list layer 1 follows 2 and
  // 2 follows 1, which leaves neither to lead.
  for (const std::vector<std::string>& options : {std::vector<std::string>{"--bounds", "2=700:900"},
                                                  std::vector<std::string>{"--tie", "1=2,2=1"}}) {
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(),
                     {"--csv", path("roles.csv"), path("structure.json"), path("drops.csv")});
    const Run result = run(arguments);
    EXPECT_EQ(result.status, 2) << options[0];
    EXPECT_NE(result.errors.find("korvan-backcalc: option \"" + options[0] + "\": \"" + options[1] +
                                 "\" needs"),
              std::string::npos)
        << result.errors;
    EXPECT_FALSE(fs::exists(path("roles.csv")));
    // Should the check above fail, the file must not make the next options fail too; removing a
    // file that is not there is no error.
    fs::remove(path("roles.csv"));
  }
}

TEST_F(Program, AnInterruptEndsEveryOutputWholeWithTheDropsNotFitted) {
  const Structure& three = structures()[0];
  write("structure.json", documentOf(three.layers, 2.0));
  std::string drops = header();
  const std::string good = row("d", 50, basinOf(three.layers, 50));
  // The test needs many drops, not different ones, so one basin is repeated. The number has to
  // leave work undone when the signal arrives, which the count of drops not fitted confirms below.
  for (int k = 0; k < 20000; ++k) drops += good;
  write("drops.csv", drops);
  // run() will not do here: system() returns only after the program has ended and gives no process
  // id, while the signal has to arrive in the middle.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen(path("stderr").c_str(), "w", stderr);
    const std::string json = path("r.json"), csv = path("r.csv"),
                      structure = path("structure.json"), file = path("drops.csv");
    execl(KORVAN_BACKCALC_BINARY, KORVAN_BACKCALC_BINARY, "--jobs", "2", "--json", json.c_str(),
          "--csv", csv.c_str(), structure.c_str(), file.c_str(), static_cast<char*>(nullptr));
    // Reached only if the program could not be started. _exit skips the exit handlers and stream
    // buffers that fork copied from the test process, and 127 cannot be mistaken for the 130
    // expected below.
    _exit(127);
  }
  // Once the first drops are written.
  for (int wait = 0; wait < 500 && read(path("r.csv")).find("\n4,d,") == std::string::npos;
       ++wait) {
    usleep(10000);
  }
  kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The program must catch the signal and exit by itself; a process killed by SIGINT fails here.
  // The status 130 is the shell's convention, 128 plus the signal's number 2.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  // Parsing throws on a document that is cut off, so this also shows that the JSON was closed
  // after the interrupt.
  const nlohmann::json document = nlohmann::json::parse(read(path("r.json")));
  ASSERT_EQ(document["drops"].size(), 20000u);
  const int notAnalysed = document["end"]["not_analysed"].get<int>();
  EXPECT_GT(notAnalysed, 0);
  EXPECT_EQ(document["end"]["status"], "interrupted by SIGINT");
  EXPECT_EQ(document["drops"].back()["reason"], "stopped by SIGINT");
  const std::string csv = read(path("r.csv"));
  // The header and one row for every drop, fitted or not.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 20001);
  // One line for the drops not fitted, none for each.
  // The progress up to the interrupt, then one line for the drops not fitted.
  const std::string errors = read(path("stderr"));
  const std::string last = "korvan-backcalc: stopped by SIGINT: " + std::to_string(notAnalysed) +
                           " of 20000 drops not fitted\n";
  // A shorter text would make the unsigned subtraction below wrap, and substr() would throw
  // instead of reporting a failed check.
  ASSERT_GE(errors.size(), last.size());
  EXPECT_EQ(errors.substr(errors.size() - last.size()), last);
  EXPECT_EQ(errors.find("not analysed"), std::string::npos) << errors;
}

// A drop of the example whose asphalt and base the basin does not
// determine: with --profile-intervals their intervals are the profile's,
// the same numbers as the library's, and every output names them; without
// it each such warning asks for them.
TEST_F(Program, ProfileIntervalsAreTheLibrarysAndNamedInEveryOutput) {
  const std::vector<Layer> seeds{{3000, .35, 180}, {300, .35, 250}, {100, .45, 0}};
  const std::vector<double> basin{384.4, 340.6, 308.3, 279.7, 235.5, 177.5, 140.5, 116.6, 92.5};
  // The structure and drop of the two files written below, built by hand for the library. A change
  // must be made on both sides, as the results are compared as equal doubles without a tolerance.
  LayeredProblem structure;
  structure.units = Units::si;
  structure.layers = seeds;
  Drop drop;
  drop.load = 50.8;
  drop.radius = 150;
  drop.offsets = sensorOffsets;
  drop.deflections = basin;
  const std::string ask = "; ASK FOR PROFILE INTERVALS FOR AN INTERVAL THAT HOLDS";
  const struct {
    bool profile;
    std::string csvProfiled;  // the CSV's cell
  } cases[]{{false, ""}, {true, "1;2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile ? "--profile-intervals" : "linearised");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    write("structure.json", documentOf(seeds, 1.0));
    write("drops.csv", header() + row("1150", 50.8, basin));
    std::vector<std::string> arguments{"--json", path("r.json"), "--csv", path("r.csv")};
    if (c.profile) arguments.push_back("--profile-intervals");
    arguments.insert(arguments.end(), {path("structure.json"), path("drops.csv")});
    const Run result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.errors;
    BackcalcOptions options;
    options.profileIntervals = c.profile;
    const Result<Backcalculation> library = backcalculate(structure, {drop}, options);
    ASSERT_TRUE(library.ok());
    // The library counts layers from 0 and the files from 1: {0, 1} here is 1;2 in the CSV and [1,
    // 2] in the JSON.
    ASSERT_EQ(library->undetermined, (std::vector<int>{0, 1}));

    const nlohmann::json document = nlohmann::json::parse(read(path("r.json")));
    EXPECT_EQ(document["profile_intervals"], c.profile);
    const nlohmann::json& written = document["drops"][0];
    for (std::size_t k = 0; k < seeds.size(); ++k) {
      // Equality holds only if the document carries enough digits for a double to read back
      // exactly. No layer is fixed, so no interval is null.
      EXPECT_EQ(written["moduli"][k].get<double>(), library->moduli[k]);
      EXPECT_EQ(written["intervals"][k][0].get<double>(), library->intervals[k][0]);
      EXPECT_EQ(written["intervals"][k][1].get<double>(), library->intervals[k][1]);
    }
    EXPECT_EQ(written["profiled"],
              c.profile ? nlohmann::json::array({1, 2}) : nlohmann::json::array());
    EXPECT_EQ(written["warnings"].get<std::vector<std::string>>(), library->warnings);
    for (const std::string& warning : library->warnings) {
      const bool asks = warning.ends_with(ask);
      // Each warning must bear one of two marks: the request at its end when the intervals are
      // linearised, or the words PROFILE INTERVAL when they are profiled.
      EXPECT_EQ(asks, !c.profile) << warning;
      EXPECT_EQ(warning.find("PROFILE INTERVAL ") != std::string::npos, c.profile) << warning;
    }

    // The CSV's column by its header, and the table's role cells.
    const std::string csv = read(path("r.csv"));
    const std::string head = csv.substr(0, csv.find('\n'));
    EXPECT_NE(head.find(",undetermined,at_bound,profiled,warnings,status"), std::string::npos);
    const std::string line = csv.substr(head.size() + 1);
    // Three neighbouring cells: undetermined is 1;2, at_bound is empty, then comes profiled.
    // Linearised that reads ",1;2,,,", and with profiles ",1;2,,1;2,".
    EXPECT_NE(line.find(",1;2,," + c.csvProfiled + ","), std::string::npos) << line;
    // No --output is given, so the table comes on standard output.
    const bool marked = result.out.find("  free, profile interval\n") != std::string::npos;
    EXPECT_EQ(marked, c.profile) << result.out;
    EXPECT_EQ(result.out.find("intervals  by profile likelihood") != std::string::npos, c.profile);
  }
  // The profile's intervals are not the linearised ones.
  BackcalcOptions profiling;
  profiling.profileIntervals = true;
  const Result<Backcalculation> linear = backcalculate(structure, {drop});
  const Result<Backcalculation> profiled = backcalculate(structure, {drop}, profiling);
  ASSERT_TRUE(linear.ok() && profiled.ok());
  // Layer 1 is undetermined and gets a profile interval; layer 3 is determined by the basin, so
  // its interval must stay the linearised one exactly.
  EXPECT_NE(linear->intervals[0], profiled->intervals[0]);
  EXPECT_EQ(linear->intervals[2], profiled->intervals[2]);
}

TEST_F(Program, HelpAndVersion) {
  const Run help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  // The usage line is 50 characters and the two line ends make 52, so a change to its wording
  // changes this length too.
  EXPECT_EQ(help.out.substr(0, 52), "Usage: korvan-backcalc [OPTION]... STRUCTURE DROPS\n\n");
  EXPECT_NE(help.out.find("\n  --profile-intervals "), std::string::npos) << help.out;
  const Run version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "korvan-backcalc " + korvan::version() + "\n");
}

}  // namespace
}  // namespace korvan::backcalc
