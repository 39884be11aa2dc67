// Data files through the library: read as korvan reads them, written byte
// for byte as korvan-prep writes them, with korvan-prep's refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "api_fixtures.hpp"

namespace korvan::testing {
namespace {

// Takes problems through the data file format in both directions and checks what survives, what is
// rounded and what is refused. Reading gives ProblemRecords, each a problem with a refusal text,
// while the writers take plain problems, so this helper drops the refusals to feed what was read
// back to formatDataFile(). Text is checked in memory through formatDataFile() and
// parseDataFile(). Files go through writeDataFile() and readDataFile() inside a TemporaryFolder,
// which removes them when the test ends, even after a failed ASSERT. Many messages are compared
// word for word, so a change of wording in the library has to be made here too.
std::vector<PavementProblem> problemsOf(const std::vector<ProblemRecord>& records) {
  std::vector<PavementProblem> problems;
  for (const ProblemRecord& record : records) problems.push_back(record.problem);
  return problems;
}

class PrepWrittenFiles : public ::testing::TestWithParam<const char*> {};

// Reading followed by writing has to reproduce the file, which ties the reader and the writer to
// one layout. contentsOf() opens the file in binary, so spacing and line ends count as well.
TEST_P(PrepWrittenFiles, AreWrittenBackByteForByte) {
  // The examples are korvan-prep's own files.
  const std::string path = sourcePath(GetParam());
  const Result<std::vector<ProblemRecord>> records = readDataFile(path);
  ASSERT_TRUE(records.ok()) << records.error().message;
  const Result<std::string> written = formatDataFile(problemsOf(*records));
  ASSERT_TRUE(written.ok()) << written.error().message;
  EXPECT_EQ(*written, contentsOf(path));
}

// The paths are relative to the source folder. An example edited by hand into a form that the
// reader accepts but the writer lays out differently would fail here.
INSTANTIATE_TEST_SUITE_P(Examples, PrepWrittenFiles,
                         ::testing::Values("examples/two_layer_check.dat",
                                           "examples/dual_wheel_partial_slip.dat",
                                           "examples/full_slip_buried.dat"));

TEST(DataFiles, AWrittenProblemReadsBackAsTheFieldsRoundIt) {
  PavementProblem problem = dualWheelProblem(3.5);
  // The radius has more decimals than its field holds, and the load is given as a pressure, which
  // the file can only store as a load.
  problem.loadedAreas[0] = LoadedArea::withPressure(80.0, 4.2349, 0.0, 0.0);
  problem.interfaces[1] = Interface::partialSlip(20.0);
  // With 3.5 in. of asphalt the interfaces lie at 3.5, 11.5, 21.5 and 33.5 in., so a depth of 20
  // is in layer 3. The writer has to work that out, because reading back gives an explicit layer.
  problem.positions.push_back({1.0, 2.0, 20.0, std::nullopt});  // layer 3, taken from the depth
  const Result<std::string> text = formatDataFile({problem, dualWheelProblem()});
  ASSERT_TRUE(text.ok()) << text.error().message;
  const Result<std::vector<ProblemRecord>> back = parseDataFile(*text);
  ASSERT_TRUE(back.ok()) << back.error().message;
  // The second problem is there to show that two problems in one text are kept apart. The size is
  // asserted before the records are indexed.
  ASSERT_EQ(back->size(), 2u);
  const PavementProblem& read = (*back)[0].problem;
  EXPECT_TRUE((*back)[0].refusal.empty());
  EXPECT_EQ(read.title, problem.title);
  EXPECT_EQ(read.layers[0].thickness, 3.5);
  EXPECT_EQ(read.interfaces[1].condition, InterfaceCondition::partialSlip);
  EXPECT_EQ(read.interfaces[1].slipValue, 20.0);
  EXPECT_EQ(read.interfaces[0].condition, InterfaceCondition::bonded);
  // The radius to 3 decimals; the load pressure * pi a^2 to whole pounds.
  EXPECT_EQ(read.loadedAreas[0].radius, 4.235);
  // The load is worked out from the radius as given, 4.2349, not as written. The rounded 4.235
  // would give about 4507.6, and the field would then hold 4508.
  EXPECT_EQ(read.loadedAreas[0].load, 4507.0);  // 4507.36
  // A pressure does not survive the trip: it comes back as the equivalent load, with the pressure
  // left empty.
  EXPECT_FALSE(read.loadedAreas[0].pressure);
  EXPECT_EQ(read.positions.back().layer, 3);
}

TEST(DataFiles, ValuesTheirFieldsHoldCloselyAreWrittenRounded) {
  // Moved by less than a thousandth of the value: a computed radius, a
  // coordinate of rounding noise, a slip value of 999.6.
  PavementProblem problem = dualWheelProblem();
  // The radius moves by 0.00037, under a hundredth of a percent. The slip value further down moves
  // by 0.4 in 999.6, about 0.04 percent, and lands on the upper limit of 1000. Compare the
  // thickness .26 in the Unwritable table, which would move by about 15 percent and is refused.
  problem.loadedAreas[0].radius = 5.35237;
  problem.loadedAreas[1].y = 1e-16;
  problem.interfaces[1] = Interface::partialSlip(999.6);
  const Result<std::string> text = formatDataFile({problem});
  ASSERT_TRUE(text.ok()) << text.error().message;
  const Result<std::vector<ProblemRecord>> back = parseDataFile(*text);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ((*back)[0].problem.loadedAreas[0].radius, 5.352);
  EXPECT_EQ((*back)[0].problem.loadedAreas[1].y, 0.0);
  EXPECT_EQ((*back)[0].problem.interfaces[1].slipValue, 1000.0);
}

TEST(DataFiles, ANameHoldingANulIsRefused) {
  // The system would end the name at the NUL: another file.
  const TemporaryFolder folder;
  const std::string cut = folder / "x";
  // The explicit length of 6 keeps the NUL and the five characters after it. Built from the
  // literal alone, the string would be empty and the name would hold no NUL at all.
  const Result<void> written = writeDataFile(cut + std::string("\0y.dat", 6), {dualWheelProblem()});
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().kind, ErrorKind::cannotWriteFile);
  // This looks for the shortened name, which is the file that would appear if the NUL cut the
  // path.
  EXPECT_FALSE(std::filesystem::exists(cut));

