// Files written by the generator, read back by korvan's reader: every value
// comes back as entered, rounded to the decimals of its field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "analysis/data_file/problem_reader.hpp"
#include "analysis/problem/problem.hpp"
#include "common/free_form.hpp"
#include "tests/prep/prep_session.hpp"

namespace korvan::prep::testing {
namespace {

// Layers 1 to 3 take four answers each, layer 4 has no slip value and layer 5 has only modulus and
// ratio. The dialogue takes answers strictly in order, so one answer added or dropped shifts the
// meaning of all that follow.
const Script typedProblem = {
    "ROUND TRIP 1",
    // layers 1 to 5: modulus, thickness, Poisson's ratio, slip
    "123456.7", "3.96", ".347", "2.6", "45000.2", "12.04", ".4", "1", "20000", "10", "0.45", "1000",
    "15000", "20.01", ".45", "9999.5", ".5",
    // save, typed loads
    "0", "1", "2", "9000.4", "5.3456", "0", "0", "9000", "5.3456", "12.3449", "-0.004",
    // save, positions
    "0", "3", "1", "0", "0", "0", "2", "6.17", "0", "4.004", "5", "0", "0", "46.05", "0"};

// Only layer 1 is given a slip value here, 0; layers 2 and 3 go straight from ratio to the next
// modulus.
const Script aircraftProblem = {"ROUND TRIP 2", "500000", "4", ".35", "0", "50000", "12", ".4",
                                "20000", "10", ".45", "15000", "20", ".45", "10000", ".45",
                                // save, the aircraft file's dual tandem gear with its design load
                                "0", "2", "4", "", "",
                                // save both groups
                                "0", "0"};

TEST(RoundTrip, KorvanReadsTheValuesAsEnteredRoundedToTheirFields) {
  PrepSession prep;
  // The dialogue runs in this directory, so the aircraft file must be there before the script
  // picks a gear from it.
  std::filesystem::copy_file(std::filesystem::path(KORVAN_SOURCE_DIR) / "examples" / "ACDATA",
                             prep.directory() / "ACDATA");
  const Session session = prep.run(joined({{"trip.dat", "2"}, typedProblem, aircraftProblem}));
  ASSERT_EQ(session.status, 0) << session.errors;

  std::ifstream file(prep.directory() / "trip.dat");
  freeform::StreamLineSource lines(file);
  freeform::Reader reader(lines);
  std::int32_t problemCount = 0;
  ASSERT_FALSE(readFileHeader(reader, problemCount));
  EXPECT_EQ(problemCount, 2);

  // One reader serves the header and both problems, so the calls must follow the order of the
  // file. The second reading reuses this object, so the first problem's values must be checked
  // before it.
  Problem problem;
  ProblemReading reading = readProblem(reader, problem);
  ASSERT_FALSE(reading.failure);
  EXPECT_EQ(reading.unanalysable, "");
  EXPECT_EQ(problem.title.substr(0, 13), "ROUND TRIP 1 ");
  // Moduli round to whole numbers: 123456.7 gives 123457, and 9999.5 carries into a fifth digit as
  // 10000.
  EXPECT_EQ(problem.modulus, (std::array<double, 5>{123457.0, 45000.0, 20000.0, 15000.0, 10000.0}));
  EXPECT_EQ(problem.poissonRatio, (std::array<double, 5>{0.35, 0.40, 0.45, 0.45, 0.50}));
  EXPECT_EQ(problem.thickness, (std::array<double, 4>{4.0, 12.0, 10.0, 20.0}));
  EXPECT_EQ(problem.slip, (std::array<double, 3>{3.0, 1.0, 1000.0}));
  ASSERT_EQ(problem.loadedAreaCount, 2);
  EXPECT_EQ(problem.load[0], 9000.0);
  EXPECT_EQ(problem.radius[0], 5.346);
  // 12.3449 must be rounded once: going through 12.345 could end at 12.35.
  EXPECT_EQ(problem.x[1], 12.34);
  // -0.004 rounds to zero; the comparison holds for 0.0 and -0.0 alike.
  EXPECT_EQ(problem.y[1], 0.0);
  ASSERT_EQ(problem.positionCount, 3);
  EXPECT_EQ(problem.positionLayer[1], 2);
  EXPECT_EQ(problem.positionX[1], 6.17);
  EXPECT_EQ(problem.positionZ[1], 4.0);
  EXPECT_EQ(problem.positionLayer[2], 5);
  EXPECT_EQ(problem.positionZ[2], 46.05);

  reading = readProblem(reader, problem);
  ASSERT_FALSE(reading.failure);
  EXPECT_EQ(reading.unanalysable, "");
  EXPECT_EQ(problem.slip, (std::array<double, 3>{0.0, 0.0, 1.0}));
  // 350 000 lb x .95 / 8 = 41 562.5 lb on each of the four wheels.
  ASSERT_EQ(problem.loadedAreaCount, 4);
  // The exact half, 41562.5, goes up; rounding halves to even would give 41562.
  EXPECT_EQ(problem.load[3], 41563.0);
  EXPECT_EQ(problem.radius[3], 8.1);
  EXPECT_EQ(problem.x[3], 44.0);
  EXPECT_EQ(problem.y[3], 58.0);
  ASSERT_EQ(problem.positionCount, 24);
  EXPECT_EQ(problem.positionLayer[7], 4);
  // 46 is 4 + 12 + 10 + 20, the bottom of layer 4.
  EXPECT_EQ(problem.positionZ[7], 46.0);
  // Half of the fourth wheel's 44 and 58, at the surface.
  EXPECT_EQ(problem.positionX[16], 22.0);
  EXPECT_EQ(problem.positionY[16], 29.0);
  EXPECT_EQ(problem.positionZ[16], 0.0);
  // Depth 4 is the interface of layers 1 and 2, so the layer number decides which side is meant.
  EXPECT_EQ(problem.positionLayer[18], 2);
  EXPECT_EQ(problem.positionZ[18], 4.0);
}

}  // namespace
}  // namespace korvan::prep::testing
