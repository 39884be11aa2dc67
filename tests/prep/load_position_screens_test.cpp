// The loaded-area and position groups: their entry screens, their review
// screens and changes, the checks of a position against the saved layers,
// and the values refused at saving.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/prep/prep_session.hpp"

namespace korvan::prep::testing {
namespace {

// Feeds whole typed scripts to a PrepSession, then compares the screen text and the lines of the
// file it wrote. A script joins its answers in the order the questions come: file name, number of
// problems, layers, loads, positions, with a "0" saving each group, so one answer too many or too
// few shifts all that follow. This shared start leaves 13 lines in the file. The load group
// therefore has its count at index 15 and its areas from index 18; the position group follows the
// last area, so its indexes move with the number of areas.
const Script exampleUpToLoads = joined({exampleFileName, oneProblem, exampleLayers, save});

// Typed answers do not appear in the screen text, so a review screen follows the "==> " of the
// last question directly. Position 2 lies on the interface at 4.00 in. and belongs to layer 2
// because that layer was typed; the depth alone does not decide it.
TEST(LoadAndPositionReview, ShowTheExampleGroups) {
  PrepSession prep;
  const Session session = prep.run(exampleScript());
  EXPECT_NE(session.screen.find("==> \n\n"
                                "1) NUMBER OF LOADED AREAS :  1\n"
                                " 2) LOADED AREA NUMBER  1\n"
                                "    RADIUS OF LOADED AREA (IN) :      5.35\n"
                                "    VERTICAL LOAD (LB)         :     9000.\n"
                                "    X-COORDINATE  (IN)         :       .00\n"
                                "    Y-COORDINATE  (IN)         :       .00\n"
                                "ENTER NUMBER TO CHANGE - 0 TO SAVE ==> "),
            std::string::npos)
      << session.screen;
  EXPECT_NE(session.screen.find("==> \n\n"
                                " 1) NUMBER OF EVALUATION POSITIONS :  2\n"
                                "   POSITION  LAYER   X, IN.    Y, IN.    Z, IN.\n"
                                " 2)      1       1        .00       .00       .00\n"
                                " 3)      2       2        .00       .00      4.00\n"
                                "ENTER NUMBER TO CHANGE - 0 TO SAVE ==> "),
            std::string::npos)
      << session.screen;
}

// Problem 2 raises its counts on the review screens: the entries that come
// in show, and save, what problem 1 left in them.
TEST(LoadAndPositionReview, ARaisedCountBringsInTheValuesLeftOver) {
  // Three areas and three positions, one more of each than problem 2 types at first. The third
  // ones, 4500 lb on a 4 in. radius at Y 20 and layer 3 at depth 20, are the values problem 2 must
  // find again.
  const Script problem1 =
      joined({exampleLayers,
              save,
              typedLoads,
              {"3", "9000", "5.35", "0", "0", "9000", "5.35", "13.5", "0", "4500", "4", "0", "20"},
              save,
              {"3", "1", "0", "0", "0", "2", "0", "0", "4", "3", "0", "0", "20"},
              save});
  // On both review screens item 1 is the count and item n + 1 is entry n. So {"1", "3"} raises the
  // areas from 2 to 3 without a question about the new one. In the positions, "1", "3" does the
  // same, and the next "3" opens position 2, which changes from X 10 to X 5 in layer 1 at depth 2.
  const Script problem2 = joined({exampleLayers,
                                  save,
                                  typedLoads,
                                  {"2", "12000", "6", "0", "0", "12000", "6", "14", "0"},
                                  {"1", "3"},
                                  save,
                                  {"2", "1", "0", "0", "0", "1", "10", "0", "2"},
                                  {"1", "3", "3", "1", "5", "0", "2"},
                                  save});
  PrepSession prep;
  const Session session = prep.run(joined({{"two.dat", "2"}, problem1, problem2}));
  EXPECT_EQ(session.status, 0);
  EXPECT_NE(session.screen.find(" 4) LOADED AREA NUMBER  3\n"
                                "    RADIUS OF LOADED AREA (IN) :      4.00\n"
                                "    VERTICAL LOAD (LB)         :     4500.\n"
                                "    X-COORDINATE  (IN)         :       .00\n"
                                "    Y-COORDINATE  (IN)         :     20.00\n"),
            std::string::npos);
  EXPECT_NE(session.screen.find(" 4)      3       3        .00       .00     20.00\n"),
            std::string::npos);

  const std::vector<std::string> lines = linesOf(prep.fileText("two.dat"));
  // Three lines open the file, each problem has 10 layer lines, and each load or position group
  // has 5 lines before its 3 entries: 55 in all. The assertion ends the test before the fixed
  // offsets below could reach past a shorter file.
  ASSERT_EQ(lines.size(), 3u + 2 * 10 + 2 * (5 + 3) + 2 * (5 + 3));
  const std::vector<std::string> problem2Loads(lines.begin() + 44, lines.begin() + 47);
  // The first two lines were typed for problem 2; the third comes from problem 1 and was never
  // typed again.
  EXPECT_EQ(problem2Loads, (std::vector<std::string>{"   12000.   6.000     .00     .00",
                                                     "   12000.   6.000   14.00     .00",
                                                     "    4500.   4.000     .00   20.00"}));
  const std::vector<std::string> problem2Positions(lines.end() - 3, lines.end());
  // The middle line holds the X of 5 given on the review screen, not the 10 of the first entry.
  // The last one is the position left from problem 1.
  EXPECT_EQ(problem2Positions, (std::vector<std::string>{"    1      .00     .00     .00",
                                                         "    1     5.00     .00    2.00",
                                                         "    3      .00     .00   20.00"}));
}

TEST(LoadAndPositionEntry, CountsBeyondTheCapacitiesAreAskedAgain) {
  PrepSession prep;
  // The counts are tried both at first entry and through item 1 of the review screen. After a
  // refusal only the count is asked again, so the next answer is another count and no entry is
  // lost.
  const Session session = prep.run(joined({exampleUpToLoads,
                                           typedLoads,
                                           {"21", "-1", "x", "1"},
                                           {"9000", "5.35", "0", "0"},
                                           {"1", "25", "1"},
                                           save,
                                           {"51", "1"},
                                           {"1", "0", "0", "0"},
                                           {"1", "-3", "1"},
                                           save}));
  EXPECT_EQ(session.status, 0);
  // The three refusals are for 21, -1 and the 25 typed on the review screen. The "x" is asked
  // again without this message.
  EXPECT_EQ(occurrences(session.screen, " THE NUMBER OF LOADED AREAS MUST BE FROM 0 TO 20!"), 3u);
  // One refusal is for 51 at entry, the other for -3 on the review screen.
  EXPECT_EQ(
      occurrences(session.screen, " THE NUMBER OF EVALUATION POSITIONS MUST BE FROM 0 TO 50!"), 2u);
  // With one area the load group ends at index 18, so the position group starts at 19 and has its
  // count at 21.
  const std::vector<std::string> lines = linesOf(prep.fileText("check.dat"));
  EXPECT_EQ(lines[15], "           1");
  EXPECT_EQ(lines[21], "           1");
}

// A count equal to the capacity is taken, and every entry up to it saved.
TEST(LoadAndPositionEntry, CountsAtTheCapacitiesAreTaken) {
  Script loads = {"20"};
  for (int area = 1; area <= 20; ++area) {
    // Each area gets its own X, 10 to 200, so that the line of the twentieth area cannot be
    // mistaken for another.
    loads.insert(loads.end(), {"1000", "5", std::to_string(10 * area), "0"});
  }
  Script positions = {"50"};
  for (int position = 1; position <= 50; ++position) {
    // Layer 5 begins at 46 in. and has no lower end, so depth 50 passes the layer check for every
    // position.
    positions.insert(positions.end(), {"5", std::to_string(position), "0", "50"});
  }
  PrepSession prep;
  const Session session =
      prep.run(joined({exampleUpToLoads, typedLoads, loads, save, positions, save}));
  EXPECT_EQ(session.status, 0) << session.errors;
  EXPECT_EQ(session.screen.find("MUST BE FROM 0 TO"), std::string::npos);
  const std::vector<std::string> lines = linesOf(prep.fileText("check.dat"));
  // The areas fill indexes 18 to 37, which moves the count of positions to index 40.
  ASSERT_EQ(lines.size(), 13u + 5 + 20 + 5 + 50);
  EXPECT_EQ(lines[15], "          20");
  EXPECT_EQ(lines[37], "    1000.   5.000  200.00     .00");
  EXPECT_EQ(lines[40], "          50");
  EXPECT_EQ(lines.back(), "    5    50.00     .00   50.00");
}

// Coordinates of 100 in. and more in magnitude fill their F7.2 fields:
// 1000 and -100 are inside them, and so are the limits themselves.
TEST(LoadAndPositionReview, CoordinatesOfAHundredAndMoreAreSaved) {
  PrepSession prep;
  // F7.2 holds seven characters: 9999.99 and -999.99 fill it exactly, which is why the positive
  // limit has one digit more than the negative one. The positions are in layer 5 because depths of
  // 100 and 1000 in. are allowed only there.
  const Session session =
      prep.run(joined({exampleUpToLoads,
                       typedLoads,
                       {"2", "9000", "5.35", "1000", "-100"},
                       {"9000", "5.35", "9999.99", "-999.99"},
                       save,
                       {"2", "5", "1000", "-100", "100", "5", "-999.99", "9999.99", "1000"},
                       save}));
  EXPECT_EQ(session.status, 0) << session.errors;
  EXPECT_EQ(session.screen.find("COORDINATE MUST BE"), std::string::npos) << session.screen;
  const std::vector<std::string> lines = linesOf(prep.fileText("check.dat"));
  ASSERT_EQ(lines.size(), 13u + 5 + 2 + 5 + 2);
  EXPECT_EQ(lines[18], "    9000.   5.350 1000.00 -100.00");
  EXPECT_EQ(lines[19], "    9000.   5.350 9999.99 -999.99");
  EXPECT_EQ(lines[25], "    5  1000.00 -100.00  100.00");
  EXPECT_EQ(lines[26], "    5  -999.99 9999.99 1000.00");
}

TEST(LoadAndPositionReview, ValuesNeverEnteredAreRefusedAtSaving) {
  // Raising the count brings in an area that holds the starting zeros.
  PrepSession prep;
  // {"1", "2"} adds area 2 without asking for its values, and the first save then fails on its
  // radius of 0. Item 3 is area 2; once its four values are typed the second save succeeds, and
  // the script ends there, before the position group.
  const Session session = prep.run(joined({exampleUpToLoads,
                                           typedLoads,
                                           exampleLoads,
                                           {"1", "2"},
                                           save,
                                           {"3", "9000", "5.35", "13.5", "0"},
                                           save}));
  // Exactly one refusal shows that the save after the correction went through.
  EXPECT_EQ(occurrences(session.screen, " LOADED AREA 2: RADIUS MUST BE FROM .001 TO 999.999 IN.!"),
            1u);
  const std::vector<std::string> lines = linesOf(prep.fileText("check.dat"));
  ASSERT_GE(lines.size(), 20u);
  EXPECT_EQ(lines[15], "           2");
  EXPECT_EQ(lines[19], "    9000.   5.350   13.50     .00");
}

// One area that is accepted while it is typed and refused only when the group is saved, unlike a
// position, which is checked as soon as its depth is given.
struct LoadRefusalCase {
  Script area;  // load, radius, x, y as typed
  std::string refusal;
};

// GoogleTest finds this overload through the namespace of the row type and uses it to name the row
// in a failure; without it the row would be printed as raw bytes.
void PrintTo(const LoadRefusalCase& row, std::ostream* out) {
  *out << describe(row.area);
}

class LoadRefusals : public ::testing::TestWithParam<LoadRefusalCase> {};

TEST_P(LoadRefusals, KeepTheGroupFromBeingSaved) {
  const LoadRefusalCase& row = GetParam();
  PrepSession prep;
  // After the refused save, item 2 opens area 1 again and all four values are typed anew, so each
  // row ends with the example's area whichever value was wrong.
  const Session session = prep.run(joined({exampleUpToLoads,
                                           typedLoads,
                                           {"1"},
                                           row.area,
                                           save,
                                           {"2", "9000", "5.35", "0", "0"},
                                           save}));
  EXPECT_NE(session.screen.find("==> " + row.refusal + "\n"), std::string::npos) << session.screen;
  std::vector<std::string> expected = exampleLines();
  // 13 lines up to the layers, 5 that open the load group and 1 area. Comparing the whole file
  // also shows that the refused save left no lines behind.
  expected.resize(19);
  EXPECT_EQ(linesOf(prep.fileText("check.dat")), expected);
}

// The coordinate rows are just past what F7.2 can hold: 10000.00 and -1000.00 both need eight
// characters. A radius of -5.000 would fit its field; it is refused because the range starts at
// .001.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadRefusals,
    ::testing::Values(
        LoadRefusalCase{{"10000000", "5.35", "0", "0"},
                        " LOADED AREA 1: VERTICAL LOAD MUST BE FROM -999999 TO 9999999 LB!"},
        // .0004 in. is written as .000.
        LoadRefusalCase{{"9000", ".0004", "0", "0"},
                        " LOADED AREA 1: RADIUS MUST BE FROM .001 TO 999.999 IN.!"},
        LoadRefusalCase{{"9000", "-5", "0", "0"},
                        " LOADED AREA 1: RADIUS MUST BE FROM .001 TO 999.999 IN.!"},
        LoadRefusalCase{{"9000", "5.35", "10000", "0"},
                        " LOADED AREA 1: X-COORDINATE MUST BE FROM -999.99 TO 9999.99 IN.!"},
        LoadRefusalCase{{"9000", "5.35", "0", "-1000"},
                        " LOADED AREA 1: Y-COORDINATE MUST BE FROM -999.99 TO 9999.99 IN.!"}));

// The answers for one position: layer, X, Y, Z. The number of Y prompts tells how far back a
// refusal goes, since a repeated layer question does not reach Y while a refused depth repeats the
// whole position.
struct PositionEntryCase {
  Script typed;          // the answers for position 1, retries included
  std::string refusal;   // shown once, or nothing
  std::string saved;     // the position's line in the file
  std::size_t yPrompts;  // how often Y was asked
};

void PrintTo(const PositionEntryCase& row, std::ostream* out) {
  *out << describe(row.typed);
}

class PositionEntry : public ::testing::TestWithParam<PositionEntryCase> {};

// The example's layers end at depths 4, 16, 26 and 46 in.
TEST_P(PositionEntry, RefusesPositionsOutsideTheirLayer) {
  const PositionEntryCase& row = GetParam();
  PrepSession prep;
  const Session session =
      prep.run(joined({exampleUpToLoads, typedLoads, exampleLoads, save, {"1"}, row.typed, save}));
  EXPECT_EQ(session.status, 0);
  // Rows without a refusal must skip this check: the search text would shrink to "==> " and a line
  // end, which also stands before the review screens.
  if (!row.refusal.empty()) {
    EXPECT_EQ(occurrences(session.screen, "==> " + row.refusal + "\n"), 1u) << session.screen;
  }
  // The loaded area's Y prompt has the same words.
  EXPECT_EQ(occurrences(session.screen, "Y-COORDINATE (IN)   ==> ") - 1, row.yPrompts);
  // The position group comes last and holds a single position, so its line is the last of the
  // file.
  EXPECT_EQ(linesOf(prep.fileText("check.dat")).back(), row.saved);
}

const std::string surface = "    1      .00     .00     .00";

// Both ends of a layer belong to it: 16 is accepted in layer 2 and 46 in layer 5, while 3.99 and
// 45.99 lie just above them. In the last row "x" repeats the layer and the next "x" repeats X; "y"
// is the first Y prompt, -3 answers the second, and the bad "z" leads to a third, whose 0 replaces
// the -3.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionEntry,
    ::testing::Values(
        PositionEntryCase{
            {"6", "1", "0", "0", "0"}, " LAYER NUMBER MUST BE FROM 1 TO 5!", surface, 1},
        PositionEntryCase{{"2", "0", "0", "0", "1", "0", "0", "0"},
                          " POSITION 1: DEPTH .00 LIES IN LAYER 1 ONLY!",
                          surface,
                          2},
        PositionEntryCase{{"1", "0", "0", "-1", "1", "0", "0", "0"},
                          " POSITION 1: DEPTH MUST NOT BE NEGATIVE!",
                          surface,
                          2},
        PositionEntryCase{{"1", "0", "0", "4.01", "1", "0", "0", "0"},
                          " POSITION 1: DEPTH MUST BE FROM .00 TO 4.00 IN. IN LAYER 1!",
                          surface,
                          2},
        // 4.004 is written as 4.00, on the interface.
        PositionEntryCase{{"1", "0", "0", "4.004"}, "", "    1      .00     .00    4.00", 1},
        PositionEntryCase{{"2", "0", "0", "3.99", "2", "0", "0", "16"},
                          " POSITION 1: DEPTH MUST BE FROM 4.00 TO 16.00 IN. IN LAYER 2!",
                          "    2      .00     .00   16.00",
                          2},
        PositionEntryCase{{"5", "0", "0", "45.99", "5", "0", "0", "46"},
                          " POSITION 1: DEPTH MUST BE 46.00 IN. OR MORE IN LAYER 5!",
                          "    5      .00     .00   46.00",
                          2},
        PositionEntryCase{{"1", "0", "10000", "0", "1", "0", "0", "0"},
                          " POSITION 1: Y-COORDINATE MUST BE FROM -999.99 TO 9999.99 IN.!",
                          surface,
                          2},
        // A failed X asks X again; a failed Y or Z goes back to Y.
        PositionEntryCase{{"x", "1", "x", "2.5", "y", "-3", "z", "0", "0"},
                          "",
                          "    1     2.50     .00     .00",
                          3}));