  // A real file now stands at the shortened name. If the read below were cut at the NUL it would
  // succeed, so its failure shows that the whole name was looked at.
  ASSERT_TRUE(writeDataFile(cut, {dualWheelProblem()}).ok());
  const Result<std::vector<ProblemRecord>> read = readDataFile(cut + std::string("\0junk", 5));
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().kind, ErrorKind::cannotReadFile);

  // Result files follow the same rule, and the error is of the writing kind even though the bad
  // name is in an option and not a direct argument.
  const Result<int> results =
      writeResultFiles({dualWheelProblem()}, {.report = cut + std::string("\0.rpt", 5)});
  ASSERT_FALSE(results.ok());
  EXPECT_EQ(results.error().kind, ErrorKind::cannotWriteFile);
}

TEST(DataFiles, AreNeverOverwritten) {
  const TemporaryFolder folder;
  const std::string path = folder / "p.dat";
  ASSERT_TRUE(writeDataFile(path, {dualWheelProblem()}).ok());
  const std::string first = contentsOf(path);
  // The second write passes no problems, so a file that had been replaced would differ from the
  // first. The comparison of contents below relies on that.
  const Result<void> again = writeDataFile(path, {});
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().kind, ErrorKind::cannotWriteFile);
  // The end of the message is the system's own text for the error, so this check depends on the
  // platform's wording, as does the one for the missing folder below.
  EXPECT_EQ(again.error().message, "cannot create the data file \"" + path + "\": File exists");
  EXPECT_EQ(contentsOf(path), first);
  const Result<void> nowhere = writeDataFile(folder / "no/such/folder.dat", {});
  ASSERT_FALSE(nowhere.ok());
  EXPECT_NE(nowhere.error().message.find("No such file or directory"), std::string::npos);
}

// One row of the table of problems that cannot be written: an edit to a valid fixture, with the
// field and the exact message that have to come back.
struct UnwritableCase {
  const char* name;
  std::function<void(PavementProblem&)> change;
  const char* field;
  const char* message;
};

class Unwritable : public ::testing::TestWithParam<UnwritableCase> {};

// A valid problem goes first, so the expected number 2 shows that problems are counted from 1 and
// that a good one does not hide a bad one after it.
TEST_P(Unwritable, IsRefusedNamingTheValue) {
  // The second problem is refused: the error gives its number.
  PavementProblem problem = dualWheelProblem();
  GetParam().change(problem);
  const Result<std::string> text = formatDataFile({dualWheelProblem(), problem});
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error().kind, ErrorKind::valueNotWritable);
  EXPECT_EQ(text.error().problem, 2);
  EXPECT_EQ(text.error().field, GetParam().field);
  EXPECT_EQ(text.error().message, GetParam().message);

  const TemporaryFolder folder;
  // Here the problem stands alone and goes to a file. The refusal must leave nothing behind, since
  // a leftover file would also block a later write to the same name.
  EXPECT_FALSE(writeDataFile(folder / "p.dat", {problem}).ok());
  EXPECT_FALSE(std::filesystem::exists(folder / "p.dat"));
}

