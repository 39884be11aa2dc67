// Loads and positions from the aircraft data file ACDATA: the list, the
// choice and its questions, the gear turned into loaded areas and the
// depth table, and the files that cannot be used.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/prep/prep_session.hpp"

namespace korvan::prep::testing {
namespace {

// One aircraft: two wheels of 100 000 lb x .95 / 2 on a radius of 6 in.,
// offset points under the first wheel and half-way to the second.
const std::string oneAircraft =
    " 1\n"
    "'TWIN WHEEL TEST' 100.0 0.0 0.95 2.0 0.0 6.0 2 2\n"
    "0.0 0.0 30.0 0.0\n"
    "0.0 0.0 15.0 0.0\n"
    "0\n"
    "0\n"
    "0\n";

// Aircraft named GEAR 1 to GEAR n, each one wheel of 10 000 lb times its
// number, radius 5, one offset point.
std::string numberedAircraft(int count) {
  // The count line starts with a blank, as in oneAircraft, and each aircraft that follows takes
  // exactly six lines: its header, the wheels, the offset points and three closing lines.
  std::string text = " " + std::to_string(count) + "\n";
  for (int i = 1; i <= count; ++i) {
    // For i = 3 the header is 'GEAR 3' 30.0 0.0 1.0 1.0 0.0 5.0 1 1, which gives 30 x 1000 x 1.0 /
    // 1.0 = 30 000 lb on its one wheel. The load thus identifies the aircraft in the saved file,
    // and the tests below use it to tell which one was taken.
    text += "'GEAR " + std::to_string(i) + "' " + std::to_string(10 * i) +
            ".0 0.0 1.0 1.0 0.0 5.0 1 1\n0.0 0.0\n0.0 0.0\n0\n0\n0\n";
  }
  return text;
}

// Answers the load source question with ACDATA rather than typed loads.
const Script aircraftSource = {"2"};
// Both questions take an empty line as yes, so these two answers accept the design load and then
// the summary of the chosen aircraft.
const Script confirmed = {"", ""};  // design load OK, choice correct

// Builds a whole run around the answers of the aircraft dialogue. The first save closes the layer
// group, and the two at the end close the loaded areas and the positions, which the gear has
// already filled. The choice must therefore bring the dialogue to an accepted aircraft: an answer
// too few or too many shifts the saves onto other prompts.
Script aircraftScript(const Script& choice) {
  return joined(
      {exampleFileName, oneProblem, exampleLayers, save, aircraftSource, choice, save, save});
}

// Reads the file back by the name that exampleFileName types.
std::vector<std::string> savedLines(const PrepSession& prep) {
  return linesOf(prep.fileText("check.dat"));
}

// The loaded-area lines of the saved file (after the header, the layer
// group and the loaded-area headings).
std::vector<std::string> savedLoads(const PrepSession& prep) {
  // Index 15 is the line with the number of loaded areas, and two heading lines follow it, so the
  // loads start at index 18. The at() call throws on a file too short to have a count line, which
  // fails the test instead of reading past the end.
  const std::vector<std::string> lines = savedLines(prep);
  const std::size_t count = std::stoul(lines.at(15));
  return std::vector<std::string>(lines.begin() + 18, lines.begin() + 18 + count);
}

// Returns the position lines, found by skipping the loads. With 2 loaded areas they start at index
// 18 + 2 + 5 = 25, the 5 being the lines that open the positions group. The result runs to the end
// of the file, so it holds for a file of one problem only.
std::vector<std::string> savedPositions(const PrepSession& prep) {
  const std::vector<std::string> lines = savedLines(prep);
  const std::size_t loads = std::stoul(lines.at(15));
  return std::vector<std::string>(lines.begin() + 18 + loads + 5, lines.end());
}

// The eight depths under one offset point for the example's layers
// (4, 12, 10 and 20 in.).
std::vector<std::string> depthsUnder(const std::string& xy) {
  // Each layer gets its top and its bottom, so an inner interface appears twice, once for the
  // layer above and once for the one below. The depths are running sums: 4, 4 + 12 = 16, 16 + 10 =
  // 26 and 26 + 20 = 46. The xy text must already be padded to the columns of the file, nine for x
  // and eight for y.
  return {"    1" + xy + "     .00", "    1" + xy + "    4.00", "    2" + xy + "    4.00",
          "    2" + xy + "   16.00", "    3" + xy + "   16.00", "    3" + xy + "   26.00",
          "    4" + xy + "   26.00", "    4" + xy + "   46.00"};
}

// Follows one aircraft through the whole path, from the list on the screen to the lines of the
// saved file. The other tests vary one step of this path.
TEST(AircraftFile, TurnsTheChosenGearIntoLoadedAreasAndPositions) {
  PrepSession prep;
  prep.writeFile("ACDATA", oneAircraft);
  const Session session = prep.run(aircraftScript(joined({{"1"}, confirmed})));
  EXPECT_EQ(session.status, 0);
  // The prompt for typed loads comes after empty lines that clear the screen, so the two newlines
  // in the search match that screen. It must not appear when the gear supplies the loads.
  EXPECT_EQ(session.screen.find("\n\n" + std::string("ENTER NUMBER OF LOADED AREAS")),
            std::string::npos);
  // Typed answers are not part of the captured screen, so each prompt is followed directly by what
  // the program prints next. The design load of 100.0 in the file is shown as 100000 lb, and the
  // last line expected is the start of the loaded-area review.
  EXPECT_NE(
      session.screen.find("ENTER 1 OR 2 ==> \n"
                          "THERE ARE CURRENTLY  1 AIRCRAFT IN \"ACDATA\"\n"
                          "\n"
                          "AIRCRAFT        AIRCRAFT           AIRCRAFT        AIRCRAFT\n"
                          " ID NO.    TITLE-DESCRIPTION        ID NO.    TITLE-DESCRIPTION\n"
                          "********  ********************     ********  ********************\n"
                          "    1     TWIN WHEEL TEST     \n"
                          "INPUT ID NO. FOR AIRCRAFT TO BE CONSIDERED ==> \n"
                          "\n"
                          "    TWIN WHEEL TEST     \n"
                          "         DESIGN LOAD=  100000. LBS IS THIS OK (Y/N) <CR>=Y ==> \n"
                          "\n"
                          "AIRCRAFT TO BE EVALUATED : \n"
                          "    1          TWIN WHEEL TEST                 100000.\n"
                          "IS THIS CORRECT (Y/N) <CR>=Y  ==> \n"
                          "\n"
                          "1) NUMBER OF LOADED AREAS :  2\n"),
      std::string::npos)
      << session.screen;
  // 100 000 x .95 / 2 = 47 500 lb on each wheel, with the x and y of each wheel taken in pairs
  // from the wheel line.
  EXPECT_EQ(savedLoads(prep), (std::vector<std::string>{"   47500.   6.000     .00     .00",
                                                        "   47500.   6.000   30.00     .00"}));
  // The points are (0, 0) and (15, 0). All eight depths under the first come before those under
  // the second, which makes 16 positions.
  const std::vector<std::string> under0 = depthsUnder("      .00     .00");
  const std::vector<std::string> under15 = depthsUnder("    15.00     .00");
  std::vector<std::string> positions = under0;
  positions.insert(positions.end(), under15.begin(), under15.end());
  EXPECT_EQ(savedPositions(prep), positions);
  // The positions are reviewed, not asked.
  EXPECT_EQ(session.screen.find("ENTER NUMBER OF EVALUATION POSITIONS"), std::string::npos);
}

// The depths lie on the interfaces as the file holds them: thicknesses
// of 4.04 and 11.96 in. are saved as 4.0 and 12.0.
TEST(AircraftFile, PlacesTheDepthsOnTheSavedInterfaces) {
  // The answers start with the title, followed by modulus, thickness, Poisson's ratio and slip for
  // each layer. Index 2 is therefore the thickness of layer 1 and index 6 that of layer 2.
  Script layers = exampleLayers;
  layers[2] = "4.04";
  layers[6] = "11.96";
  PrepSession prep;
  prep.writeFile("ACDATA", oneAircraft);
  // The script is written out because aircraftScript always types the unchanged exampleLayers.
  const Session session = prep.run(joined(
      {exampleFileName, oneProblem, layers, save, aircraftSource, {"1"}, confirmed, save, save}));
  EXPECT_EQ(session.status, 0);
  const std::vector<std::string> positions = savedPositions(prep);
  // Stops the test here if lines are missing, since the range of eight below needs them.
  ASSERT_EQ(positions.size(), 16u);
  // The first interface is the telling one: a depth taken from the typed 4.04 would be saved as
  // 4.04, not 4.00. The second would not show the difference, because 4.04 + 11.96 and 4.0 + 12.0
  // both give 16.
  const std::vector<std::string> under0 = depthsUnder("      .00     .00");
  EXPECT_EQ(std::vector<std::string>(positions.begin(), positions.begin() + 8), under0);
}

// The wheel line is taken even when the gear has no wheels to read from it.
TEST(AircraftFile, TakesEveryLineOfTheGearEvenWithoutWheels) {
  // The header gives 0 wheels and 1 offset point. If the wheel line were skipped for want of
  // wheels, 99.0 99.0 would be read as the offset point, and the positions would lie there instead
  // of at (5, 6).
  PrepSession prep;
  prep.writeFile("ACDATA",
                 " 1\n'NO WHEELS' 10.0 0.0 1.0 1.0 0.0 5.0 0 1\n99.0 99.0\n5.0 6.0\n0\n0\n0\n");
  const Session session = prep.run(aircraftScript(joined({{"1"}, confirmed})));
  EXPECT_EQ(session.status, 0);
  // A count of 0 is saved with no load lines, and the positions are still built from the offset
  // point.
  EXPECT_TRUE(savedLoads(prep).empty());
  EXPECT_EQ(savedPositions(prep), depthsUnder("     5.00    6.00"));
}

// A gear of as many wheels as a problem holds fills every loaded area.
TEST(AircraftFile, TakesAGearOfTwentyWheels) {
  // Twenty wheels in a row at x = 0, 10 and so on up to 190, with y = 0. The load on each is 200
  // 000 x 1.0 / 20 = 10 000 lb.
  std::string wheels;
  for (int wheel = 0; wheel < 20; ++wheel) wheels += std::to_string(10 * wheel) + ".0 0.0 ";
  PrepSession prep;
  prep.writeFile("ACDATA", " 1\n'TWENTY WHEELS' 200.0 0.0 1.0 20.0 0.0 5.0 20 1\n" + wheels +
                               "\n0.0 0.0\n0\n0\n0\n");
  const Session session = prep.run(aircraftScript(joined({{"1"}, confirmed})));
  EXPECT_EQ(session.status, 0) << session.errors;
  const std::vector<std::string> loads = savedLoads(prep);
  // The count is asserted first because front() and back() need a list that is not empty.
  ASSERT_EQ(loads.size(), 20u);
  EXPECT_EQ(loads.front(), "   10000.   5.000     .00     .00");
  EXPECT_EQ(loads.back(), "   10000.   5.000  190.00     .00");
}

// The gear fills its wheels only: a loaded area that a raised count brings
// in afterwards shows what the working problem held before (here the
// zeros of the start), and its radius of 0 is refused at saving.
TEST(AircraftFile, ARaisedCountAfterTheGearShowsTheEntriesLeftOver) {
  // The answers 1 and 3 raise the count from 2 to 3 in the review. The save after them is refused
  // and leaves the review open, so 1 and 2 can put the count back before the loads and then the
  // positions are saved.
  PrepSession prep;
  prep.writeFile("ACDATA", oneAircraft);
  const Session session = prep.run(joined({exampleFileName,
                                           oneProblem,
                                           exampleLayers,
                                           save,
                                           aircraftSource,
                                           {"1"},
                                           confirmed,
                                           {"1", "3"},
                                           save,
                                           {"1", "2"},
                                           save,
                                           save}));
  EXPECT_EQ(session.status, 0) << session.errors;
  // Item 1 of the review is the count, so loaded area n is item n + 1 and area 3 appears as item
  // 4.
  EXPECT_NE(session.screen.find(" 4) LOADED AREA NUMBER  3\n"
                                "    RADIUS OF LOADED AREA (IN) :       .00\n"
                                "    VERTICAL LOAD (LB)         :        0.\n"
                                "    X-COORDINATE  (IN)         :       .00\n"
                                "    Y-COORDINATE  (IN)         :       .00\n"),
            std::string::npos)
      << session.screen;
  // Exactly one refusal: the second save, with the count back at 2, does not check area 3.
  EXPECT_EQ(occurrences(session.screen, " LOADED AREA 3: RADIUS MUST BE FROM .001 TO 999.999 IN.!"),
            1u);
  // Neither the raised count nor the refused save changes the two wheels from the gear.
  EXPECT_EQ(savedLoads(prep), (std::vector<std::string>{"   47500.   6.000     .00     .00",
                                                        "   47500.   6.000   30.00     .00"}));
}

// Gives the number of aircraft in the file and the list expected for it.
struct ListCase {
  int aircraft;
  // The complete text between the underlined heading and the ID prompt.
  std::string rows;
};

// GoogleTest finds this function by the type of its argument and uses it to name the case in a
// failure message, instead of dumping the bytes of the struct.
void PrintTo(const ListCase& row, std::ostream* out) {
  *out << row.aircraft << " aircraft";
}

class AircraftList : public ::testing::TestWithParam<ListCase> {};

// The first column is filled down to row 15 before the second begins, so row r shows aircraft r
// and, where there is one, aircraft r + 15.
TEST_P(AircraftList, HasTwoColumnsOfFifteenRows) {
  const ListCase& row = GetParam();
  PrepSession prep;
  prep.writeFile("ACDATA", numberedAircraft(row.aircraft));
  const Session session = prep.run(aircraftScript(joined({{"1"}, confirmed})));
  EXPECT_EQ(session.status, 0);
  // The rows are searched for together with the heading above and the prompt below, so a row too
  // many fails as surely as a missing one.
  EXPECT_NE(session.screen.find("********  ********************\n" + row.rows +
                                "INPUT ID NO. FOR AIRCRAFT TO BE CONSIDERED ==> "),
            std::string::npos)
      << session.screen;
}

// Four aircraft stay within the first column. With 20, the five beyond 15 stand beside rows 1 to
// 5, and rows 6 to 15 end after the first column.
INSTANTIATE_TEST_SUITE_P(
    Cases, AircraftList,
    ::testing::Values(ListCase{4,
                               "    1     GEAR 1              \n"
                               "    2     GEAR 2              \n"
                               "    3     GEAR 3              \n"
                               "    4     GEAR 4              \n"},
                      ListCase{20,
                               "    1     GEAR 1                      16     GEAR 16             \n"
                               "    2     GEAR 2                      17     GEAR 17             \n"
                               "    3     GEAR 3                      18     GEAR 18             \n"
                               "    4     GEAR 4                      19     GEAR 19             \n"
                               "    5     GEAR 5                      20     GEAR 20             \n"
                               "    6     GEAR 6              \n"
                               "    7     GEAR 7              \n"
                               "    8     GEAR 8              \n"
                               "    9     GEAR 9              \n"
                               "   10     GEAR 10             \n"
                               "   11     GEAR 11             \n"
                               "   12     GEAR 12             \n"
                               "   13     GEAR 13             \n"
                               "   14     GEAR 14             \n"
                               "   15     GEAR 15             \n"}));

// The file has 32 aircraft, two more than the list can show. Number 31 exists in the file but is
// refused because it is not listed, while 30, the last one listed, is accepted.
TEST(AircraftFile, ListsTheFirstThirtyAircraftOnly) {
  PrepSession prep;
  prep.writeFile("ACDATA", numberedAircraft(32));
  const Session session = prep.run(aircraftScript({"31", "30", "", ""}));
  EXPECT_EQ(session.status, 0);
  EXPECT_NE(
      session.screen.find("   15     GEAR 15                     30     GEAR 30             \n"
                          " \"ACDATA\" HOLDS 32 AIRCRAFT; ONLY THE FIRST 30 ARE LISTED!\n"),
      std::string::npos)
      << session.screen;
  EXPECT_EQ(occurrences(session.screen, " AIRCRAFT ID NO. MUST BE FROM 1 TO 30!"), 1u);
  // GEAR 30 carries 30 x 10 000 = 300 000 lb.
  EXPECT_EQ(savedLoads(prep), std::vector<std::string>{"  300000.   5.000     .00     .00"});
}

TEST(AircraftFile, AsksAgainForAnAircraftNumberOutsideTheList) {
  PrepSession prep;
  prep.writeFile("ACDATA", oneAircraft);
  // 0 and 2 lie just outside a list of one aircraft, x is not a number, and 1 is taken at last.
  const Session session = prep.run(aircraftScript(joined({{"0", "x", "2", "1"}, confirmed})));
  EXPECT_EQ(session.status, 0);
  // Only the two numbers out of range bring the message. The x just repeats the prompt, which is
  // why the prompt below is counted four times but the message twice.
  EXPECT_EQ(occurrences(session.screen, "==>  AIRCRAFT ID NO. MUST BE FROM 1 TO 1!\n"), 2u);
  EXPECT_EQ(occurrences(session.screen, "INPUT ID NO. FOR AIRCRAFT TO BE CONSIDERED ==> "), 4u);
  EXPECT_EQ(savedLoads(prep).size(), 2u);
}

// Answering n to the design load asks for another one, typed in pounds and not in thousands as the
// file has it. The empty answer at the end accepts the summary.
TEST(AircraftFile, TakesANewLoadInsteadOfTheDesignLoad) {
  PrepSession prep;
  prep.writeFile("ACDATA", oneAircraft);
  // A non-number at the new load is asked again.
  const Session session = prep.run(aircraftScript({"1", "n", "heavy", "90000", ""}));
  EXPECT_EQ(session.status, 0);
  // Asked once for the answer heavy and once more for 90000.
  EXPECT_EQ(occurrences(session.screen, "ENTER NEW LOAD IN LBS ==> "), 2u);
  EXPECT_NE(session.screen.find("    1          TWIN WHEEL TEST                  90000.\n"),
            std::string::npos);
  // 90 000 x .95 / 2 on each wheel.
  EXPECT_EQ(savedLoads(prep), (std::vector<std::string>{"   42750.   6.000     .00     .00",
                                                        "   42750.   6.000   30.00     .00"}));
}

// The N at the summary drops aircraft 1 and returns to the list, not to the load source question.
// Aircraft 3 is then accepted with yes and y, so the whole word and the lower-case letter both
// count as yes.
TEST(AircraftFile, StartsOverWhenTheChoiceIsNotCorrect) {
  PrepSession prep;
  prep.writeFile("ACDATA", numberedAircraft(4));
  const Session session = prep.run(aircraftScript({"1", "", "N", "3", "yes", "y"}));
  EXPECT_EQ(session.status, 0);
  EXPECT_EQ(occurrences(session.screen, "THERE ARE CURRENTLY  4 AIRCRAFT"), 2u);
  // The load is that of GEAR 3 alone, so nothing of the rejected aircraft stays behind.
  EXPECT_EQ(savedLoads(prep), std::vector<std::string>{"   30000.   5.000     .00     .00"});
}

// No ACDATA is written here. The example loads follow the source choice directly, because the
// program goes on to typed loads without asking for the source again.
TEST(AircraftFile, MissingFileLeadsToTypedLoads) {
  PrepSession prep;
  const Session session =
      prep.run(joined({exampleFileName, oneProblem, exampleLayers, save, aircraftSource,
                       exampleLoads, save, examplePositions, save}));
  EXPECT_EQ(session.status, 0);
  EXPECT_NE(
      session.screen.find("ENTER 1 OR 2 ==>  ACDATA COULD NOT BE FOUND!!!  MUST ENTER INFO!\n"),
      std::string::npos);
  // The screen gets the short message in the style of the dialogue, while standard error gets the
  // full path and the reason from the system.
  EXPECT_EQ(session.errors, "korvan-prep: cannot open the aircraft data file \"" +
                                (prep.directory() / "ACDATA").string() +
                                "\": No such file or directory\n");
  // The file equals the one from a run with typed loads only, so the failed attempt leaves no
  // trace in it.
  EXPECT_EQ(prep.fileText("check.dat"), exampleDataFile());
}

TEST(AircraftFile, ADirectoryOfThatNameLeadsToTypedLoads) {
  PrepSession prep;
  // The name exists but cannot be read as a file. This must be told apart from a missing file: the
  // screen says OPENED instead of FOUND, and standard error gives a different reason.
  std::filesystem::create_directory(prep.directory() / "ACDATA");
  const Session session =
      prep.run(joined({exampleFileName, oneProblem, exampleLayers, save, aircraftSource,
                       exampleLoads, save, examplePositions, save}));
  EXPECT_EQ(session.status, 0);
  EXPECT_NE(
      session.screen.find("ENTER 1 OR 2 ==>  ACDATA COULD NOT BE OPENED!!!  MUST ENTER INFO!\n"),
      std::string::npos);
  EXPECT_EQ(session.errors, "korvan-prep: cannot open the aircraft data file \"" +
                                (prep.directory() / "ACDATA").string() + "\": Is a directory\n");
  EXPECT_EQ(prep.fileText("check.dat"), exampleDataFile());
}

struct RefusedGearCase {
  std::string firstGear;  // the six lines of aircraft 1
  // The whole message, with its leading blank, as it follows the last prompt.
  std::string refusal;
};

void PrintTo(const RefusedGearCase& row, std::ostream* out) {
  *out << row.refusal;
}

class RefusedGear : public ::testing::TestWithParam<RefusedGearCase> {};

// A gear that a problem cannot hold is refused and the load source asked
// again, below the message: another aircraft can be chosen, or the loads
// typed in.
TEST_P(RefusedGear, AsksForTheLoadSourceAgain) {
  const RefusedGearCase& row = GetParam();
  PrepSession prep;
  // Dropping the first three characters of oneAircraft removes its count line, which leaves its
  // six lines to serve as aircraft 2 of the new file.
  prep.writeFile("ACDATA", " 2\n" + row.firstGear + oneAircraft.substr(3));
  // The first three answers choose and confirm aircraft 1, which is then refused. The next 2 picks
  // ACDATA again, the 2 after it picks aircraft 2, and the two empty answers confirm that one.
  const Session session = prep.run(aircraftScript({"1", "", "", "2", "2", "", ""}));
  EXPECT_EQ(session.status, 0);
  // Only one empty line separates the message from the question. The usual clearing of the screen
  // would push the message out of sight.
  EXPECT_NE(session.screen.find("==> " + row.refusal + "\n\nDO YOU WANT TO:\n"), std::string::npos)
      << session.screen;
  EXPECT_EQ(occurrences(session.screen, "THERE ARE CURRENTLY  2 AIRCRAFT"), 2u);
  // The two loads are the wheels of the second aircraft, so the refused gear adds nothing.
  EXPECT_EQ(savedLoads(prep).size(), 2u);
}

// The first two cases go one past a limit, 21 wheels against 20 and 7 points against 6, and the
// third divides by 0. The gear with 21 wheels has only one pair on its wheel line, yet the message
// is about the count, so the limits are checked before the coordinates are read.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedGear,
    ::testing::Values(
        RefusedGearCase{"'MANY WHEELS' 100.0 0.0 1.0 21.0 0.0 5.0 21 1\n0 0\n0 0\n0\n0\n0\n",
                        " AIRCRAFT 1 HAS 21 WHEELS; A PROBLEM HOLDS 0 TO 20 LOADED AREAS!"},
        RefusedGearCase{"'MANY POINTS' 100.0 0.0 1.0 1.0 0.0 5.0 1 7\n0 0\n0 0\n0\n0\n0\n",
                        " AIRCRAFT 1 HAS 7 OFFSET POINTS; AT MOST 6 CAN BE EVALUATED!"},
        RefusedGearCase{"'NO DIVISOR' 100.0 0.0 1.0 0.0 0.0 5.0 1 1\n0 0\n0 0\n0\n0\n0\n",
                        " THE LOAD DIVISOR OF AIRCRAFT 1 GIVES NO WHEEL LOAD!"}));

// Describes a faulty file, the answers the program still takes before it meets the fault, and the
// message expected.
struct MalformedCase {
  std::string file;
  Script answers;     // typed in the aircraft dialogue before the fault shows
  std::string fault;  // the start of the message
};

void PrintTo(const MalformedCase& row, std::ostream* out) {
  *out << row.fault;
}

class MalformedFile : public ::testing::TestWithParam<MalformedCase> {};

// A file that does not follow the layout is named with its line, and the
// loads are typed in instead.
TEST_P(MalformedFile, LeadsToTypedLoads) {
  const MalformedCase& row = GetParam();
  PrepSession prep;
  prep.writeFile("ACDATA", row.file);
  // After the fault the typed loads follow at once, so row.answers must end exactly where the
  // fault shows. An extra answer would be read as the number of loaded areas.
  const Session session =
      prep.run(joined({exampleFileName, oneProblem, exampleLayers, save, aircraftSource,
                       row.answers, exampleLoads, save, examplePositions, save}));
  EXPECT_EQ(session.status, 0);
  const std::size_t message = session.screen.find("==>  " + row.fault);
  ASSERT_NE(message, std::string::npos) << session.screen;
  const std::size_t lineEnd = session.screen.find('\n', message);
  // The case gives only the start of the message, so its end is checked here. The closing words
  // are 21 characters long, and the newline makes 22.
  EXPECT_EQ(session.screen.substr(lineEnd - 21, 22), "!!!  MUST ENTER INFO!\n");
  // The search starts at the end of the message, so the prompt must come after it.
  EXPECT_NE(session.screen.find("ENTER NUMBER OF LOADED AREAS ==> ", lineEnd), std::string::npos);
  EXPECT_EQ(prep.fileText("check.dat"), exampleDataFile());
}

// The five lines that follow a header: wheels, offset points and three closing lines.
const std::string aircraftTail = "0.0 0.0 30.0 0.0\n0.0 0.0 15.0 0.0\n0\n0\n0\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFile,
    ::testing::Values(
        MalformedCase{"", {}, "ACDATA, LINE 1: THE FILE ENDS BEFORE THE NUMBER OF AIRCRAFT"},
        MalformedCase{
            "many\n", {}, "ACDATA, LINE 1: THE NUMBER OF AIRCRAFT CANNOT BE READ FROM 'many'"},
        MalformedCase{" 0\n", {}, "ACDATA, LINE 1: THE NUMBER OF AIRCRAFT MUST BE 1 OR MORE"},
        MalformedCase{" 1\n" + std::string(1'000'001, ' '),
                      {},
                      "ACDATA, LINE 2: THE LINE IS LONGER THAN 1000000 CHARACTERS"},
        MalformedCase{" 1\nTWIN WHEEL TEST 100.0 0.0 0.95 2.0 0.0 6.0 2 2\n" + aircraftTail,
                      {},
                      "ACDATA, LINE 2: THE NAME OF AIRCRAFT 1 CANNOT BE READ"},
        MalformedCase{" 1\n'TWIN WHEEL TEST'\n" + aircraftTail,
                      {},
                      "ACDATA, LINE 2: THE DESIGN LOAD OF AIRCRAFT 1 IS MISSING"},
        MalformedCase{" 1\n'TWIN WHEEL TEST' 100.0 0.0 0.95 2.0 0.0 6.0 2 2\n0.0 0.0 30.0 0.0\n"
                      "0.0 0.0 15.0 0.0\n0\n\n0\n",
                      {},
                      "ACDATA, LINE 6: THE CLOSING LINES OF AIRCRAFT 1 IS MISSING"},
        MalformedCase{oneAircraft.substr(0, oneAircraft.size() - 2),
                      {},
                      "ACDATA, LINE 7: THE FILE ENDS BEFORE THE CLOSING LINES OF AIRCRAFT 1"},
        MalformedCase{" 2\n" + oneAircraft.substr(3),
                      {},
                      "ACDATA, LINE 8: THE FILE ENDS BEFORE THE NAME OF AIRCRAFT 2"},
        // Faults of the chosen aircraft's gear show once it is taken.
        MalformedCase{" 1\n'TWIN WHEEL TEST' 100.0 0.0 0.95 2.0 0.0 6.0 2\n" + aircraftTail,
                      {"1", "", ""},
                      "ACDATA, LINE 2: THE NUMBER OF OFFSET POINTS OF AIRCRAFT 1 IS MISSING"},
        MalformedCase{" 1\n'TWIN WHEEL TEST' 100.0 0.0 0.95 2.0 0.0 6.0 2 2\n0.0 0.0 30.0\n"
                      "0.0 0.0 15.0 0.0\n0\n0\n0\n",
                      {"1", "", ""},
                      "ACDATA, LINE 3: THE Y OF WHEEL 2 OF AIRCRAFT 1 IS MISSING"},
        MalformedCase{" 1\n'TWIN WHEEL TEST' 100.0 0.0 0.95 2.0 0.0 6.0 2 2\n0.0 0.0 30.0 0.0\n"
                      "0.0 0.0 fifteen 0.0\n0\n0\n0\n",
                      {"1", "", ""},
                      "ACDATA, LINE 4: THE X OF OFFSET POINT 2 OF AIRCRAFT 1 CANNOT BE READ FROM "
                      "'fifteen'"}));

}  // namespace
}  // namespace korvan::prep::testing
