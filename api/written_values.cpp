/*
 * Finds the first value of a problem that the fixed decimals of a data file would change too much.
 * valueMovedByWriting walks the interfaces, layers, loaded areas and positions in that order, and
 * packs each number into a Written with its field format and the names a message needs. moved then
 * writes and reads back the float in memory and compares the outcome with the double that was
 * given, while slipTurnedBonded handles slip values that come back as 1. The first Error ends the
 * walk, so the order of the checks decides which value is named.
 */
#include "api/written_values.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "common/field_notation.hpp"
#include "prep/data_fields.hpp"
#include "prep/written_value.hpp"

namespace korvan::api {

namespace {

// One value as the file would write it.
struct Written {
  std::string subject;  // "LAYER 1", "INTERFACE 2", "LOADED AREA 3", "POSITION 4"
  std::string entry;    // "THICKNESS", as korvan-prep's refusals name it
  std::string field;    // "layers[0].thickness"
  double value;         // as given
  // The text is made from this float, not from value, so the comparison covers the rounding to
  // float as well as that to the field's decimals.
  float held;           // as korvan-prep holds it
  prep::DataField format;
  bool derived = false;  // computed from other values: shown to 7 digits
};

std::string valueText(const Written& w) {
  // A derived load carries the rounding of its multiplication, and its shortest text could run to
  // 17 digits that nobody typed.
  if (!w.derived) return shortestText(w.value);
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.7G", w.value);
  return text.data();
}

std::string trimmed(std::string text) {
  // formatFixed pads to the width of the field, and the blanks would leave a gap in the message.
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string decimalsText(int decimals) {
  if (decimals == 0) return "WHOLE NUMBERS";
  return std::to_string(decimals) + (decimals == 1 ? " DECIMAL" : " DECIMALS");
}

// The index in the field path counts from 0, while the subject of a message counts from 1:
// layers[0] goes with LAYER 1.
std::string indexed(const char* list, int i, const char* member) {
  return std::string(list) + "[" + std::to_string(i) + "]." + member;
}

std::optional<Error> moved(const Written& w, int number) {
  const std::optional<double> readBack =
      prep::writtenValue(w.held, w.format.width, w.format.decimals);
  if (!readBack) return std::nullopt;  // asterisks: korvan-prep's own refusal names it
  const double lastDigit = std::pow(10.0, -w.format.decimals);
  // With two decimals the last digit is 0.01. A value of 0.123 is written as 0.12 and moves by
  // 0.003, above the allowed 0.000123, so it is refused. 123.456 becomes 123.46 and moves by
  // 0.004, within 0.123. The second term lets values near zero be written as 0.
  const double allowed = std::max(1e-3 * std::abs(w.value), 1e-2 * lastDigit);
  if (!(std::abs(*readBack - w.value) > allowed)) return std::nullopt;
  const std::string text =
      trimmed(notation::formatFixed(w.held, w.format.width, w.format.decimals));
  return Error{ErrorKind::valueNotWritable,
               w.subject + ": " + w.entry + " " + valueText(w) + " WOULD BE WRITTEN AS " + text +
                   " (ITS FIELD HOLDS " + decimalsText(w.format.decimals) + ")",
               w.field, number};
}

// A partial slip value written as 1 reads back as bonded (as 0, full slip,
// which the caller refuses first).
std::optional<Error> slipTurnedBonded(const Written& w, int number) {
  const std::optional<double> readBack =
      prep::writtenValue(w.held, w.format.width, w.format.decimals);
  // A slip value given as exactly 1 has not changed its meaning and is left alone. In a field of
  // two decimals 0.996 reads back as 1, and moved then supplies the Error that is extended here.
  if (!readBack || *readBack != 1.0 || w.value == 1.0) return std::nullopt;
  if (std::optional<Error> error = moved(w, number)) {
    error->message += ", WHICH READS BACK AS BONDED";
    return error;
  }
  return std::nullopt;
}

}  // namespace

std::string shortestText(double value) {
  std::array<char, 32> digits{};
  // to_chars writes no closing NUL, so the string is built from the end pointer. The shortest form
  // of a double fits well within 32 characters; on an error the text is empty.
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  std::string text(digits.data(), error == std::errc() ? end : digits.data());
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

std::optional<Error> valueMovedByWriting(const PavementProblem& input, const Problem& problem,
                                         const prep::WorkingProblem& working, int number) {
  for (int k = 0; k < Limits::interfaces; ++k) {
    // The slip value is looked at only under partial slip.
    if (input.interfaces[k].condition != InterfaceCondition::partialSlip) continue;
    const Written slip{"INTERFACE " + std::to_string(k + 1),
                       "PARTIAL SLIP VALUE",
                       indexed("interfaces", k, "slipValue"),
                       input.interfaces[k].slipValue,
                       working.slip[k],
                       prep::slipField};
    // This must come before moved, which would refuse the same value without saying that it turns
    // into a bonded interface.
    if (auto error = slipTurnedBonded(slip, number)) return error;
    if (auto error = moved(slip, number)) return error;
  }
  for (int k = 0; k < layerCount; ++k) {
    const std::string layer = "LAYER " + std::to_string(k + 1);
    std::vector<Written> values{
        {layer, "MODULUS", indexed("layers", k, "modulus"), problem.modulus[k], working.modulus[k],
         prep::modulusField},
        {layer, "POISSON'S RATIO", indexed("layers", k, "poissonRatio"), problem.poissonRatio[k],
         working.poissonRatio[k], prep::poissonRatioField}};
    // The last layer has no thickness to write, hence a list whose length differs between layers.
    if (k < layerCount - 1) {
      values.push_back({layer, "THICKNESS", indexed("layers", k, "thickness"), problem.thickness[k],
                        working.thickness[k], prep::thicknessField});
    }
    for (const Written& w : values) {
      if (auto error = moved(w, number)) return error;
    }
  }
  for (int i = 0; i < problem.loadedAreaCount; ++i) {
    const std::string area = "LOADED AREA " + std::to_string(i + 1);
    // When the pressure was given, the load in the file is computed from it. The message then
    // shows the load as derived, but its field points to pressure, the member the caller can
    // change. The same index serves input and problem, so both must list the areas in the same
    // order.
    const bool byPressure = input.loadedAreas[static_cast<std::size_t>(i)].pressure.has_value();
    const Written values[] = {
        {area, byPressure ? "VERTICAL LOAD (PRESSURE TIMES AREA)" : "VERTICAL LOAD",
         indexed("loadedAreas", i, byPressure ? "pressure" : "load"), problem.load[i],
         working.load[i], prep::loadField, byPressure},
        {area, "RADIUS", indexed("loadedAreas", i, "radius"), problem.radius[i], working.radius[i],
         prep::radiusField},
        {area, "X-COORDINATE", indexed("loadedAreas", i, "x"), problem.x[i], working.x[i],
         prep::coordinateField},
        {area, "Y-COORDINATE", indexed("loadedAreas", i, "y"), problem.y[i], working.y[i],
         prep::coordinateField}};
    for (const Written& w : values) {
      if (auto error = moved(w, number)) return error;
    }
  }
  for (int i = 0; i < problem.positionCount; ++i) {
    const std::string position = "POSITION " + std::to_string(i + 1);
    const Written values[] = {{position, "X-COORDINATE", indexed("positions", i, "x"),
                               problem.positionX[i], working.positionX[i], prep::coordinateField},
                              {position, "Y-COORDINATE", indexed("positions", i, "y"),
                               problem.positionY[i], working.positionY[i], prep::coordinateField},
                              {position, "DEPTH", indexed("positions", i, "z"),
                               problem.positionZ[i], working.positionZ[i], prep::coordinateField}};
    for (const Written& w : values) {
      if (auto error = moved(w, number)) return error;
    }
  }
  return std::nullopt;
}

}  // namespace korvan::api
