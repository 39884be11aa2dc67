// korvan on problem documents: any structure in its units, the same values
// as the library's, SI and US customary alike, a five-layer structure with
// the very files of its data file, --units for the CSV and JSON, and a
// document that cannot be read refused before anything is analysed.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api_fixtures.hpp"
#include "korvan_files.hpp"

namespace korvan {
namespace {

using testing::contentsOf;
using testing::csvValues;
using testing::runKorvan;
using testing::sourcePath;
using testing::TemporaryFolder;
using testing::withoutFileNames;
using testing::withoutTimes;

// Runs the korvan program and the library on the same problems and compares what they give.
// Documents come from the example files, from problems that the tests write out with written(), or
// from text in the test itself. Tests that look at results go through runKorvan and take the
// report, CSV and JSON texts; tests that look at refusals, warnings or exit status go through
// korvan(), which keeps the status and standard error. The CSV is cut into rows by lines(), with
// the header as row 0, so position i of a single problem is row i + 1. Runs write into temporary
// folders, and a folder that is used twice is emptied in between.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> found;
  std::size_t at = 0;
  // The loop ends once the last line break is passed, so a final line break adds no empty line:
  // "a\n\nb\n" gives "a", "" and "b", and an empty text gives no lines at all. The tests count
  // rows on this basis.
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    found.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    // A last line without a line break is kept. The loop must stop here, since npos + 1 wraps
    // round to 0 and the text would be read from its start again without end.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return found;
}

// Writes the problems as a document into the folder and returns its path for runKorvan. The check
// is an EXPECT because ASSERT can only be used in a function that returns void; after a failed
// write the path is returned all the same.
std::string written(const TemporaryFolder& folder, const std::string& name,
                    const std::vector<LayeredProblem>& problems) {
  const std::string path = folder / name;
  EXPECT_TRUE(writeProblemDocument(path, problems));
  return path;
}

TEST(DocumentRun, TheSiExampleIsReportedInItsUnitsWithTheLibrarysValues) {
  TemporaryFolder folder;
  const std::string example = sourcePath("examples/three_layer_si.json");
  // Only the units are asked for, no mode, so the accurate mode seen below in the report and the
  // CSV is korvan's own choice for this structure.
  const testing::KorvanFiles files = runKorvan(example, folder, {"--units", "si"});
  // The texts are searched for with their exact spacing, so a shifted column fails here as well as
  // a changed unit or value.
  for (const char* expected :
       {"         MPA        RATIO        MM        SPRING MPA/MM",
        "                                              FULL SLIP",
        " NOTE: THE FIXED STEPPING CANNOT ANALYSE THIS STRUCTURE: THE VALUES ARE THE ADAPTIVE "
        "INTEGRATION'S (MODE ACCURATE)",
        " ADAPTIVE INTEGRATION, TOLERANCE : 1E-06", " NORMAL STRESS, MPA       1.4988",
        "       NO.      MM         KN           X         Y"}) {
    EXPECT_NE(files.report.find(expected), std::string::npos) << expected << "\n" << files.report;
  }
  const std::vector<std::string> rows = lines(files.csv);
  // An ASSERT, because rows up to rows[5] are indexed below.
  ASSERT_EQ(rows.size(), 6u);  // the header and five positions
  EXPECT_NE(rows[0].find(",x_mm,y_mm,z_mm,sigma_x_MPa,"), std::string::npos);
  EXPECT_NE(rows[0].find(",u_x_um,u_y_um,u_z_um,"), std::string::npos);
  EXPECT_NE(rows[1].find("\"accurate\",1e-06"), std::string::npos) << rows[1];

  const LayeredProblem problem = readProblemDocument(example).value().front();
  const Result<Results> results = analyse(problem);  // korvan's default mode
  // Stops the test before results is dereferenced, which needs a successful analysis.
  ASSERT_TRUE(results) << results.error().message;
  EXPECT_EQ(results->mode, AnalysisMode::accurate);
  ASSERT_EQ(results->notes.size(), 1u);
  ASSERT_EQ(results->positions.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const auto values = valuesOf(results->positions[i]);
    // The numbers are compared exactly, not within a tolerance: the CSV has to hold enough digits
    // for each double to be read back unchanged. The header is row 0, hence i + 1.
    EXPECT_EQ(csvValues(rows[i + 1]), std::vector<double>(values.begin(), values.end()))
        << "position " << i + 1;
  }
  const nlohmann::json json = nlohmann::json::parse(files.json);
  EXPECT_EQ(json["units"], "SI");
  EXPECT_EQ(json["problems"][0]["structure"]["interfaces"][0]["condition"], "full slip");
  // Layer 3 is the lowest and has no thickness; the JSON keeps the key and gives it a null, rather
  // than leaving the key out.
  EXPECT_EQ(json["problems"][0]["structure"]["layers"][2]["thickness_mm"], nullptr);
  EXPECT_EQ(json["problems"][0]["positions"][1]["sigma_x_MPa"],
            results->positions[1].normalStress[0]);
  EXPECT_EQ(json["problems"][0]["notes"].size(), 1u);
}

TEST(DocumentRun, FormatResultsGivesKorvansFilesOfADocument) {
  TemporaryFolder folder;
  const std::string example = sourcePath("examples/three_layer_si.json");
  std::vector<LayeredProblem> problems = readProblemDocument(example).value();
  LayeredProblem five = layeredProblemOf(testing::dualWheelProblem());
  // Names the units without converting any number, unlike inUnits. The document then mixes an SI
  // problem with a US customary one, so that the choice of data units has to work on both.
  five.units = Units::us;
  problems.push_back(five);
  const std::string document = written(folder, "two.json", problems);
  TemporaryFolder run;
  const testing::KorvanFiles files = runKorvan(document, run, {"--units", "si"});
  Result<Analyser> analyser = Analyser::create();
  ASSERT_TRUE(analyser);
  // The input name and data units must match those of the run above, since they go into the
  // documents. Times and file names are taken out of the report and JSON before the comparison;
  // the CSV is compared as it stands.
  const ResultsDocuments documents =
      formatResults(problems, *analyser, {.inputName = document, .dataUnits = Units::si});
  EXPECT_EQ(withoutTimes(documents.report), withoutTimes(files.report));
  EXPECT_EQ(documents.csv, files.csv);
  EXPECT_EQ(withoutFileNames(documents.json), withoutFileNames(files.json));
  EXPECT_EQ(documents.problemsNotAnalysed, 0);
}

TEST(DocumentRun, SiAndUsCustomaryDocumentsGiveTheSameResponses) {
  TemporaryFolder folder;
  const LayeredProblem si =
      readProblemDocument(sourcePath("examples/three_layer_si.json")).value().front();
  // The same structure with its numbers converted to US customary units, so the two runs differ in
  // the units of their input and should agree in their results.
  const std::string us = written(folder, "us.json", {inUnits(si, Units::us)});
  const std::string example = sourcePath("examples/three_layer_si.json");
  TemporaryFolder siFolder, usFolder;
  // Both documents are run with the same data units in each pass. The CSVs then share a header and
  // can be compared column by column, whatever units the documents are in.
  for (const std::string units : {"us", "si"}) {
    const testing::KorvanFiles fromSi = runKorvan(example, siFolder, {"--units", units});
    const testing::KorvanFiles fromUs = runKorvan(us, usFolder, {"--units", units});
    const std::vector<std::string> a = lines(fromSi.csv), b = lines(fromUs.csv);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a[0], b[0]);
    for (std::size_t r = 1; r < a.size(); ++r) {
      const std::vector<double> x = csvValues(a[r]), y = csvValues(b[r]);
      ASSERT_EQ(x.size(), y.size());
      for (std::size_t c = 0; c < x.size(); ++c) {
        // The bound is relative, as converting the input rounds its numbers: a value of 250 may
        // differ by 2.5e-10. The floor of 1e-30 keeps the bound above zero for a value of 0. The
        // message runs units, row and column together, so "us10" is row 1, column 0.
        EXPECT_NEAR(x[c], y[c], 1e-12 * std::max(std::abs(x[c]), 1e-30)) << units << r << c;
      }
    }
    // The report stays in each problem's units.
    EXPECT_NE(fromSi.report.find("DISPLACEMENT, UM"), std::string::npos);
    EXPECT_NE(fromUs.report.find("DISPLACEMENT, MILS"), std::string::npos);
    // The folders serve both passes. They are removed and made again so that files of the "us"
    // pass cannot be taken for those of the "si" pass.
    std::filesystem::remove_all(siFolder / "");
    std::filesystem::create_directory(siFolder / "");
    std::filesystem::remove_all(usFolder / "");
    std::filesystem::create_directory(usFolder / "");
  }
}

