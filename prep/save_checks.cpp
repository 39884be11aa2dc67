/*
 * Builds the refusal messages for each group by passing its entries through the field rules as the
 * data file would write them, not as they were typed. The layer and loaded-area checks send each
 * value through check, which adds a line to the list for each refusal. positionGroupRefusals
 * instead asks positionRefusal for one message per position, so a position with several wrong
 * entries shows only the first. Depths are compared as whole hundredths with the interface depths
 * taken from the same problem, so position results depend on the thicknesses held at that moment.
 */
#include "prep/save_checks.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "prep/field_rules.hpp"
#include "prep/layer_depths.hpp"
#include "prep/written_value.hpp"

namespace korvan::prep {

namespace {

// False as well when the field cannot hold the value at all, because writtenValue then gives
// nothing.
bool writtenWithin(float value, const FieldRule& rule) {
  const std::optional<double> written = writtenValue(value, rule.field.width, rule.field.decimals);
  // The limits are compared in the field's own decimals, so that a value the
  // field writes as exactly a limit is inside.
  const double slack = 0.25 * std::pow(10.0, -rule.field.decimals);
  // The slack is a quarter of the last decimal: with two decimals it is .0025, so a value written
  // one step past a limit, .01 away, is still refused.
  return written && *written >= rule.lowest - slack && *written <= rule.highest + slack;
}

// The entry and its limits, when its field cannot carry the value back.
std::optional<std::string> fieldRefusal(float value, const FieldRule& rule,
                                        const std::string& entry) {
  if (writtenWithin(value, rule)) return std::nullopt;
  return entry + " MUST BE " + rule.range + "!";
}

// Adds the leading space of a screen line; positionRefusal puts that space into its own entry text
// instead.
void check(std::vector<std::string>& refusals, float value, const FieldRule& rule,
           const std::string& entry) {
  if (std::optional<std::string> refusal = fieldRefusal(value, rule, entry)) {
    refusals.push_back(" " + *refusal);
  }
}

std::string numbered(const char* what, int index) {
  return what + std::to_string(index + 1);
}

// Writes hundredths without a zero before the point: 5 gives .05, 1234 gives 12.34 and -50 gives
// -.50. The sign is split off first because / and % on a negative number would give a negative
// fraction.
std::string hundredthsText(long long hundredths) {
  const std::string sign = hundredths < 0 ? "-" : "";
  const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
  const long long whole = magnitude / 100;
  const long long fraction = magnitude % 100;
  return sign + (whole == 0 ? std::string() : std::to_string(whole)) + "." +
         (fraction < 10 ? "0" : "") + std::to_string(fraction);
}

}  // namespace

std::vector<std::string> layerGroupRefusals(const WorkingProblem& problem) {
  std::vector<std::string> refusals;
  for (int layer = 0; layer < layerCount; ++layer) {
    const std::string entry = numbered("LAYER ", layer) + ": ";
    check(refusals, problem.modulus[layer], modulusRule, entry + "MODULUS");
    // The last layer has no lower interface, so its thickness and slip are left out; a leftover
    // value there cannot block the save.
    if (layer < layerCount - 1) {
      check(refusals, problem.thickness[layer], thicknessRule, entry + "THICKNESS");
    }
    check(refusals, problem.poissonRatio[layer], poissonRule, entry + "POISSON'S RATIO");
    if (layer < layerCount - 1) {
      check(refusals, problem.slip[layer], slipRule, entry + "INTERFACE CONDITION");
    }
  }
  return refusals;
}

std::vector<std::string> loadedAreaGroupRefusals(const WorkingProblem& problem) {
  std::vector<std::string> refusals;
  for (int area = 0; area < problem.loadedAreaCount; ++area) {
    const std::string entry = numbered("LOADED AREA ", area) + ": ";
    check(refusals, problem.load[area], loadRule, entry + "VERTICAL LOAD");
    check(refusals, problem.radius[area], radiusRule, entry + "RADIUS");
    check(refusals, problem.x[area], coordinateRule, entry + "X-COORDINATE");
    check(refusals, problem.y[area], coordinateRule, entry + "Y-COORDINATE");
  }
  return refusals;
}

std::vector<std::string> positionGroupRefusals(const WorkingProblem& problem) {
  std::vector<std::string> refusals;
  for (int position = 0; position < problem.positionCount; ++position) {
    if (std::optional<std::string> refusal = positionRefusal(problem, position)) {
      refusals.push_back(*refusal);
    }
  }
  return refusals;
}

// The order of the checks matters: the layer number is tested before it is used to index the
// interface depths, and the coordinates before the depth is read back.
std::optional<std::string> positionRefusal(const WorkingProblem& problem, int position) {
  const std::string entry = " POSITION " + std::to_string(position + 1) + ": ";
  const int layer = problem.positionLayer[position];
  if (layer < 1 || layer > layerCount) return entry + "LAYER NUMBER MUST BE FROM 1 TO 5!";

  const std::array<std::pair<float, const char*>, 3> coordinates = {
      {{problem.positionX[position], "X-COORDINATE"},
       {problem.positionY[position], "Y-COORDINATE"},
       {problem.positionZ[position], "Z-COORDINATE"}}};
  for (const auto& [value, name] : coordinates) {
    if (std::optional<std::string> refusal = fieldRefusal(value, coordinateRule, name)) {
      return entry + *refusal;
    }
  }

  // The dereference relies on the loop above having returned for a Z that its field cannot hold,
  // so the width and decimals here have to agree with coordinateRule.
  const long long depth = *writtenHundredths(problem.positionZ[position], 7, 2);
  if (depth < 0) return entry + "DEPTH MUST NOT BE NEGATIVE!";
  if (depth == 0 && layer != 1) return entry + "DEPTH .00 LIES IN LAYER 1 ONLY!";

  const std::array<float, layerCount - 1> interfaces = savedInterfaceDepths(problem);
  // Interface i lies under layer i + 1, so layer 2 has its top at index 0 and its bottom at index
  // 1. With interfaces at 4.00 and 12.00, layer 2 accepts 400 to 1200 inclusive, and a depth of
  // 400 is accepted for layer 1 too.
  const long long top = layer == 1 ? 0 : writtenHundredths(interfaces[layer - 2], 7, 2).value_or(0);
  if (layer == layerCount) {
    if (depth < top) {
      return entry + "DEPTH MUST BE " + hundredthsText(top) + " IN. OR MORE IN LAYER 5!";
    }
    return std::nullopt;
  }
  const long long bottom = writtenHundredths(interfaces[layer - 1], 7, 2).value_or(top);
  if (depth < top || depth > bottom) {
    return entry + "DEPTH MUST BE FROM " + hundredthsText(top) + " TO " + hundredthsText(bottom) +
           " IN. IN LAYER " + std::to_string(layer) + "!";
  }
  return std::nullopt;
}

}  // namespace korvan::prep
