// Problem documents: the example reads as its structure says, a written
// document reads back as the problems, the schema file accepts what the
// reader accepts, and every fault is refused naming the document, the JSON
// pointer and the value.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "api_fixtures.hpp"

namespace korvan {
namespace {

using nlohmann::json;
using testing::contentsOf;
using testing::sourcePath;
using testing::TemporaryFolder;

// Whether the schema of docs/ finds each document valid (or invalid, as
// expected says), by python3-jsonschema.
bool schemaSays(const std::string& expected, const std::vector<std::string>& paths) {
  // The command ends with the paths, so one run of the script checks them all against one
  // expectation.
  std::string command = "python3 " + sourcePath("tests/api/check_schema.py") + " " +
                        sourcePath("docs/problem-document.schema.json") + " " + expected;
  // The single quotes keep a path with a space in it as one argument of the shell.
  for (const std::string& path : paths) command += " '" + path + "'";
  // Zero needs the script to run and to exit without a fault, so a machine without python3 gives
  // false for "valid" and for "invalid" alike.
  return std::system(command.c_str()) == 0;
}

// Binary mode writes the text byte for byte, with no change of line ends. The stream is a
// temporary, closed at the end of the statement, so the file is complete before a check reads it.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The expected values repeat those of examples/three_layer_si.json, so a change to the example
// needs the same change here. The sizes are asserted before the elements are indexed, since an
// index out of range would be undefined behaviour and not a failed test.
TEST(ProblemDocument, TheExampleReadsAsItsStructure) {
  const std::string path = sourcePath("examples/three_layer_si.json");
  const Result<std::vector<LayeredProblem>> read = readProblemDocument(path);
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->size(), 1u);
  const LayeredProblem& problem = read->front();
  EXPECT_EQ(problem.units, Units::si);
  ASSERT_EQ(problem.layers.size(), 3u);
  EXPECT_EQ(problem.layers[0].thickness, 150.0);
  EXPECT_EQ(problem.layers[2].modulus, 60.0);
  ASSERT_EQ(problem.interfaces.size(), 2u);
  EXPECT_EQ(problem.interfaces[0].condition, InterfaceCondition::fullSlip);
  EXPECT_EQ(problem.interfaces[1].condition, InterfaceCondition::bonded);
  ASSERT_EQ(problem.loadedAreas.size(), 2u);
  EXPECT_EQ(problem.loadedAreas[0].load, 40.0);
  EXPECT_EQ(problem.loadedAreas[1].pressure, 0.7);
  ASSERT_EQ(problem.positions.size(), 5u);
  // Layers are numbered from 1 here, so 2 is the middle one of the three; the next position names
  // no layer and its optional stays empty.
  EXPECT_EQ(problem.positions[2].layer, 2);
  EXPECT_FALSE(problem.positions[3].layer);
  // The reader and the schema are separate judges of the same format, and the example has to
  // satisfy both.
  EXPECT_TRUE(schemaSays("valid", {path}));
}

// Three problems go through text and back, chosen for what a writer could lose: values without a
// short decimal form, quotes in a title, an absent layer, a structure without interfaces, and both
// systems of units in one document.
TEST(ProblemDocument, WrittenDocumentsReadBackAsTheProblems) {
  LayeredProblem us = layeredProblemOf(testing::dualWheelProblem());
  // One third has no exact decimal form, so the writer must give enough digits for the reader to
  // arrive at the same double; the comparison below is exact.
  us.interfaces[2] = Interface::spring(1.0 / 3.0);
  us.interfaces[1] = Interface::partialSlip(0.1);
  us.loadedAreas[1] = LoadedArea::withPressure(80.2, 4.23, 13.5, 0.1);
  // A position without a layer must come back without one, and not with a 0 or a layer worked out
  // from its depth.
  us.positions[0].layer.reset();
  LayeredProblem si =
      readProblemDocument(sourcePath("examples/three_layer_si.json")).value().front();
  si.title = "ANOTHER \"QUOTED\" TITLE";
  LayeredProblem halfSpace;
  halfSpace.units = Units::si;
  // A single layer has no interface under it, and .5 is the largest Poisson's ratio that is
  // accepted: the refusals below start above it.
  halfSpace.layers = {{100, .5}};
  const std::vector<LayeredProblem> problems{si, us, halfSpace};

  const Result<std::string> text = formatProblemDocument(problems);
  ASSERT_TRUE(text) << text.error().message;
  const Result<std::vector<LayeredProblem>> back = parseProblemDocument(*text, "written");
  ASSERT_TRUE(back) << back.error().message;
  ASSERT_EQ(back->size(), 3u);
  // Writing the problems read back must give the same text, which covers every written field at
  // once. It can't show a field that the writer leaves out both times, so the checks after it
  // compare single values with those put in.
  EXPECT_EQ(formatProblemDocument(*back).value(), *text);
  const LayeredProblem& again = (*back)[1];
  EXPECT_EQ(again.units, Units::us);
  EXPECT_EQ(again.interfaces[2].springStiffness, 1.0 / 3.0);
  EXPECT_EQ(again.interfaces[1].slipValue, 0.1);
  EXPECT_EQ(again.loadedAreas[1].pressure, 80.2);
  EXPECT_EQ(again.loadedAreas[1].y, 0.1);
  EXPECT_FALSE(again.positions[0].layer);
  // This layer number comes from the dual wheel fixture and shows that resetting the layer of
  // position 0 left the other positions alone.
  EXPECT_EQ(again.positions[3].layer, 5);
  EXPECT_EQ((*back)[0].title, si.title);
  EXPECT_TRUE((*back)[2].interfaces.empty());

  TemporaryFolder folder;
  const std::string path = folder / "written.json";
  ASSERT_TRUE(writeProblemDocument(path, problems));
  EXPECT_EQ(contentsOf(path), *text);
  EXPECT_TRUE(schemaSays("valid", {path}));
  // The file exists by now, so the second call is refused: the writer does not replace a file,
  // even with the same content.
  const Result<void> again2 = writeProblemDocument(path, problems);
  ASSERT_FALSE(again2);
  EXPECT_EQ(again2.error().kind, ErrorKind::cannotWriteFile);

  // JSON has no form for an infinite number, so the problem is refused on writing. The infinite
  // one comes second in the list and its second layer is at fault, hence index 1 twice. The field
  // is a path in the style of the C++ members, where the reader's errors give a JSON pointer.
  LayeredProblem infinite = si;
  infinite.layers[1].modulus = INFINITY;
  const Result<std::string> refused = formatProblemDocument({si, infinite});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().field, "problems[1].layers[1].modulus");
}