// A value is judged by what its field would hold. Radius .0004 becomes .000 with 3 decimals, and
// Poisson's ratio -.996 becomes -1.00 with 2, both of which analyse() refuses. Rounding can also
// change the meaning: slip 0.4 turns into 0, which is full slip, and 1.4 into 1, which is bonded.
// Fields in the errors count from 0 and messages from 1, as in the errors of analyse().
INSTANTIATE_TEST_SUITE_P(
    Table, Unwritable,
    ::testing::Values(
        // Values too wide for their fields, which would print as asterisks.
        UnwritableCase{"ModulusOfTenDigits",
                       [](PavementProblem& p) { p.layers[3].modulus = 1.0e8; }, "layers[3].modulus",
                       "LAYER 4: MODULUS MUST BE FROM 1 TO 99999999 PSI!"},
        UnwritableCase{"LoadOfEightDigits", [](PavementProblem& p) { p.loadedAreas[1].load = 1e7; },
                       "loadedAreas[1].load",
                       "LOADED AREA 2: VERTICAL LOAD MUST BE FROM -999999 TO 9999999 LB!"},
        UnwritableCase{"CoordinateOfFiveDigits",
                       [](PavementProblem& p) { p.loadedAreas[0].x = 10000.0; }, "loadedAreas[0].x",
                       "LOADED AREA 1: X-COORDINATE MUST BE FROM -999.99 TO 9999.99 IN.!"},
        UnwritableCase{"PositionY", [](PavementProblem& p) { p.positions[2].y = -1000.0; },
                       "positions[2].y",
                       "POSITION 3: Y-COORDINATE MUST BE FROM -999.99 TO 9999.99 IN.!"},
        // Values that korvan would read back as invalid.
        UnwritableCase{
            "RadiusWrittenAsZero", [](PavementProblem& p) { p.loadedAreas[0].radius = 0.0004; },
            "loadedAreas[0].radius", "LOADED AREA 1: RADIUS MUST BE FROM .001 TO 999.999 IN.!"},
        UnwritableCase{"PoissonRatioWrittenAsMinusOne",
                       [](PavementProblem& p) { p.layers[1].poissonRatio = -0.996; },
                       "layers[1].poissonRatio",
                       "LAYER 2: POISSON'S RATIO MUST BE FROM -.99 TO .50!"},
        UnwritableCase{"SlipValueAboveAThousand",
                       [](PavementProblem& p) { p.interfaces[2] = Interface::partialSlip(1001); },
                       "interfaces[2].slipValue",
                       "LAYER 3: INTERFACE CONDITION MUST BE FROM 0 TO 1000!"},
        UnwritableCase{"PartialSlipWrittenAsFullSlip",
                       [](PavementProblem& p) { p.interfaces[1] = Interface::partialSlip(0.4); },
                       "interfaces[1].slipValue",
                       "INTERFACE 2: A PARTIAL SLIP VALUE THAT IS WRITTEN AS 0 READS BACK AS FULL "
                       "SLIP"},
        // Values whose written form is another value: the file would hold
        // another problem.
        UnwritableCase{"PartialSlipWrittenAsBonded",
                       [](PavementProblem& p) { p.interfaces[0] = Interface::partialSlip(1.4); },
                       "interfaces[0].slipValue",
                       "INTERFACE 1: PARTIAL SLIP VALUE 1.4 WOULD BE WRITTEN AS 1. (ITS FIELD "
                       "HOLDS WHOLE NUMBERS), WHICH READS BACK AS BONDED"},
        UnwritableCase{"PartialSlipRounded",
                       [](PavementProblem& p) { p.interfaces[2] = Interface::partialSlip(2.6); },
                       "interfaces[2].slipValue",
                       "INTERFACE 3: PARTIAL SLIP VALUE 2.6 WOULD BE WRITTEN AS 3. (ITS FIELD "
                       "HOLDS WHOLE NUMBERS)"},
        UnwritableCase{"ThicknessRounded", [](PavementProblem& p) { p.layers[2].thickness = .26; },
                       "layers[2].thickness",
                       "LAYER 3: THICKNESS 0.26 WOULD BE WRITTEN AS .3 (ITS FIELD HOLDS 1 "
                       "DECIMAL)"},
        UnwritableCase{"DepthWrittenAsZero", [](PavementProblem& p) { p.positions[0].z = .0049; },
                       "positions[0].z",
                       "POSITION 1: DEPTH 0.0049 WOULD BE WRITTEN AS .00 (ITS FIELD HOLDS 2 "
                       "DECIMALS)"},
        UnwritableCase{"LoadOfAPressureRounded",
                       [](PavementProblem& p) {
                         // The load is 1 * pi * 0.25 = 0.785398, which a field of whole numbers
                         // turns into 1, over a quarter more. The error names the pressure, the
                         // value the caller gave, although the load is what would be written.
                         p.loadedAreas[1] = LoadedArea::withPressure(1.0, 0.5, 13.5, 0.0);
                       },
                       "loadedAreas[1].pressure",
                       "LOADED AREA 2: VERTICAL LOAD (PRESSURE TIMES AREA) 0.785398 WOULD BE "
                       "WRITTEN AS 1. (ITS FIELD HOLDS WHOLE NUMBERS)"},
        UnwritableCase{"DepthOutsideItsLayer", [](PavementProblem& p) { p.positions[1].z = 4.5; },
                       "positions[1].z",
                       "POSITION 2: DEPTH MUST BE FROM .00 TO 4.00 IN. IN LAYER 1!"},
        UnwritableCase{"TitleOf73Characters",
                       [](PavementProblem& p) { p.title = std::string(73, 'T'); }, "title",
                       "THE TITLE IS LONGER THAN 72 CHARACTERS"},
        // What analyse() refuses, refused with its words.
        UnwritableCase{"ModulusNaN", [](PavementProblem& p) { p.layers[0].modulus = std::nan(""); },
                       "layers[0].modulus", "THE MODULUS OF LAYER 1 IS NOT A FINITE NUMBER"},
        UnwritableCase{"AmbiguousDepth", [](PavementProblem& p) { p.positions[1].layer.reset(); },
                       "positions[1].layer",
                       "DEPTH 4.000 IN. OF EVALUATION POSITION 2 LIES ON INTERFACE 1 (4.000 IN.): "
                       "NAME ITS LAYER, 1 OR 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingDataFiles, RefusalsAreKorvans) {
  const TemporaryFolder folder;
  const Result<std::vector<ProblemRecord>> missing = readDataFile(folder / "none.dat");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().kind, ErrorKind::cannotReadFile);
  EXPECT_EQ(missing.error().message, "cannot open the problem data file \"" + folder / "none.dat" +
                                         "\": No such file or directory");

  // A value that does not read as a number, as korvan names it.
  std::string text = contentsOf(sourcePath("examples/two_layer_check.dat"));
  // Nine characters replace nine, so the columns after the value stay where they were and only
  // this field becomes unreadable. The searched text has to be in the example file: if it is not
  // found, replace() throws.
  text.replace(text.find("  500000."), 9, "*********");
  // The text is parsed from memory, and the second argument serves to name the file in the
  // message.
  const Result<std::vector<ProblemRecord>> bad = parseDataFile(text, "pave.dat");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().kind, ErrorKind::badDataFile);
  EXPECT_EQ(bad.error().problem, 1);
  EXPECT_EQ(bad.error().message,
            "problem data file \"pave.dat\", problem 1, line 9: cannot read the modulus of layer 1 "
            "from \"*********\"");

  const Result<std::vector<ProblemRecord>> cut =
      parseDataFile(text.substr(0, text.find("           1\n") + 13), "pave.dat");
  ASSERT_FALSE(cut.ok());
  EXPECT_EQ(cut.error().message,
            "problem data file \"pave.dat\", problem 1, after line 3: the file ends where the "
            "heading line 1 of the title block was expected");
}

