/*
 * Reads the aircraft data file in two independent passes: one lists names and design loads, the
 * other fetches the gear of one chosen aircraft. Both go through AircraftLines, which rewinds the
 * stream, takes lines strictly in file order and counts them, so that a layout failure carries the
 * line where it arose. An aircraft is reached only by passing over those before it, whose lines
 * are still read in part, so a broken layout shows there too. Gear that does not fit the fixed
 * arrays is thrown as AircraftRefused instead of AircraftFileError.
 */
#include "prep/aircraft_file.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "common/byte_order_mark.hpp"
#include "common/free_form.hpp"
#include "common/visible_text.hpp"

namespace korvan::prep {

namespace {

// Hands one line to a free-form read, so that a statement cannot run on
// into the next line of the file.
class SingleLineSource final : public freeform::LineSource {
 public:
  explicit SingleLineSource(std::string line) : line_(std::move(line)) {}
  // Gives the line once and then reports the end of input, which turns a value missing from the
  // line into an endOfInput failure.
  std::optional<std::string> nextLine() override {
    if (given_) return std::nullopt;
    given_ = true;
    return line_;
  }

 private:
  std::string line_;
  bool given_ = false;
};

std::string upper(std::string text) {
  // The lambda takes unsigned char because toupper is undefined for negative values, which bytes
  // above 127 can be as plain char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The text found, cut to its first 20 bytes, every byte visible.
std::string shown(std::string_view found) {
  constexpr std::size_t longest = 20;
  // A text of exactly 20 bytes is shown whole; one of 21 loses its last byte and gains the dots.
  return visibleText(found.substr(0, longest)) + (found.size() > longest ? "..." : "");
}

// Keeps a reference to the stream, which must outlive it. Each new object starts again at the
// first line, so two must not take turns on one stream.
class AircraftLines {
 public:
  explicit AircraftLines(std::istream& file) : file_(file) {
    // An earlier pass may have left the stream failed at its end, and seekg does nothing on a
    // failed stream, so the state is cleared first.
    file_.clear();
    file_.seekg(0);
  }

  long lineNumber() const { return lineNumber_; }

  // Reads the values from the next line; the rest of the line is ignored.
  void read(std::initializer_list<freeform::Target> targets) {
    // The first target's name stands for the whole line if the file ends before it, so the list
    // must not be empty.
    read(std::vector<freeform::Target>(targets), targets.begin()->what());
  }

  // The line is named by what it holds, for the case that it is missing.
  void read(const std::vector<freeform::Target>& targets, const std::string& line) {
    SingleLineSource source(nextLine(line));
    freeform::Reader reader(source);
    // Only the item's name is put in capitals; the text quoted from the file keeps its own case.
    if (const std::optional<freeform::ReadFailure> failure = reader.read(targets)) {
      fail(failure->kind == freeform::ReadFailure::Kind::endOfInput
               ? upper(failure->item) + " IS MISSING"
               : upper(failure->item) + " CANNOT BE READ FROM '" + shown(failure->found) + "'");
    }
  }

  // Reads pairs of coordinates from the next line: those of the points
  // named by the thing ("wheel", "offset point") of the aircraft.
  template <std::size_t capacity>
  void readPoints(std::array<float, capacity>& xs, std::array<float, capacity>& ys,
                  std::int32_t pairs, const std::string& thing, std::int32_t aircraft) {
    const std::string ofAircraft = " of aircraft " + std::to_string(aircraft);
    std::vector<freeform::Target> targets;
    for (std::int32_t pair = 0; pair < pairs; ++pair) {
      const std::string item = thing + " " + std::to_string(pair + 1) + ofAircraft;
      targets.emplace_back(xs[pair], "the x of " + item);
      targets.emplace_back(ys[pair], "the y of " + item);
    }
    // With no pairs the target list is empty, but the line is still taken from the file, which
    // keeps the lines after it in step.
    read(targets, "the " + thing + "s" + ofAircraft);
  }

  // Passes over a line that must begin with a number.
  void passOver(const std::string& what) {
    float ignored = 0.0f;
    read({freeform::Target(ignored, what)});
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw AircraftFileError(lineNumber_, what);
  }

 private:
  std::istream& file_;
  long lineNumber_ = 0;

  std::string nextLine(const std::string& what) {
    std::optional<std::string> line;
    ++lineNumber_;
    try {
      line = freeform::readLineFrom(file_);
    } catch (const freeform::LineTooLong&) {
      fail("THE LINE IS LONGER THAN " + std::to_string(freeform::longestLine) + " CHARACTERS");
    }
    if (!line) fail("THE FILE ENDS BEFORE " + upper(what));
    // A byte order mark can only stand at the start of the file; left in place it would become
    // part of the aircraft count.
    if (lineNumber_ == 1 && line->starts_with(byteOrderMark)) line->erase(0, byteOrderMark.size());
    return *line;
  }
};

std::string ofAircraft(const char* what, std::int32_t aircraft) {
  return std::string(what) + " of aircraft " + std::to_string(aircraft);
}

std::int32_t readAircraftCount(AircraftLines& lines) {
  std::int32_t count = 0;
  lines.read({freeform::Target(count, "the number of aircraft")});
  if (count < 1) lines.fail("THE NUMBER OF AIRCRAFT MUST BE 1 OR MORE");
  return count;
}

// A1 as the listing reads it: the name and the design load.
void readNameAndLoad(AircraftLines& lines, std::int32_t aircraft, std::string& name,
                     float& designLoad) {
  lines.read({freeform::Target(name, ofAircraft("the name", aircraft)),
              freeform::Target(designLoad, ofAircraft("the design load", aircraft))});
  // The listing multiplies the load by 1000, which can overflow single precision: 1e36 reads as
  // finite, but 1e39 exceeds the largest float, about 3.4e38.
  if (!std::isfinite(designLoad * 1000.0f)) {
    lines.fail(upper(ofAircraft("the design load", aircraft)) + " IS TOO LARGE");
  }
}

// Takes the five lines after the name line, so that the next read starts at the following
// aircraft.
void passOverGearLines(AircraftLines& lines, std::int32_t aircraft) {
  lines.passOver(ofAircraft("the wheels", aircraft));
  lines.passOver(ofAircraft("the offset points", aircraft));
  for (int ignoredLine = 0; ignoredLine < 3; ++ignoredLine) {
    lines.passOver(ofAircraft("the closing lines", aircraft));
  }
}

void passOverAircraft(AircraftLines& lines, std::int32_t aircraft) {
  std::string name;
  float designLoad = 0.0f;
  readNameAndLoad(lines, aircraft, name, designLoad);
  passOverGearLines(lines, aircraft);
}

}  // namespace

AircraftListing listAircraft(std::istream& file) {
  AircraftLines lines(file);
  AircraftListing listing;
  listing.countInFile = readAircraftCount(lines);
  // A file of 40 aircraft lists 30; the lines of the other ten are not read, so faults there go
  // unnoticed in this pass.
  listing.listedCount = std::min(listing.countInFile, maxAircraft);
  for (std::int32_t i = 0; i < listing.listedCount; ++i) {
    std::string name;
    float designLoad = 0.0f;
    readNameAndLoad(lines, i + 1, name, designLoad);
    assignFixedText(listing.names[i], name);
    listing.designLoads[i] = designLoad * 1000.0f;
    passOverGearLines(lines, i + 1);
  }
  return listing;
}

// Accepts numbers up to the file's own count, not just up to maxAircraft.
AircraftGear readAircraftGear(std::istream& file, std::int32_t aircraftNumber) {
  AircraftLines lines(file);
  const std::int32_t count = readAircraftCount(lines);
  if (aircraftNumber < 1 || aircraftNumber > count) {
    lines.fail("THERE IS NO AIRCRAFT " + std::to_string(aircraftNumber));
  }
  for (std::int32_t k = 1; k < aircraftNumber; ++k) passOverAircraft(lines, k);

  AircraftGear gear;
  std::string name;
  float designLoad = 0.0f;
  // Takes both the third and the sixth value; they are not used but must still read as numbers to
  // reach those after them.
  float ignoredValue = 0.0f;
  lines.read(
      {freeform::Target(name, ofAircraft("the name", aircraftNumber)),
       freeform::Target(designLoad, ofAircraft("the design load", aircraftNumber)),
       freeform::Target(ignoredValue, ofAircraft("the third value", aircraftNumber)),
       freeform::Target(gear.loadFactor, ofAircraft("the load factor", aircraftNumber)),
       freeform::Target(gear.loadDivisor, ofAircraft("the load divisor", aircraftNumber)),
       freeform::Target(ignoredValue, ofAircraft("the sixth value", aircraftNumber)),
       freeform::Target(gear.contactRadius, ofAircraft("the contact radius", aircraftNumber)),
       freeform::Target(gear.wheelCount, ofAircraft("the number of wheels", aircraftNumber)),
       freeform::Target(gear.offsetCount,
                        ofAircraft("the number of offset points", aircraftNumber))});
  // Must come before readPoints, which indexes the fixed arrays by this count unchecked. No wheels
  // at all is accepted.
  if (gear.wheelCount < 0 || gear.wheelCount > maxLoadedAreas) {
    throw AircraftRefused("AIRCRAFT " + std::to_string(aircraftNumber) + " HAS " +
                          std::to_string(gear.wheelCount) +
                          " WHEELS; A PROBLEM HOLDS 0 TO 20 LOADED AREAS");
  }
  // Six points at eight depths each make 48 positions, within the 50 that a problem holds.
  if (gear.offsetCount < 0 || gear.offsetCount > maxOffsetPoints) {
    throw AircraftRefused("AIRCRAFT " + std::to_string(aircraftNumber) + " HAS " +
                          std::to_string(gear.offsetCount) +
                          " OFFSET POINTS; AT MOST 6 CAN BE EVALUATED");
  }
  // Wheels come before offset points in the file. The three closing lines are left unread, as
  // nothing after them is needed.
  lines.readPoints(gear.wheelX, gear.wheelY, gear.wheelCount, "wheel", aircraftNumber);
  lines.readPoints(gear.offsetX, gear.offsetY, gear.offsetCount, "offset point", aircraftNumber);
  return gear;
}

}  // namespace korvan::prep
