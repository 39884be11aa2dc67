#pragma once
// Reading the aircraft data file: a count line, then six lines per aircraft
// (name and gear values; wheel centres; offset points; three ignored lines).
// Every read takes exactly one line, so a line with a value missing is
// reported at that line instead of shifting the rest of the file.

#include <array>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>

#include "prep/capacities.hpp"
#include "prep/fixed_text.hpp"

namespace korvan::prep {

// The file does not follow its layout; names the line and what failed there.
class AircraftFileError : public std::runtime_error {
 public:
  AircraftFileError(long line, const std::string& what) : std::runtime_error(what), line_(line) {}
  long line() const { return line_; }

 private:
  long line_;
};

struct AircraftListing {
  std::int32_t countInFile = 0;
  std::int32_t listedCount = 0;  // at most maxAircraft
  std::array<FixedText<aircraftNameLength>, maxAircraft> names{};
  std::array<float, maxAircraft> designLoads{};  // lb
};

struct AircraftGear {
  float loadFactor = 0.0f;
  float loadDivisor = 0.0f;
  float contactRadius = 0.0f;
  std::int32_t wheelCount = 0;
  std::int32_t offsetCount = 0;
  std::array<float, maxLoadedAreas> wheelX{};
  std::array<float, maxLoadedAreas> wheelY{};
  std::array<float, maxOffsetPoints> offsetX{};
  std::array<float, maxOffsetPoints> offsetY{};
};

// The listing pass: names and design loads (in lb) of the first aircraft.
// Throws AircraftFileError.
AircraftListing listAircraft(std::istream& file);

// The gear of the aircraft with the given number (from 1). Throws
// AircraftFileError for a fault of the file's layout, and
// AircraftRefused when the gear exceeds what a problem can hold.
AircraftGear readAircraftGear(std::istream& file, std::int32_t aircraftNumber);

class AircraftRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace korvan::prep
