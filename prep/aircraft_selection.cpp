/*
 * Leads the user from the question of where the loads come from to a working problem filled from
 * one aircraft. chooseLoadSource repeats the question until the loads are to be typed or an
 * aircraft has been taken, and loadFromAircraftFile runs a single visit to the file: list, number,
 * load, confirmation, gear. The file is read anew for the list and again for the gear, through the
 * same open stream. The problem is changed only by applyGear, at the end of a successful visit,
 * and its layers must be in place by then because the depths are worked out from them.
 */
#include "prep/aircraft_selection.hpp"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "prep/aircraft_file.hpp"
#include "prep/entry_screens.hpp"
#include "prep/layer_depths.hpp"
#include "prep/written_value.hpp"

namespace korvan::prep {

using notation::Layout;

namespace {

void showList(Dialogue& dialogue, const AircraftListing& listing) {
  static const Layout countLine("/ 1X 'THERE ARE CURRENTLY ' I2 ' AIRCRAFT IN \"ACDATA\"' /");
  static const Layout heading(
      "1X 'AIRCRAFT' 8X 'AIRCRAFT' 11X 'AIRCRAFT' 8X 'AIRCRAFT' / "
      "2X 'ID NO.' 4X 'TITLE-DESCRIPTION' 8X 'ID NO.' 4X 'TITLE-DESCRIPTION' / "
      "1X 8('*') 2X 20('*') 5X 8('*') 2X 20('*')");
  static const Layout pairRow("4X I2 5X A20 8X I2 5X A20");
  static const Layout singleRow("4X I2 5X A20");
  // Two columns of 15 rows hold the 30 aircraft of a full listing.
  constexpr int rows = 15;

  // The listed count is shown, not the count in the file; being at most 30, it fits the two places
  // of I2.
  dialogue.write(countLine, {listing.listedCount});
  dialogue.write(heading);
  for (int r = 1; r <= rows && r <= listing.listedCount; ++r) {
    // The right column starts at aircraft 16. With 20 listed, rows 1 to 5 are pairs (1 and 16 up
    // to 5 and 20) and rows 6 to 15 stand alone.
    if (r + rows <= listing.listedCount) {
      dialogue.write(pairRow, {r, viewOf(listing.names[r - 1]), r + rows,
                               viewOf(listing.names[r + rows - 1])});
    } else {
      dialogue.write(singleRow, {r, viewOf(listing.names[r - 1])});
    }
  }
  // The 30 in the text is maxAircraft written out, so the two must change together.
  if (listing.countInFile > listing.listedCount) {
    dialogue.message(" \"ACDATA\" HOLDS " + std::to_string(listing.countInFile) +
                     " AIRCRAFT; ONLY THE FIRST 30 ARE LISTED!");
  }
}

// The bound is the number listed, not the number in the file, so an aircraft beyond the list
// cannot be chosen. The returned number counts from 1.
std::int32_t askAircraftNumber(Dialogue& dialogue, std::int32_t listed) {
  for (;;) {
    const std::int32_t number = dialogue.askInteger(
        " INPUT ID NO. FOR AIRCRAFT TO BE CONSIDERED ==> ", "the aircraft ID number");
    if (number >= 1 && number <= listed) return number;
    dialogue.message(" AIRCRAFT ID NO. MUST BE FROM 1 TO " + std::to_string(listed) + "!");
  }
}

float askLoad(Dialogue& dialogue, const AircraftListing& listing, std::int32_t aircraft) {
  static const Layout question(
      "/ / 5X A20 / 10X 'DESIGN LOAD=' 1X F8.0 1X 'LBS IS THIS OK (Y/N) <CR>=Y ==> ' \\");
  const float designLoad = listing.designLoads[aircraft - 1];
  dialogue.write(question, {viewOf(listing.names[aircraft - 1]), designLoad});
  // A new load replaces the design load for this run of the questions only; the listing keeps the
  // file's value.
  if (dialogue.readYes("the answer to the design-load question")) return designLoad;
  return dialogue.askReal(" ENTER NEW LOAD IN LBS ==> ", "the new load");
}

bool confirmChoice(Dialogue& dialogue, const AircraftListing& listing, std::int32_t aircraft,
                   float load) {
  static const Layout heading("/ / 1X 'AIRCRAFT TO BE EVALUATED : '");
  static const Layout choice("4X I2 10X A20 11X F8.0");
  dialogue.write(heading);
  dialogue.write(choice, {aircraft, viewOf(listing.names[aircraft - 1]), load});
  dialogue.prompt(" IS THIS CORRECT (Y/N) <CR>=Y  ==> ");
  return dialogue.readYes("the confirmation of the aircraft");
}

// The wheel loads, or nothing when they would not be finite numbers.
std::optional<float> wheelLoad(const AircraftGear& gear, float selectedLoad) {
  // A selected load of 100000 with factor 0.95 and divisor 4 gives 95000 / 4 = 23750 on each
  // wheel.
  const float gearLoad = selectedLoad * gear.loadFactor;
  const float load = gearLoad / gear.loadDivisor;
  // A zero divisor is tested by itself, and the finite test also catches a product or quotient
  // that overflows.
  if (gear.loadDivisor == 0.0f || !std::isfinite(load)) return std::nullopt;
  return load;
}

// Every value is held as the data file will write it, as typed values are.
void applyGear(WorkingProblem& problem, const AircraftGear& gear, float load) {
  // The wheels share one load and one radius; only their coordinates differ. Entries past the new
  // count are left as they were, so readers must go by the count.
  problem.loadedAreaCount = gear.wheelCount;
  for (int wheel = 0; wheel < gear.wheelCount; ++wheel) {
    problem.x[wheel] = heldAsWritten(gear.wheelX[wheel], coordinateField);
    problem.y[wheel] = heldAsWritten(gear.wheelY[wheel], coordinateField);
    problem.radius[wheel] = heldAsWritten(gear.contactRadius, radiusField);
    problem.load[wheel] = heldAsWritten(load, loadField);
  }

  // The top and the bottom of layers 1 to 4, as the saved layers place them.
  const std::array<float, layerCount - 1> depth = savedInterfaceDepths(problem);
  // Each inner interface appears twice, as the bottom of one layer and the top of the next. Depths
  // of 4, 10, 22 and 40 give z = 0, 4, 4, 10, 10, 22, 22, 40, and the layer numbers below must
  // stay in step with them.
  const std::array<float, depthsPerOffsetPoint> z = {0.0f,     depth[0], depth[0], depth[1],
                                                     depth[1], depth[2], depth[2], depth[3]};
  constexpr std::array<std::int32_t, depthsPerOffsetPoint> layer = {1, 1, 2, 2, 3, 3, 4, 4};
  // At most 6 offset points of 8 depths make 48 positions, within the 50 that a problem holds.
  problem.positionCount = depthsPerOffsetPoint * gear.offsetCount;
  for (int point = 0; point < gear.offsetCount; ++point) {
    for (int m = 0; m < depthsPerOffsetPoint; ++m) {
      // Positions are grouped by offset point: the second point (1) and the fourth depth (3) give
      // index 8 * 1 + 3 = 11.
      const int position = depthsPerOffsetPoint * point + m;
      problem.positionX[position] = heldAsWritten(gear.offsetX[point], coordinateField);
      problem.positionY[position] = heldAsWritten(gear.offsetY[point], coordinateField);
      problem.positionZ[position] = heldAsWritten(z[m], coordinateField);
      problem.positionLayer[position] = layer[m];
    }
  }
}

}  // namespace

AircraftOutcome loadFromAircraftFile(Dialogue& dialogue, WorkingProblem& problem,
                                     const std::filesystem::path& aircraftFile) {
  // A directory or a pipe of that name is no aircraft file; opening a pipe
  // would also leave the program waiting for a writer.
  std::error_code notFound;
  std::ifstream file;
  std::error_code reason;
  // Directories are tested first so that they get a reason of their own. The overloads with an
  // error code do not throw when the path cannot be examined.
  if (std::filesystem::is_directory(aircraftFile, notFound)) {
    reason = std::make_error_code(std::errc::is_a_directory);
  } else if (!std::filesystem::is_regular_file(aircraftFile, notFound)) {
    reason = std::make_error_code(std::errc::invalid_argument);  // a pipe, a device
  } else {
    // Cleared so that a reason found after a failed open is not left over from an earlier call;
    // EIO stands in when none was set.
    errno = 0;
    file.open(aircraftFile);
    if (!file.is_open())
      reason = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
  }
  // One test serves all three branches, because the first two never open the file.
  if (!file.is_open()) {
    dialogue.message(" ACDATA COULD NOT BE OPENED!!!  MUST ENTER INFO!");
    dialogue.fileError("open the aircraft data file", aircraftFile, reason);
    return AircraftOutcome::fileUnusable;
  }
  try {
    for (;;) {
      const AircraftListing listing = listAircraft(file);
      showList(dialogue, listing);
      const std::int32_t aircraft = askAircraftNumber(dialogue, listing.listedCount);
      const float selectedLoad = askLoad(dialogue, listing, aircraft);
      // A "no" starts over with a fresh reading and showing of the list; listAircraft rewinds the
      // stream itself.
      if (!confirmChoice(dialogue, listing, aircraft, selectedLoad)) continue;

      // The inner handler takes refusals only. An AircraftFileError from the gear pass goes on to
      // the outer one, and the end of the dialogue passes through both.
      try {
        const AircraftGear gear = readAircraftGear(file, aircraft);
        const std::optional<float> load = wheelLoad(gear, selectedLoad);
        if (!load) {
          throw AircraftRefused("THE LOAD DIVISOR OF AIRCRAFT " + std::to_string(aircraft) +
                                " GIVES NO WHEEL LOAD");
        }
        // Comes after the gear is read and the load checked, so a refused aircraft or an
        // unreadable line leaves the problem unchanged.
        applyGear(problem, gear, *load);
        return AircraftOutcome::taken;
      } catch (const AircraftRefused& refusal) {
        dialogue.message(std::string(" ") + refusal.what() + "!");
        return AircraftOutcome::refused;
      }
    }
  } catch (const AircraftFileError& error) {
    dialogue.message(" ACDATA, LINE " + std::to_string(error.line()) + ": " + error.what() +
                     "!!!  MUST ENTER INFO!");
    return AircraftOutcome::fileUnusable;
  }
}

LoadSource chooseLoadSource(Dialogue& dialogue, WorkingProblem& problem,
                            const std::filesystem::path& aircraftFile) {
  // After a refusal the screen is not cleared, so that its message stays
  // in view above the question.
  for (bool firstAsked = true;; firstAsked = false) {
    // askLoadSource has already told the user when the file is missing, so typed is passed on
    // without a further message.
    if (askLoadSource(dialogue, aircraftFile, firstAsked) == LoadSource::typed) {
      return LoadSource::typed;
    }
    switch (loadFromAircraftFile(dialogue, problem, aircraftFile)) {
      case AircraftOutcome::taken:
        return LoadSource::aircraftFile;
      case AircraftOutcome::fileUnusable:
        return LoadSource::typed;
      case AircraftOutcome::refused:
        // Leaves only the switch; the loop then asks again with firstAsked false.
        break;
    }
  }
}

}  // namespace korvan::prep