TEST(PositionReview, ListsTwentyFivePositionsInTwoColumns) {
  Script positions = {"25"};
  for (int i = 1; i <= 25; ++i) {
    // X equals the position number, so each cell of the table shows which position it came from.
    positions.insert(positions.end(), {"5", std::to_string(i), "0", "50"});
  }
  PrepSession prep;
  const Session session =
      prep.run(joined({exampleUpToLoads, typedLoads, exampleLoads, save, positions, save}));
  EXPECT_EQ(session.status, 0);
  // The left column holds positions 1 to 15 and the right one starts at 16, so 25 positions give
  // ten full rows and five with the left column alone. Item numbers stay one above the position,
  // as in 17) for position 16. Coordinates have one decimal here but two in the file.
  EXPECT_NE(session.screen.find(
                "==> \n\n"
                " 1) NUMBER OF EVALUATION POSITIONS : 25\n"
                "    POS LAYER X, IN. Y, IN. Z, IN.      POS LAYER X, IN. Y, IN. Z, IN.\n"
                " 2)   1   5      1.0     .0   50.0  17)  16   5     16.0     .0   50.0 \n"
                " 3)   2   5      2.0     .0   50.0  18)  17   5     17.0     .0   50.0 \n"
                " 4)   3   5      3.0     .0   50.0  19)  18   5     18.0     .0   50.0 \n"
                " 5)   4   5      4.0     .0   50.0  20)  19   5     19.0     .0   50.0 \n"
                " 6)   5   5      5.0     .0   50.0  21)  20   5     20.0     .0   50.0 \n"
                " 7)   6   5      6.0     .0   50.0  22)  21   5     21.0     .0   50.0 \n"
                " 8)   7   5      7.0     .0   50.0  23)  22   5     22.0     .0   50.0 \n"
                " 9)   8   5      8.0     .0   50.0  24)  23   5     23.0     .0   50.0 \n"
                "10)   9   5      9.0     .0   50.0  25)  24   5     24.0     .0   50.0 \n"
                "11)  10   5     10.0     .0   50.0  26)  25   5     25.0     .0   50.0 \n"
                "12)  11   5     11.0     .0   50.0\n"
                "13)  12   5     12.0     .0   50.0\n"
                "14)  13   5     13.0     .0   50.0\n"
                "15)  14   5     14.0     .0   50.0\n"
                "16)  15   5     15.0     .0   50.0\n"
                "ENTER NUMBER TO CHANGE - 0 TO SAVE ==> "),
            std::string::npos)
      << session.screen;
  const std::vector<std::string> lines = linesOf(prep.fileText("check.dat"));
  EXPECT_EQ(lines.size(), 19u + 5 + 25);
  EXPECT_EQ(lines.back(), "    5    25.00     .00   50.00");
}

