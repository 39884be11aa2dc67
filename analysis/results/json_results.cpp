/*
 * Turns the results of a problem into JSON objects and strings these into one document on a
 * stream. The Json type keeps keys in the order of insertion, so the order of the statements here
 * is the order of the keys in the output. Where a quantity depends on the units, its key and its
 * number are made from the same quantity and units, so that the name states the unit of the value.
 * JsonDocument must be used in the order begin, problems, end; between the calls it remembers only
 * whether a problem has been written, which decides the commas.
 */
#include "analysis/results/json_results.hpp"

#include "analysis/problem/interface_conditions.hpp"
#include "common/version.hpp"

namespace korvan {

namespace {

// Interfaces 1 and 2 with a slip value of 0 at either of them are both full
// slip, and interface 3 is then bonded whatever its value; otherwise a value
// of 1 is bonded and any other partial slip. Interface 4 is always bonded.
Json interfacesJson(const Problem& problem) {
  // The condition comes from the evaluated interfaces, slip_value from the problem's own input, so
  // the two can seem to disagree: with slip values 0 and 1 at interfaces 1 and 2, interface 2
  // reads "full slip" with a slip_value of 1. The problem holds slip values for the first three
  // interfaces only; the fourth is reported with 1.
  const auto conditions = interfaceConditionsOf(problem.slip);
  Json interfaces = Json::array();
  for (int k = 0; k < layerCount - 1; ++k) {
    const double value = k < 3 ? problem.slip[k] : 1.0;
    const std::string_view condition = conditions[k].fullSlip      ? "full slip"
                                       : conditions[k].slip == 1.0 ? "bonded"
                                                                   : "partial slip";
    interfaces.push_back({{"interface", k + 1}, {"condition", condition}, {"slip_value", value}});
  }
  return interfaces;
}

// A key named in the units: "modulus_psi", "modulus_MPa".
std::string keyIn(std::string_view name, Quantity quantity, Units units) {
  std::string key(name);
  key += '_';
  key += unitName(quantity, units);
  for (char& c : key) c = c == '/' ? '_' : c;  // psi/in: psi_in
  return key;
}

// Takes a value held in US units, the form in which the problem's data reach this code.
double in(double usValue, Quantity quantity, Units units) {
  return fromUsUnits(usValue, quantity, units);
}

// What interface.value means depends on the kind: a slip value without a unit, or a spring
// stiffness that is converted and whose key names the unit. Bonded and full slip take no value, so
// none is written. k is 0-based, the reported number 1-based.
Json interfaceJson(const InterfaceModel& interface, std::size_t k, Units units) {
  Json entry = {{"interface", k + 1}};
  switch (interface.kind) {
    case ContactKind::bonded:
      entry["condition"] = "bonded";
      break;
    case ContactKind::partialSlip:
      entry["condition"] = "partial slip";
      entry["slip_value"] = interface.value;
      break;
    case ContactKind::fullSlip:
      entry["condition"] = "full slip";
      break;
    case ContactKind::spring:
      entry["condition"] = "spring";
      entry[keyIn("stiffness", Quantity::springStiffness, units)] =
          in(interface.value, Quantity::springStiffness, units);
      break;
  }
  return entry;
}

// A general structure: every layer, every interface by its condition.
Json generalStructureJson(const GeneralProblem& problem, Units units) {
  Json layers = Json::array();
  for (std::size_t k = 0; k < problem.layers.size(); ++k) {
    const LayerModel& model = problem.layers[k];
    Json layer = {
        {"layer", k + 1},
        {keyIn("modulus", Quantity::stress, units), in(model.modulus, Quantity::stress, units)},
        {"poisson_ratio", model.poissonRatio}};
    // The last layer gets null whatever thickness its model holds; the key stays, so that the
    // layers all have the same keys.
    layer[keyIn("thickness", Quantity::length, units)] =
        k + 1 < problem.layers.size() ? Json(in(model.thickness, Quantity::length, units))
                                      : Json(nullptr);
    layers.push_back(std::move(layer));
  }
  Json interfaces = Json::array();
  for (std::size_t k = 0; k < problem.interfaces.size(); ++k) {
    interfaces.push_back(interfaceJson(problem.interfaces[k], k, units));
  }
  return {{"layers", std::move(layers)}, {"interfaces", std::move(interfaces)}};
}

Json structureJson(const Problem& problem, Units units) {
  // US units keep the fixed layout, with the numbers written unconverted and a slip_value at every
  // interface. Other units go through the general form, where only a partial slip carries a
  // slip_value, so a reader cannot count on that key in both.
  if (units != Units::us) return generalStructureJson(generalFormOf(problem), units);
  Json layers = Json::array();
  for (int k = 0; k < layerCount; ++k) {
    Json layer = {{"layer", k + 1},
                  {"modulus_psi", problem.modulus[k]},
                  {"poisson_ratio", problem.poissonRatio[k]}};
    layer["thickness_in"] = k < layerCount - 1 ? Json(problem.thickness[k]) : Json(nullptr);
    layers.push_back(std::move(layer));
  }
  return {{"layers", std::move(layers)}, {"interfaces", interfacesJson(problem)}};
}

Json loadedAreasJson(const ProblemResults& results) {
  const Problem& problem = results.problem;
  const Units units = results.units;
  // Gives key and converted value together, so that the name and the number of a length cannot
  // come from different units.
  const auto length = [units](std::string_view name, double value) {
    return std::pair{keyIn(name, Quantity::length, units), in(value, Quantity::length, units)};
  };
  Json areas = Json::array();
  for (int j = 0; j < results.loadedAreaCount(); ++j) {
    Json area = {{"loaded_area", j + 1}};
    area[keyIn("load", Quantity::force, units)] = in(problem.load[j], Quantity::force, units);
    const auto [radiusKey, radius] = length("radius", problem.radius[j]);
    area[radiusKey] = radius;
    area[keyIn("pressure", Quantity::stress, units)] =
        in(problem.pressure[j], Quantity::stress, units);
    const auto [xKey, x] = length("x", problem.x[j]);
    area[xKey] = x;
    const auto [yKey, y] = length("y", problem.y[j]);
    area[yKey] = y;
    areas.push_back(std::move(area));
  }
  return areas;
}

Json fixedSteppingJson(const SteppingSummary& summary) {
  return {{"scheme", summary.scheme == IntegrationScheme::weddle ? "weddle" : "simpson"},
          {"initial_step", summary.initialStep},
          {"transform_points", summary.transformPoints},
          {"last_m", summary.lastTransformParameter},
          {"last_step", summary.lastStep}};
}

// The adaptive integration's run: the values' own in accurate mode, the
// check's in the default mode.
Json adaptiveJson(const ModeOutcome& outcome) {
  // The fallback of 0 serves a choice without an adaptive tolerance; integrationJson calls this
  // only for the accurate and the checked mode.
  Json adaptive = {{"tolerance", adaptiveToleranceOf(outcome.choice).value_or(0.0)},
                   {"tolerance_reached", outcome.adaptive.toleranceReached},
                   {"largest_estimated_error", outcome.adaptive.largestEstimatedError},
                   {"transform_points", outcome.adaptive.transformPoints},
                   {"panels", outcome.adaptive.panels}};
  // The count of findings belongs to the comparison with the fixed stepping, so the accurate mode
  // has no such key.
  if (outcome.choice.mode == IntegrationMode::checkedFixedStepping) {
    adaptive["findings"] = outcome.checkFindings;
  }
  return adaptive;
}

// The shape depends on the mode. In accurate mode the adaptive run's fields stand directly beside
// "mode". Otherwise the fixed stepping's fields stand there, and the checked mode adds the
// adaptive run as a nested object under "check", so that the two sets of fields, which share the
// key "transform_points", do not overwrite each other.
Json integrationJson(const ProblemResults& results) {
  const ModeOutcome* outcome = results.outcome;
  Json integration = Json::object();
  if (outcome != nullptr) integration["mode"] = analysisModeName(outcome->choice.mode);
  // Returns before the fixed stepping's summary is looked at, as in this mode the values do not
  // come from it.
  if (outcome != nullptr && outcome->choice.mode == IntegrationMode::accurate) {
    if (outcome->adaptiveRan) integration.update(adaptiveJson(*outcome));
    return integration;
  }
  if (results.integration != nullptr) integration.update(fixedSteppingJson(*results.integration));
  if (outcome != nullptr && outcome->choice.mode == IntegrationMode::checkedFixedStepping) {
    // A null "check" tells a check that was asked for but gave no result from a mode without one,
    // where the key is absent.
    integration["check"] = outcome->adaptiveRan ? adaptiveJson(*outcome) : Json(nullptr);
  }
  return integration;
}

std::string_view aboutOf(AnalysisWarning::Subject subject) {
  switch (subject) {
    case AnalysisWarning::Subject::loadedArea:
      return "loaded area";
    case AnalysisWarning::Subject::position:
      return "position";
    case AnalysisWarning::Subject::problem:
      break;
  }
  return "problem";
}

Json warningsJson(const ProblemResults& results) {
  Json warnings = Json::array();
  for (const AnalysisWarning& warning : results.warnings) {
    Json entry = {{"about", aboutOf(warning.subject)}};
    // A warning about the whole problem has no item to number, so its number is null, whatever the
    // warning holds.
    entry["number"] =
        warning.subject == AnalysisWarning::Subject::problem ? Json(nullptr) : Json(warning.number);
    entry["text"] = warning.text;
    warnings.push_back(std::move(entry));
  }
  return warnings;
}

Json positionsJson(const ProblemResults& results) {
  Json positions = Json::array();
  for (int i = 0; i < results.positionCount(); ++i) {
    Json position = {{"position", i + 1}, {"layer", results.problem.positionLayer[i]}};
    const PositionValues values = positionValuesOf(results, i);
    const auto& names = positionValueNamesIn(results.units);
    for (std::size_t c = 0; c < values.size(); ++c) {
      // Names and values are paired by index alone, so positionValueNamesIn and positionValuesOf
      // must keep the same order.
      position[std::string(names[c])] = values[c];
    }
    const std::optional<double> error = estimatedErrorOf(results, i);
    // The library writes a number that is not finite as null, so a NaN estimate and a missing one
    // look the same in the document.
    position["estimated_relative_error"] = error ? Json(*error) : Json(nullptr);
    positions.push_back(std::move(position));
  }
  return positions;
}

}  // namespace

Json problemJson(const ProblemResults& results) {
  Json problem = {{"number", results.number}, {"title", std::string(titleOf(results.problem))}};
  problem["status"] = results.analysed() ? "ok" : "not analysed";
  problem["reason"] = results.analysed() ? Json(nullptr) : Json(std::string(results.refusal));
  // When the general form is present it is the one described, as it can hold any number of layers
  // and interfaces and also springs.
  problem["structure"] = results.general ? generalStructureJson(*results.general, results.units)
                                         : structureJson(results.problem, results.units);
  problem["loaded_areas"] = loadedAreasJson(results);
  // For a refused problem the key stays with null, so a reader finds it in every problem object.
  problem["integration"] = results.analysed() ? integrationJson(results) : nullptr;
  problem["warnings"] = warningsJson(results);
  // Unlike "reason" or "integration", this key is absent when there is nothing to say.
  if (results.generalStructure) problem["notes"] = Json::array({generalStructureNote});
  problem["positions"] = positionsJson(results);
  return problem;
}

Json integrationModeJson(const IntegrationChoice& choice) {
  const std::optional<double> tolerance = adaptiveToleranceOf(choice);
  return {{"mode", analysisModeName(choice.mode)},
          {"tolerance", tolerance ? Json(*tolerance) : Json(nullptr)}};
}

Json runHeadJson(std::string_view inputName, std::string_view reportName,
                 const IntegrationChoice& choice, Units units) {
  Json head = {{"program", "korvan"},
               {"version", std::string(projectVersion)},
               {"input_file", inputName},
               {"report_file", reportName}};
  // Merges mode and tolerance into the head as top-level fields rather than nesting them.
  head.update(integrationModeJson(choice));
  // US units are left unmentioned, so a head without "units" means US units.
  if (units != Units::us) head["units"] = unitsName(units);
  return head;
}

Json runEndJson(std::string_view status, std::int64_t problemsDeclared,
                std::optional<std::string> message) {
  Json end = {{"status", status}, {"problems_declared", problemsDeclared}};
  if (message) end["message"] = *message;
  return end;
}

std::string serialised(const Json& value, int indent) {
  // The default indent of -1 puts everything on one line, and line breaks inside strings are
  // escaped, so a problem stays on its own line. The third argument leaves non-ASCII characters as
  // UTF-8 instead of escaping them. Without the replace handler, dump throws at the first invalid
  // byte.
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Each field can end with a comma because "problems" follows in any case, even after an empty
// head. The array is left open for the problems to come.
void JsonDocument::begin(const Json& head) {
  out_ << "{\n";
  for (const auto& [key, value] : head.items()) {
    out_ << "  " << serialised(Json(key)) << ": " << serialised(value) << ",\n";
  }
  out_ << "  \"problems\": [";
}

void JsonDocument::addProblem(const Json& problem) {
  addSerialisedProblem(serialised(problem));
}

// The comma is written before a problem, not after it, as nobody knows yet whether another
// follows. The text goes out as it is, so it must be one complete JSON value.
void JsonDocument::addSerialisedProblem(std::string_view problem) {
  out_ << (firstProblem_ ? "\n" : ",\n") << "    " << problem;
  firstProblem_ = false;
}

// Without problems the bracket closes on the same line, giving "problems": []; otherwise it goes
// on a line of its own after the last problem.
void JsonDocument::end(const Json& end) {
  out_ << (firstProblem_ ? "]" : "\n  ]") << ",\n  \"end\": " << serialised(end) << "\n}\n";
}

}  // namespace korvan