TEST(DocumentRun, AFiveLayerDocumentGivesTheFilesOfItsDataFile) {
  // The full-slip configuration reads as full slip at interfaces 1 and 2:
  // its report and JSON show slip values 0, 0 and 1 whatever the data file
  // held there, and every value of the analysis is the same.
  for (const std::string example :
       {"examples/dual_wheel_partial_slip.dat", "examples/two_layer_check.dat",
        "examples/full_slip_buried.dat"}) {
    // The loop runs three files in one test; this adds the file's name to each failure message.
    SCOPED_TRACE(example);
    std::vector<LayeredProblem> problems;
    const Result<std::vector<ProblemRecord>> records = readDataFile(sourcePath(example));
    ASSERT_TRUE(records);
    for (const ProblemRecord& record : *records) {
      problems.push_back(layeredProblemOf(record.problem));
    }
    TemporaryFolder folder, dataFolder, documentFolder;
    const std::string document = written(folder, "problems.json", problems);
    // Both runs keep the default mode and units, which is what lets the two CSVs be compared as
    // text.
    const testing::KorvanFiles fromData = runKorvan(sourcePath(example), dataFolder);
    const testing::KorvanFiles fromDocument = runKorvan(document, documentFolder);
    EXPECT_EQ(fromDocument.csv, fromData.csv);
    nlohmann::json a = withoutFileNames(fromDocument.json);
    nlohmann::json b = withoutFileNames(fromData.json);
    // The case is chosen by file name: "full_slip_buried" matches, while "dual_wheel_partial_slip"
    // does not. A new example with full slip needs "full_slip" in its name to be compared without
    // its slip values.
    if (example.find("full_slip") == std::string::npos) {
      EXPECT_EQ(withoutTimes(fromDocument.report), withoutTimes(fromData.report));
    } else {
      // The list holds pointers so that the structure is erased from a and b themselves; a list of
      // the objects would hold copies and leave both unchanged. The rest of each problem, its
      // results included, is still compared.
      for (nlohmann::json* json : {&a, &b}) {
        for (nlohmann::json& problem : (*json)["problems"]) problem.erase("structure");
      }
    }
    EXPECT_EQ(a, b);
  }
}