// Beyond 30 positions the left column runs on to positionCount - 15, so the
// middle positions show in both columns (the example file's 6-wheel gear
// has 4 offset points: 32 positions).
TEST(PositionReview, ListsMoreThanThirtyPositionsWithTheMiddleOnesTwice) {
  PrepSession prep;
  // The copy has to be in the session's directory before the run, whose "2" at the load question
  // takes a gear from that file instead of typed loads. This form of copy_file throws if it fails,
  // so a missing source file stops the test here.
  std::filesystem::copy_file(std::filesystem::path(KORVAN_SOURCE_DIR) / "examples" / "ACDATA",
                             prep.directory() / "ACDATA");
  // No position is typed: the group arrives filled in, and the two saves accept first the loads
  // and then the positions.
  const Session session = prep.run(joined({exampleUpToLoads, {"2", "5", "", ""}, save, save}));
  EXPECT_EQ(session.status, 0);
  // The 32 positions are eight for each of the 4 points. Position 16 therefore closes the second
  // point, at the bottom of layer 4, and stands beside position 1.
  EXPECT_NE(session.screen.find(
                " 1) NUMBER OF EVALUATION POSITIONS : 32\n"
                "    POS LAYER X, IN. Y, IN. Z, IN.      POS LAYER X, IN. Y, IN. Z, IN.\n"
                " 2)   1   1       .0     .0     .0  17)  16   4     27.5     .0   46.0 \n"),
            std::string::npos)
      << session.screen;
  // The left column has 32 - 15 = 17 rows, and row n pairs position n with n + 15. Positions 16
  // and 17 are thus in the right column of rows 1 and 2 and again in the left column of the last
  // two rows, beside 31 and 32.
  EXPECT_NE(session.screen.find(
                "17)  16   4     27.5     .0   46.0  32)  31   4     27.5   57.0   26.0 \n"
                "18)  17   1       .0   57.0     .0  33)  32   4     27.5   57.0   46.0 \n"
                "ENTER NUMBER TO CHANGE - 0 TO SAVE ==> "),
            std::string::npos)
      << session.screen;
}

}  // namespace
}  // namespace korvan::prep::testing