// A small valid document, spoilt by each case.
json validDocument() {
  // Each call parses a new document, so a case can spoil its own without touching the next. The
  // first position lies on interface 1, at 150, and is valid because it names its layer; the
  // second lies inside layer 1 at 100 and needs no name. Several cases depend on these depths.
  return json::parse(R"({
    "format": "korvan problem document", "version": 1, "units": "SI",
    "problems": [{
      "title": "T",
      "layers": [{"modulus": 3000, "poisson_ratio": 0.35, "thickness": 150},
                 {"modulus": 250, "poisson_ratio": 0.4, "thickness": 300},
                 {"modulus": 60, "poisson_ratio": 0.45}],
      "interfaces": [{"condition": "full_slip"}, {"condition": "spring", "stiffness": 2}],
      "loads": [{"load": 40, "radius": 150}],
      "positions": [{"z": 150, "layer": 1}, {"x": 5, "z": 100}]
    }]})");
}

// Each case makes one change to the valid document and expects the whole message, so any change of
// wording in the reader shows up here. The document is passed as text, and "bad.json" is just the
// name that the messages quote.
TEST(ProblemDocument, RefusesNamingTheDocumentPointerAndValue) {
  // The function pointer takes lambdas without a capture, so a case can work on nothing but the
  // document it is given.
  struct Case {
    const char* pointer;
    const char* message;  // after `problem document "bad.json"`
    bool schemaRefuses;   // the schema alone finds the fault too
    void (*spoil)(json&);
  };
  // An empty pointer stands for the whole document, as with the missing units, and the message
  // then has no pointer either. The four cases that the schema does not find depend on comparing
  // parts: which layer is the last, how many layers there are, or whether a depth falls on an
  // interface. Indices in pointers count from 0, while layers, interfaces and positions in the
  // capital texts count from 1, so /layers/1 is LAYER 2.
  const Case cases[] = {
      {"/version", ", /version: 2: the schema version 1 is the one that this korvan reads", true,
       [](json& d) { d["version"] = 2; }},
      {"/format",
       ", /format: \"pavement\": not a problem document: its format is \"korvan problem "
       "document\"",
       true, [](json& d) { d["format"] = "pavement"; }},
      {"/unit",
       ", /unit: unknown key \"unit\": the keys of a problem document are format, version, units "
       "and problems",
       true, [](json& d) { d["unit"] = "SI"; }},
      {"", ": the document has no \"units\"", true, [](json& d) { d.erase("units"); }},
      {"/units", ", /units: \"metric\": the units are \"US\" (lb, in, psi) or \"SI\" (kN, mm, MPa)",
       true, [](json& d) { d["units"] = "metric"; }},
      {"/problems/0/layers/1/modulos",
       ", /problems/0/layers/1/modulos: unknown key \"modulos\": the keys of a layer are modulus, "
       "poisson_ratio and thickness",
       true, [](json& d) { d["problems"][0]["layers"][1]["modulos"] = 250; }},
      {"/problems/0/layers/0/modulus",
       ", /problems/0/layers/0/modulus: \"3000\": a number is expected", true,
       [](json& d) { d["problems"][0]["layers"][0]["modulus"] = "3000"; }},
      {"/problems/0/layers/1/modulus",
       ", /problems/0/layers/1/modulus: -5: THE MODULUS OF LAYER 2 IS 0 OR LESS", true,
       [](json& d) { d["problems"][0]["layers"][1]["modulus"] = -5; }},
      {"/problems/0/layers/0/thickness",
       ", /problems/0/layers/0/thickness: 0: THE THICKNESS OF LAYER 1 IS 0 OR LESS", true,
       [](json& d) { d["problems"][0]["layers"][0]["thickness"] = 0; }},
      {"/problems/0/layers/1/poisson_ratio",
       ", /problems/0/layers/1/poisson_ratio: 0.6: THE POISSON'S RATIO OF LAYER 2 IS ABOVE .5",
       true, [](json& d) { d["problems"][0]["layers"][1]["poisson_ratio"] = 0.6; }},
      {"/problems/0/layers/2/thickness",
       ", /problems/0/layers/2/thickness: 900: the last layer goes down without end: it has no "
       "thickness",
       false, [](json& d) { d["problems"][0]["layers"][2]["thickness"] = 900; }},
      {"/problems/0/layers", ", /problems/0/layers: a structure has 1 to 1000 layers, not 0", true,
       [](json& d) {
         // With no layers, the interfaces and the positions would be faults of their own. They are
         // erased too, so that the empty array is the fault left to report.
         d["problems"][0]["layers"] = json::array();
         d["problems"][0].erase("interfaces");
         d["problems"][0].erase("positions");
       }},
      {"/problems/0/interfaces/1/stiffness",
       ", /problems/0/interfaces/1/stiffness: -1: THE SPRING STIFFNESS OF INTERFACE 2 IS NEGATIVE",
       true, [](json& d) { d["problems"][0]["interfaces"][1]["stiffness"] = -1; }},
      {"/problems/0/interfaces/2",
       ", /problems/0/interfaces/2: {\"condition\":\"bonded\"}: INTERFACE 3 WOULD LIE UNDER THE "
       "LAST LAYER, 3, WHICH GOES DOWN WITHOUT END",
       false,
       [](json& d) {
         // The inner braces are one pair of key and value, which the json library turns into an
         // object, as the expected message shows. Three layers have two interfaces, so this one is
         // the third.
         d["problems"][0]["interfaces"].push_back({{"condition", "bonded"}});
       }},
      {"/problems/0/interfaces/0/condition",
       ", /problems/0/interfaces/0/condition: \"glued\": the condition is \"bonded\", "
       "\"partial_slip\", \"full_slip\" or \"spring\"",
       true, [](json& d) { d["problems"][0]["interfaces"][0]["condition"] = "glued"; }},
      {"/problems/0/interfaces/0/slip_value",
       ", /problems/0/interfaces/0/slip_value: 3: \"slip_value\" belongs to an interface of "
       "condition \"partial_slip\"",
       true, [](json& d) { d["problems"][0]["interfaces"][0]["slip_value"] = 3; }},
      {"/problems/0/loads/0", ", /problems/0/loads/0: a load gives either \"load\" or \"pressure\"",
       true, [](json& d) { d["problems"][0]["loads"][0]["pressure"] = 0.6; }},
      {"/problems/0/positions/0/layer",
       ", /problems/0/positions/0/layer: 4: LAYER OF EVALUATION POSITION 1 IS 4, OUTSIDE 1 TO 3",
       false, [](json& d) { d["problems"][0]["positions"][0]["layer"] = 4; }},
      {"/problems/0/positions/0/layer",
       ", /problems/0/positions/0/layer: 1.5: a whole number is expected", true,
       [](json& d) { d["problems"][0]["positions"][0]["layer"] = 1.5; }},
      {"/problems/0/positions/1",
       ", /problems/0/positions/1: {\"x\":5,\"z\":150}: DEPTH 150.000 MM. OF EVALUATION POSITION 2 "
       "LIES ON INTERFACE 1 (150.000 MM.): NAME ITS LAYER, 1 OR 2",
       false, [](json& d) { d["problems"][0]["positions"][1]["z"] = 150; }},
  };
  // The folder outlives the loop because the files written in it are checked together after the
  // last case.
  TemporaryFolder folder;
  ASSERT_TRUE(readProblemDocument(sourcePath("examples/three_layer_si.json")));
  std::vector<std::string> schemaRefused;
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    json document = validDocument();
    // The document is accepted before it is spoilt, so the refusal that follows is due to the
    // case's change alone.
    ASSERT_TRUE(parseProblemDocument(document.dump(), "bad.json")) << "case " << c;
    cases[c].spoil(document);
    const Result<std::vector<LayeredProblem>> read =
        parseProblemDocument(document.dump(), "bad.json");
    ASSERT_FALSE(read) << cases[c].pointer;
    EXPECT_EQ(read.error().kind, ErrorKind::badDataFile);
    EXPECT_EQ(read.error().field, cases[c].pointer);
    EXPECT_EQ(read.error().message,
              std::string("problem document \"bad.json\"") + cases[c].message);
    // Cases that the schema can't find are left out and not checked as "valid", so the schema may
    // become stricter without breaking this test. The case's index keeps the file names apart:
    // bad0.json, bad1.json and so on.
    if (cases[c].schemaRefuses) {
      schemaRefused.push_back(folder / ("bad" + std::to_string(c) + ".json"));
      writeFile(schemaRefused.back(), document.dump());
    }
  }
  // One start of python for all the collected files, where a start for each case would be slow.
  EXPECT_TRUE(schemaSays("invalid", schemaRefused));
}