TEST(DocumentRun, UnitsOfTheDataFilesCsvAndJson) {
  const std::string example = sourcePath("examples/two_layer_check.dat");
  TemporaryFolder byDefault, us, si;
  const testing::KorvanFiles plain = runKorvan(example, byDefault);
  const testing::KorvanFiles inUs = runKorvan(example, us, {"--units", "us"});
  const testing::KorvanFiles inSi = runKorvan(example, si, {"--units", "si"});
  // Without the option a data file's CSV and JSON are in US customary units, so asking for them by
  // name must change nothing.
  EXPECT_EQ(inUs.csv, plain.csv);
  EXPECT_EQ(withoutFileNames(inUs.json), withoutFileNames(plain.json));
  EXPECT_EQ(withoutTimes(inSi.report), withoutTimes(plain.report));  // in the problem's units
  const std::vector<std::string> a = lines(plain.csv), b = lines(inSi.csv);
  ASSERT_EQ(a.size(), b.size());
  // The columns named below are counted from 1 and the vectors from 0, so column 6 is x[5] and
  // column 15 is x[14].
  const std::vector<double> x = csvValues(a[1]), y = csvValues(b[1]);
  // z, sigma_z, eps_z and u_z of the first position (columns 3, 6, 12, 15).
  EXPECT_NEAR(y[5], x[5] * 6.894757293168361e-3, 1e-15 * std::abs(y[5]));
  // A strain has no dimension and is not converted, so the two numbers must be exactly equal,
  // whereas the stress and the displacement may differ by the rounding of a multiplication.
  EXPECT_EQ(y[11], x[11]);
  // One mil is 25.4 micrometres.
  EXPECT_NEAR(y[14], x[14] * 25.4, 1e-13 * std::abs(y[14]));
  // 9000 pounds-force at 4.4482216152605 N each are about 40.034 kN; the last factor turns newtons
  // into kilonewtons.
  EXPECT_DOUBLE_EQ(
      nlohmann::json::parse(inSi.json)["problems"][0]["loaded_areas"][0]["load_kN"].get<double>(),
      9000 * 4.4482216152605e-3);
}

