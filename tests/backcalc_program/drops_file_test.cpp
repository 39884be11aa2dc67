// The drops file: a good file read whole, and each fault named by its line,
// column and value, a bad row leaving the others readable.

#include "backcalc_program/drops_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvan::backcalc {
namespace {

constexpr const char* header =
    "units,SI\n"
    "station,load,radius,0,200,300,450,600,900,1200\n";

// The two rows cover the forms a cell may take: a quoted station with a comma in it, spaces around
// a value, a line ended by a carriage return and a line feed, and an empty sensor cell.
TEST(DropsFile, ReadsEveryRowWithTheHeadersOffsets) {
  const auto read = readDropsFile(std::string(header) +
                                  "# a comment, then a blank line\n\n"
                                  "\"km 1,250\",49.8,150,402.1,301.7,255,197.3,152.2,95.1,64\r\n"
                                  "km 1.300 , 50.1 ,150,410,310,260,200,150,,60\n");
  ASSERT_TRUE(std::holds_alternative<DropsFile>(read));
  const DropsFile& file = std::get<DropsFile>(read);
  EXPECT_EQ(file.units, Units::si);
  EXPECT_FALSE(file.pressureGiven);
  EXPECT_EQ(file.offsets, (std::vector<double>{0, 200, 300, 450, 600, 900, 1200}));
  ASSERT_EQ(file.rows.size(), 2u);
  const DropRow& first = file.rows[0];
  EXPECT_EQ(first.line, 5);
  EXPECT_EQ(first.fault, "");
  EXPECT_EQ(first.drop.station, "km 1,250");
  EXPECT_EQ(first.drop.load, 49.8);
  // With a load column the pressure stays unset, so the two ways of giving a load can be told
  // apart.
  EXPECT_FALSE(first.drop.pressure);
  EXPECT_EQ(first.drop.radius, 150);
  EXPECT_EQ(first.drop.deflections.back(), 64);
  // The empty cell: the sensor at 900 mm gave no reading.
  const DropRow& second = file.rows[1];
  EXPECT_EQ(second.station, "km 1.300");
  // The sensor leaves both lists of this drop, 900 from the offsets and its cell from the
  // deflections, so the two stay in step, index by index. The offsets of the file keep all seven.
  EXPECT_EQ(second.drop.offsets, (std::vector<double>{0, 200, 300, 450, 600, 1200}));
  EXPECT_EQ(second.drop.deflections, (std::vector<double>{410, 310, 260, 200, 150, 60}));
}

// The units are accepted in small letters too, although the messages spell them in capitals.
TEST(DropsFile, APressureColumnAndUsUnits) {
  const auto read = readDropsFile("units,us\nstation,pressure,radius,0,12,24\nA,80,5.9,20,12,6\n");
  ASSERT_TRUE(std::holds_alternative<DropsFile>(read));
  const DropsFile& file = std::get<DropsFile>(read);
  EXPECT_EQ(file.units, Units::us);
  ASSERT_EQ(file.rows.size(), 1u);
  EXPECT_EQ(file.rows[0].drop.pressure, 80.0);
  // The load stays 0 when the pressure is given, so a 0 here means that no load was read.
  EXPECT_EQ(file.rows[0].drop.load, 0.0);
}

// A faulty row is kept in its place with its fault as text, and a good row B after it must come
// through untouched. One bad line therefore does not cost the rest of the file.
TEST(DropsFile, EachBadRowNamesItsColumnAndValueAndTheOthersStand) {
  struct Case {
    const char* row;
    const char* fault;
  };
  // Columns count from 1, with the header's own cell in brackets: the offset 300 is the sixth,
  // after station, load, radius, 0 and 200. An empty sensor cell is allowed while another sensor
  // has a reading; a cell missing from the end of the row is a fault. "nan" and "1e999" are
  // refused as not being numbers, though some number parsers would take them as NaN and infinity.
  const Case cases[] = {
      {"A,49.8,150,402,301,255,197,152,95",
       "column 10 (1200): missing: the row has 9 cells, the header 10"},
      {"A,49.8,150,402,301,abc,197,152,95,64", "column 6 (300): \"abc\" is not a number"},
      {"A,49.8,0,402,301,255,197,152,95,64", "column 3 (radius): \"0\" is not above 0"},
      {"A,,150,402,301,255,197,152,95,64", "column 2 (load): empty"},
      {"A,-5,150,402,301,255,197,152,95,64", "column 2 (load): \"-5\" is not above 0"},
      {"A,49.8,150,402,nan,255,197,152,95,64", "column 5 (200): \"nan\" is not a number"},
      {"A,49.8,150,402,1e999,255,197,152,95,64", "column 5 (200): \"1e999\" is not a number"},
      {"A,49.8,150,402,301,255,197,152,95,64,7",
       "column 11: \"7\" stands beyond the header's 10 columns"},
      {"A,49.8,150,,,,,,,", "column 4 (0): no sensor has a reading"},
  };
  for (const Case& c : cases) {
    const auto read = readDropsFile(std::string(header) + c.row + "\nB,50,150,1,1,1,1,1,1,1\n");
    ASSERT_TRUE(std::holds_alternative<DropsFile>(read)) << c.row;
    const DropsFile& file = std::get<DropsFile>(read);
    ASSERT_EQ(file.rows.size(), 2u) << c.row;
    EXPECT_EQ(file.rows[0].fault, c.fault) << c.row;
    EXPECT_EQ(file.rows[0].line, 3);
    // The station is kept even for a bad row, so that a report can name the drop as well as the
    // line.
    EXPECT_EQ(file.rows[0].station, "A");
    EXPECT_EQ(file.rows[1].fault, "") << c.row;
  }
}

// Without units or offsets no row could be understood, so these faults replace the whole file in
// the result, where a bad row is kept beside the good ones.
TEST(DropsFile, AFaultOfTheUnitsLineOrTheHeaderEndsTheReading) {
  struct Case {
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {"station,load,radius,0,200\n",
       "line 1, the first line must name the units, \"units,SI\" or \"units,US\", not "
       "\"station,load,radius,0,200\""},
      {"units,metric\n",
       "line 1, the first line must name the units, \"units,SI\" or "
       "\"units,US\", not \"units,metric\""},
      {"units,SI\nstation,load,radius,0,300,200\n",
       "line 2, column 6: the offsets do not increase: 200 after 300"},
      {"units,SI\nstation,load,radius,0,0\n",
       "line 2, column 5: the offsets do not increase: 0 after 0"},
      {"units,SI\nstation,load,radius,-10,200\n",
       "line 2, column 4: the sensor's offset \"-10\" is not a number of 0 or more"},
      {"units,SI\nstation,load,radius,0,d2\n",
       "line 2, column 5: the sensor's offset \"d2\" is not a number of 0 or more"},
      {"units,SI\nstation,force,radius,0,200\n",
       "line 2, column 2: \"force\" where \"load\" or \"pressure\" stands"},
      {"units,SI\nstation,load,radius\n",
       "line 2, the header needs station, load (or pressure), radius and one column per sensor"},
      {"units,SI\n\"station,load,radius,0\n", "line 2, a quote is not closed"},
      {"units,SI\n", "line 2: the file ends before its units line and header"},
  };
  for (const Case& c : cases) {
    const auto read = readDropsFile(c.text);
    ASSERT_TRUE(std::holds_alternative<DropsFileFault>(read)) << c.text;
    EXPECT_EQ(std::get<DropsFileFault>(read).message, c.fault);
  }
}

}  // namespace
}  // namespace korvan::backcalc
