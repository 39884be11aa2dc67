/*
 * Turns a length held in inches into message text: fromUsUnits converts it and three decimals are
 * kept, so 4 inches reads 4.000 IN. or 101.600 MM.
 */
#include "analysis/problem/stated_length.hpp"

#include <iomanip>
#include <sstream>

namespace korvan {

std::string statedLengthValue(double inches, Units units) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(3) << fromUsUnits(inches, Quantity::length, units);
  return text.str();
}

std::string_view statedLengthUnit(Units units) {
  return units == Units::si ? "MM." : "IN.";
}

std::string statedLength(double inches, Units units) {
  return statedLengthValue(inches, units) + " " + std::string(statedLengthUnit(units));
}

}  // namespace korvan