// korvan with the arguments; its exit status and standard error.
struct Ran {
  // The exit status, or -1 when the command did not end by exiting, for instance because of a
  // signal.
  int status;
  std::string errors;
};

// Runs in the folder, so the arguments can be bare file names and the messages quote them as such
// ("bad.json"), which the expected texts rely on. Standard error goes to the file "errors" in the
// same folder. The paths stand in single quotes and so must not contain one; the arguments are not
// quoted and are split by the shell.
Ran korvan(const TemporaryFolder& folder, const std::string& arguments) {
  const std::string command = std::string("cd '") + (folder / "") + "' && '" + KORVAN_BINARY +
                              "' " + arguments + " </dev/null >/dev/null 2>errors";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(folder / "errors")};
}

TEST(DocumentRun, ADocumentThatCannotBeReadEndsTheRunWithStatusOne) {
  struct Case {
    const char* document;
    // The whole of standard error, or an empty text where only the start of the message is fixed.
    const char* message;
  };
  // A message gives the place of the fault as a path of keys and indices counted from 0:
  // /problems/0/layers/0/thicknes is in the first layer of the first problem. The document of
  // version 7 also lacks its units and problems, but the version alone is reported.
  const Case cases[] = {
      {"  {\"format\": \"korvan problem document\", \"version\": 1, \"units\": \"SI\",\n"
       "   \"problems\": [{\"layers\": [{\"modulus\": 30, \"poisson_ratio\": 0.3, \"thicknes\": 4},"
       " {\"modulus\": 3, \"poisson_ratio\": 0.3}]}]}",
       "korvan: problem document \"bad.json\", /problems/0/layers/0/thicknes: unknown key "
       "\"thicknes\": the keys of a layer are modulus, poisson_ratio and thickness\n"},
      {"{\"format\": \"korvan problem document\", \"version\": 7}",
       "korvan: problem document \"bad.json\", /version: 7: the schema version 1 is the one that "
       "this korvan reads\n"},
      {"{\"format\": \"korvan problem document\", \"version\": 1, \"version\": 1}",
       "korvan: problem document \"bad.json\", /version: 1: duplicate key \"version\": a key is "
       "given once in an object\n"},
      {"\n{\"format\": ", ""},  // not valid JSON: the parser's words
  };
  for (const Case& c : cases) {
    TemporaryFolder folder;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before korvan opens it.
    std::ofstream(folder / "bad.json") << c.document;
    const Ran ran = korvan(folder, "bad.json bad.rpt --csv bad.csv");
    EXPECT_EQ(ran.status, 1) << c.document;
    if (*c.message != '\0') {
      EXPECT_EQ(ran.errors, c.message);
    } else {
      // With a start of 0, rfind can match only at the beginning, so this tests how the message
      // starts. What follows are the JSON parser's own words, which are left open.
      EXPECT_EQ(ran.errors.rfind("korvan: problem document \"bad.json\": not valid JSON: ", 0), 0u)
          << ran.errors;
    }
    EXPECT_EQ(contentsOf(folder / "bad.rpt"), "");                // nothing analysed
    EXPECT_EQ(lines(contentsOf(folder / "bad.csv")).size(), 1u);  // the header alone
  }
  TemporaryFolder folder;
  // A wrong option ends with status 2, unlike the status 1 of an unreadable document. The folder
  // is new and holds no in.dat, so the option is refused without the input being there.
  const Ran ran = korvan(folder, "in.dat out.rpt --units metric");
  EXPECT_EQ(ran.status, 2);
  EXPECT_NE(ran.errors.find("option \"--units\" needs us or si, not \"metric\""), std::string::npos)
      << ran.errors;
}

