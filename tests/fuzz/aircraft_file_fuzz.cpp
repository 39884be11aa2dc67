// Fuzzes the reading of the aircraft data file: the listing pass, then the
// gear of every listed aircraft, as the dialogue reads them. A fault of the
// file's layout and a gear too large for a problem are refused with an
// exception that names the line; nothing else may come out.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "prep/aircraft_file.hpp"
#include "prep/capacities.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using korvan::fuzz::require;
using namespace korvan::prep;

void checkGear(const AircraftGear& gear) {
  require(gear.wheelCount >= 0 && gear.wheelCount <= maxLoadedAreas,
          "the wheels fit the loaded areas");
  require(gear.offsetCount >= 0 && gear.offsetCount <= maxOffsetPoints,
          "the offset points fit the positions");
  for (int i = 0; i < gear.wheelCount; ++i) {
    require(std::isfinite(gear.wheelX[i]) && std::isfinite(gear.wheelY[i]),
            "a wheel centre is finite");
  }
  for (int i = 0; i < gear.offsetCount; ++i) {
    require(std::isfinite(gear.offsetX[i]) && std::isfinite(gear.offsetY[i]),
            "an offset point is finite");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  AircraftListing listing;
  try {
    listing = listAircraft(file);
  } catch (const AircraftFileError& refused) {
    require(refused.line() >= 1, "a refusal names a line");
    return 0;
  }
  require(listing.listedCount >= 1 && listing.listedCount <= maxAircraft,
          "the list holds 1 to 30 aircraft");
  for (int i = 0; i < listing.listedCount; ++i) {
    require(std::isfinite(listing.designLoads[i]), "a design load is finite");
  }
  // One past the list as well: a number outside it must be refused.
  for (std::int32_t aircraft = 0; aircraft <= listing.listedCount + 1; ++aircraft) {
    try {
      checkGear(readAircraftGear(file, aircraft));
      require(aircraft >= 1 && aircraft <= listing.countInFile, "only a listed aircraft is read");
    } catch (const AircraftFileError& refused) {
      require(refused.line() >= 1, "a refusal names a line");
    } catch (const AircraftRefused&) {
    }
  }
  return 0;
}