// The error points at the key and quotes the value of its second appearance, "US" or 30 here, not
// the first.
TEST(ProblemDocument, AKeyGivenTwiceInAnObjectIsRefusedNamingIt) {
  struct Case {
    const char* from;  // in the valid document's text
    const char* to;
    const char* message;  // after `problem document "twice.json", `
  };
  // The third case also has an unknown key and a title of the wrong type, yet the duplicate is
  // what gets reported. In a JSON pointer a slash inside a key is written ~1, so "x/y" becomes
  // x~1y.
  const Case cases[] = {
      {R"("units":"SI")", R"("units":"SI","units":"US")",
       R"(/units: "US": duplicate key "units": a key is given once in an object)"},
      {R"("thickness":300)", R"("thickness":300,"thickness":30)",
       R"(/problems/0/layers/1/thickness: 30: duplicate key "thickness": a key is given once in an )"
       R"(object)"},
      // The value of the second is an object; the first key given twice counts.
      {R"("title":"T")", R"("title":"T","x/y":1,"x/y":{"a":[1]},"title":2)",
       R"(/problems/0/x~1y: {"a":[1]}: duplicate key "x/y": a key is given once in an object)"},
      {R"({"x":5,"z":100})", R"({"x":5,"z":100,"x":6})",
       R"(/problems/0/positions/1/x: 6: duplicate key "x": a key is given once in an object)"},
  };
  // As text: a parsed document cannot hold a key twice.
  const std::string valid = validDocument().dump();
  // The search relies on how dump() writes: no spaces, and the keys of an object in alphabetical
  // order. A change to the valid document that removes a searched text stops at the assertion,
  // before anything is replaced.
  for (const Case& c : cases) {
    std::string text = valid;
    const std::size_t from = text.find(c.from);
    ASSERT_NE(from, std::string::npos) << c.from;
    text.replace(from, std::string_view(c.from).size(), c.to);
    const Result<std::vector<LayeredProblem>> read = parseProblemDocument(text, "twice.json");
    ASSERT_FALSE(read) << c.to;
    EXPECT_EQ(read.error().kind, ErrorKind::badDataFile);
    EXPECT_EQ(read.error().message, std::string("problem document \"twice.json\", ") + c.message);
    // The expected pointer is cut from the message, up to its first colon: "/units: ..." gives
    // "/units". This holds as long as no key in these cases contains a colon.
    EXPECT_EQ(read.error().field,
              std::string(c.message).substr(0, std::string(c.message).find(':')));
  }
}