// A five-layer structure (the fixed stepping's, with its radius warning) and
// a three-layer one, both with depths outside their layers.
constexpr const char* outsideLayers =
    R"({"format": "korvan problem document", "version": 1, "units": "UNITS", "problems": [
  {"title": "FIVE LAYERS",
   "layers": [{"modulus": 3000, "poisson_ratio": 0.35, "thickness": 10},
              {"modulus": 400, "poisson_ratio": 0.35, "thickness": 200},
              {"modulus": 200, "poisson_ratio": 0.35, "thickness": 200},
              {"modulus": 100, "poisson_ratio": 0.4, "thickness": 200},
              {"modulus": 50, "poisson_ratio": 0.45}],
   "loads": [{"load": 40, "radius": 150, "x": 0, "y": 0}],
   "positions": [{"x": 0, "y": 0, "z": 101.854, "layer": 1}]},
  {"title": "THREE LAYERS",
   "layers": [{"modulus": 3000, "poisson_ratio": 0.35, "thickness": 150},
              {"modulus": 250, "poisson_ratio": 0.4, "thickness": 300},
              {"modulus": 60, "poisson_ratio": 0.45}],
   "loads": [{"load": 40, "radius": 150, "x": 0, "y": 0}],
   "positions": [{"x": 0, "y": 0, "z": 160, "layer": 1}, {"x": 0, "y": 0, "z": 100, "layer": 3}]}]})";

TEST(DocumentRun, WarningsStateLengthsInTheProblemsUnits) {
  struct Case {
    const char* units;
    std::vector<std::string> warnings;  // of problem 1, then of problem 2
  };
  // In the first problem the radius of 150 is more than 8 times the 10 of layer 1, that is 80; in
  // the second, layer 1 is 150 thick and no such warning is expected. Layer 3 of the second begins
  // at 150 + 300 = 450, so a depth of 100 lies above it.
  const Case cases[] = {
      {"SI",
       {"LOADED AREA 1: RADIUS 150.000 MM. IS MORE THAN 8 TIMES THE THICKNESS OF LAYER 1; "
        "STRESSES IN AND NEAR LAYER 1 LOSE ACCURACY",
        "POSITION 1: DEPTH 101.854 MM. LIES OUTSIDE LAYER 1 (0.000 TO 10.000 MM.)",
        "POSITION 1: DEPTH 160.000 MM. LIES OUTSIDE LAYER 1 (0.000 TO 150.000 MM.)",
        "POSITION 2: DEPTH 100.000 MM. LIES OUTSIDE LAYER 3 (BELOW 450.000 MM.)"}},
      // The same numbers in inches: the words of a data file's problem.
      {"US",
       {"LOADED AREA 1: RADIUS 150.000 IN. IS MORE THAN 8 TIMES THE THICKNESS OF LAYER 1; "
        "STRESSES IN AND NEAR LAYER 1 LOSE ACCURACY",
        "POSITION 1: DEPTH 101.854 IN. LIES OUTSIDE LAYER 1 (0.000 TO 10.000 IN.)",
        "POSITION 1: DEPTH 160.000 IN. LIES OUTSIDE LAYER 1 (0.000 TO 150.000 IN.)",
        "POSITION 2: DEPTH 100.000 IN. LIES OUTSIDE LAYER 3 (BELOW 450.000 IN.)"}},
  };
  for (const Case& c : cases) {
    TemporaryFolder folder;
    std::string document = outsideLayers;
    // The search minds upper and lower case, so it passes over the key "units" and finds the
    // placeholder, whose 5 letters give way to "SI" or "US".
    document.replace(document.find("UNITS"), 5, c.units);
    std::ofstream(folder / "outside.json") << document;
    const Ran ran = korvan(folder, "outside.json outside.rpt --csv outside.csv --json out.json");
    // Warnings alone leave the exit status at 0.
    EXPECT_EQ(ran.status, 0) << ran.errors;
    const std::vector<std::string> problemOf = {"1", "1", "2", "2"};
    std::string errors;
    // Each warning has the same words in both places but another beginning: standard error names
    // the problem, since one run covers several, and the report marks the line with asterisks.
    for (std::size_t k = 0; k < c.warnings.size(); ++k) {
      errors += "WARNING: PROBLEM " + problemOf[k] + ", " + c.warnings[k] + "\n";
      const std::string reportLine = " *** WARNING: " + c.warnings[k] + "\n";
      EXPECT_NE(contentsOf(folder / "outside.rpt").find(reportLine), std::string::npos)
          << reportLine;
    }
    // Standard error holds these warnings and the check's.
    for (const std::string& line : lines(errors)) {
      EXPECT_NE(ran.errors.find(line + "\n"), std::string::npos) << line << "\n" << ran.errors;
    }
    const std::vector<std::string> rows = lines(contentsOf(folder / "outside.csv"));
    // The header, one position of the first problem and two of the second.
    ASSERT_EQ(rows.size(), 4u);
    // The row of a position holds the warning about the loaded area as well as its own, joined by
    // a bar.
    EXPECT_NE(rows[1].find(c.warnings[0] + " | " + c.warnings[1]), std::string::npos) << rows[1];
    EXPECT_NE(rows[3].find(c.warnings[3]), std::string::npos) << rows[3];
    const nlohmann::json json = nlohmann::json::parse(contentsOf(folder / "out.json"));
    // The JSON text leaves out what the warning is about. Cutting after the first ": " turns
    // "POSITION 2: DEPTH 100.000 ..." into "DEPTH 100.000 ...".
    EXPECT_EQ(json["problems"][1]["warnings"][1]["text"],
              c.warnings[3].substr(c.warnings[3].find(": ") + 2));

    const std::vector<LayeredProblem> problems =
        readProblemDocument(folder / "outside.json").value();
    for (std::size_t n = 0; n < 2; ++n) {
      const Result<Results> results = analyse(problems[n]);
      ASSERT_TRUE(results) << results.error().message;
      // Picks the second warning of each problem: index 1 for n = 0 and index 3 for n = 1. The
      // library's text must equal it without the "POSITION" beginning.
      const std::string& expected = c.warnings[2 * n + 1];
      EXPECT_EQ(results->warnings.at(1).text, expected.substr(expected.find(": ") + 2)) << c.units;
    }
  }
}

