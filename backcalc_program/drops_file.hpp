#pragma once
// The drops file of korvan-backcalc: CSV, one row per drop of the
// deflectometer.
//
//   units,SI
//   station,load,radius,0,200,300,450,600,900,1200,1500
//   km 1.250,49.8,150,402.1,301.7,255.0,197.3,152.2,95.1,64.0,45.9
//
// The first line names the units (SI: kN, mm, um; US: lb, in, mils), the
// second the columns: the station, the load ("load", the force on the
// plate, or "pressure", the uniform pressure in MPa or psi), the plate's
// radius, then one column per sensor headed by its offset from the plate's
// centre. A cell may be quoted ("...", a doubled quote inside); a blank line
// or one that begins with '#' is skipped. An empty deflection cell is a
// sensor that gave no reading for that drop.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "korvan/backcalc.hpp"
#include "korvan/units.hpp"

namespace korvan::backcalc {

// One data row: its drop, or why it cannot be one.
struct DropRow {
  int line = 0;           // of the file, from 1
  std::string station{};  // as given, also when the row is refused
  Drop drop{};            // when fault is empty
  std::string fault{};    // "column 7 (600): \"abc\" is not a number"
};

struct DropsFile {
  Units units = Units::si;
  bool pressureGiven = false;   // the second column is "pressure"
  std::vector<double> offsets;  // of every sensor column
  std::vector<DropRow> rows;
};

// What makes the whole file unreadable: the line and what is wrong there
// ("line 2, column 5 (150): the offsets do not increase: 150 after 200").
struct DropsFileFault {
  std::string message;
};

// Reads the text of a drops file. A row's fault leaves the other rows
// readable; a fault of the units line or the header ends the reading.
std::variant<DropsFile, DropsFileFault> readDropsFile(std::string_view text);

}  // namespace korvan::backcalc