TEST(ProblemDocument, InvalidJsonAndUnreadableFilesAreRefused) {
  // The second line starts with a space, "version" fills columns 2 to 10, and the 1 stands in
  // column 12, where a colon had to come.
  const Result<std::vector<LayeredProblem>> broken =
      parseProblemDocument("{\"format\": \"korvan problem document\",\n \"version\" 1}", "b.json");
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().kind, ErrorKind::badDataFile);
  // Searching backwards from position 0 finds the text at the very start or not at all, so this
  // compares the beginning only. The rest is the json library's own wording and is left open.
  EXPECT_EQ(broken.error().message.rfind("problem document \"b.json\": not valid JSON: parse error "
                                         "at line 2, column 12",
                                         0),
            0u)
      << broken.error().message;
  // Nesting that no document has, which would exhaust the stack of a
  // recursive reader, and a number beyond any double.
  const std::string deep =
      "{\"problems\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  // The opening text takes 13 bytes and its object is the first level, so the 64th bracket is
  // level 65, the first one too deep, and stands at byte 13 + 64 = 77.
  const Result<std::vector<LayeredProblem>> nested = parseProblemDocument(deep, "d.json");
  ASSERT_FALSE(nested);
  EXPECT_EQ(nested.error().message,
            "problem document \"d.json\": nested deeper than 64 arrays and objects at byte 77");
  // The largest double is about 1.8e308. The number is well formed JSON, so the library reports an
  // overflow, without a line and column.
  const Result<std::vector<LayeredProblem>> huge = parseProblemDocument(
      "{\"format\": \"korvan problem document\", \"version\": 1e400}", "h.json");
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error().message,
            "problem document \"h.json\": not valid JSON: number overflow parsing '1e400'");
  // A file that can't be opened has a kind of its own, apart from badDataFile for content that was
  // read and refused.
  const Result<std::vector<LayeredProblem>> missing = readProblemDocument("/nonexistent/a.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, ErrorKind::cannotReadFile);
}

}  // namespace
}  // namespace korvan
