#pragma once
// The units of a problem and its results, and the one set of conversion
// factors between them.
//
// US customary: forces in pounds (lb), lengths in inches (in), stresses and
// moduli in pounds per square inch (psi), displacements in mils (0.001 in),
// spring stiffnesses of interfaces in psi/in. SI: kilonewtons (kN),
// millimetres (mm), megapascals (MPa), displacements in micrometres (um),
// spring stiffnesses in MPa/mm. Strains, Poisson's ratios and slip values
// have no units. The analysis works in US customary units: an SI problem is
// converted by these factors on the way in and its results on the way out.

#include <optional>
#include <string_view>

namespace korvan {

enum class Units {
  us,  // lb, in, psi; displacements in mils
  si,  // kN, mm, MPa; displacements in um
};

// The factors, exact by definition.
inline constexpr double newtonsPerPound = 4.4482216152605;
inline constexpr double millimetresPerInch = 25.4;
inline constexpr double kilopascalsPerPsi = 6.894757293168361;

// What a value measures, for its conversion and its unit's name.
enum class Quantity {
  force,            // lb, kN
  length,           // in, mm
  stress,           // psi, MPa (moduli and pressures too)
  displacement,     // mils, um
  springStiffness,  // psi/in, MPa/mm
  strain,           // no unit
};

// The SI value of one US customary unit of the quantity.
constexpr double siPerUsUnit(Quantity quantity) {
  switch (quantity) {
    case Quantity::force:
      return newtonsPerPound / 1000.0;
    case Quantity::length:
    case Quantity::displacement:  // 1 mil = 25.4 um
      return millimetresPerInch;
    case Quantity::stress:
      return kilopascalsPerPsi / 1000.0;
    case Quantity::springStiffness:
      return kilopascalsPerPsi / 1000.0 / millimetresPerInch;
    case Quantity::strain:
      break;
  }
  return 1.0;
}

// A value in US customary units in the given units, and back.
constexpr double fromUsUnits(double value, Quantity quantity, Units units) {
  return units == Units::si ? value * siPerUsUnit(quantity) : value;
}
constexpr double toUsUnits(double value, Quantity quantity, Units units) {
  return units == Units::si ? value / siPerUsUnit(quantity) : value;
}

// The unit's name as the report's headings and the CSV's column names give
// it ("psi", "MPa", "mils", "um"); empty for a strain.
constexpr std::string_view unitName(Quantity quantity, Units units) {
  const bool si = units == Units::si;
  switch (quantity) {
    case Quantity::force:
      return si ? "kN" : "lb";
    case Quantity::length:
      return si ? "mm" : "in";
    case Quantity::stress:
      return si ? "MPa" : "psi";
    case Quantity::displacement:
      return si ? "um" : "mils";
    case Quantity::springStiffness:
      return si ? "MPa/mm" : "psi/in";
    case Quantity::strain:
      break;
  }
  return "";
}

// "US" or "SI", as problem documents and the Python package name them.
constexpr std::string_view unitsName(Units units) {
  return units == Units::si ? "SI" : "US";
}

// The units that a name names: "US" or "SI" in either case; nullopt for
// any other name.
constexpr std::optional<Units> unitsNamed(std::string_view name) {
  if (name == "US" || name == "us") return Units::us;
  if (name == "SI" || name == "si") return Units::si;
  return std::nullopt;
}

}  // namespace korvan
