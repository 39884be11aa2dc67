#pragma once
// A length as a message about a problem states it: the analysis holds it in
// inches, the message gives it in the units that the problem was given in.

#include <string>
#include <string_view>

#include "korvan/units.hpp"

namespace korvan {

// The value to three decimals: "4.000", "101.600".
std::string statedLengthValue(double inches, Units units);

// "IN." or "MM.".
std::string_view statedLengthUnit(Units units);

// The value and the unit: "4.000 IN.", "101.600 MM.".
std::string statedLength(double inches, Units units);

}  // namespace korvan