TEST(DocumentRun, AByteOrderMarkBeforeADocumentOrADataFileIsPassedOver) {
  const std::string mark = "\xef\xbb\xbf";
  for (const char* example : {"examples/three_layer_si.json", "examples/two_layer_check.dat"}) {
    const std::string text = contentsOf(sourcePath(example));
    TemporaryFolder plain, marked;
    // Both files are called "in", without an extension, so the name cannot tell korvan whether it
    // holds a document or a data file.
    std::ofstream(plain / "in") << text;
    std::ofstream(marked / "in") << mark + text;
    const Ran without = korvan(plain, "in out.rpt --csv out.csv");
    const Ran with = korvan(marked, "in out.rpt --csv out.csv");
    EXPECT_EQ(with.status, 0) << example << "\n" << with.errors;
    // The two runs are compared with each other, not with an empty text, so an example may have
    // warnings of its own.
    EXPECT_EQ(with.errors, without.errors) << example;
    EXPECT_EQ(contentsOf(marked / "out.csv"), contentsOf(plain / "out.csv")) << example;
    EXPECT_EQ(withoutTimes(contentsOf(marked / "out.rpt")),
              withoutTimes(contentsOf(plain / "out.rpt")))
        << example;
  }
  // Messages give the lines that they gave without the mark.
  const struct {
    const char* text;
    const char* message;
  } faults[] = {
      {"{\"format\": \"korvan problem document\",\n \"version\" 1}",
       "korvan: problem document \"in\": not valid JSON: parse error at line 2, column 12"},
      {"\n\n  x\n", "line 3"},
  };
  for (const auto& fault : faults) {
    TemporaryFolder folder;
    std::ofstream(folder / "in") << mark + fault.text;
    const Ran ran = korvan(folder, "in out.rpt");
    EXPECT_EQ(ran.status, 1) << fault.text;
    EXPECT_NE(ran.errors.find(fault.message), std::string::npos) << ran.errors;
  }
}

}  // namespace
}  // namespace korvan