// A refused problem does not end the reading: all five records come back, and those refused carry
// the reason in refusal. This differs from a value that cannot be read as a number, which fails
// the whole file.
TEST(ReadingDataFiles, AProblemKorvanRefusesKeepsItsReason) {
  const Result<std::vector<ProblemRecord>> records =
      readDataFile(sourcePath("tests/api/data/refused_and_warned.dat"));
  ASSERT_TRUE(records.ok());
  ASSERT_EQ(records->size(), 5u);
  EXPECT_EQ((*records)[2].refusal, "RADIUS OF LOADED AREA 2 IS 0 OR LESS");
  EXPECT_EQ((*records)[1].refusal, "LAYER OF EVALUATION POSITION 1 IS 7, OUTSIDE 1 TO 5");
  // The problem is kept as it was read, faults included, so analysing it gives the same words that
  // the reader recorded.
  EXPECT_EQ(analyse((*records)[1].problem).error().message, (*records)[1].refusal);
  EXPECT_TRUE((*records)[4].refusal.empty());
  // Full slip is reported at interfaces 1 and 2 together, the same configuration that analyse()
  // uses when interface 1 slips fully.
  EXPECT_EQ((*records)[4].problem.interfaces[0].condition, InterfaceCondition::fullSlip);
  EXPECT_EQ((*records)[4].problem.interfaces[1].condition, InterfaceCondition::fullSlip);
  EXPECT_EQ((*records)[4].problem.title, "FULL SLIP, ONE POSITION ON EACH SIDE OF INTERFACE 1");
}

}  // namespace
}  // namespace korvan::testing
