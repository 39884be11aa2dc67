#include "analysis/results/json_results.hpp"

#include "analysis/problem/interface_conditions.hpp"
#include "common/version.hpp"

namespace korvan {

namespace {

// Interfaces 1 and 2 with a slip value of 0 at either of them are both full
// slip, and interface 3 is then bonded whatever its value; otherwise a value
// of 1 is bonded and any other partial slip. Interface 4 is always bonded.
Json interfacesJson(const Problem& problem) {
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

Json structureJson(const Problem& problem) {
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
  Json areas = Json::array();
  for (int j = 0; j < results.loadedAreaCount(); ++j) {
    areas.push_back({{"loaded_area", j + 1},
                     {"load_lb", problem.load[j]},
                     {"radius_in", results.problem.radius[j]},
                     {"pressure_psi", problem.pressure[j]},
                     {"x_in", results.problem.x[j]},
                     {"y_in", results.problem.y[j]}});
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
  Json adaptive = {{"tolerance", adaptiveToleranceOf(outcome.choice).value_or(0.0)},
                   {"tolerance_reached", outcome.adaptive.toleranceReached},
                   {"largest_estimated_error", outcome.adaptive.largestEstimatedError},
                   {"transform_points", outcome.adaptive.transformPoints},
                   {"panels", outcome.adaptive.panels}};
  if (outcome.choice.mode == IntegrationMode::checkedFixedStepping) {
    adaptive["findings"] = outcome.checkFindings;
  }
  return adaptive;
}

Json integrationJson(const ProblemResults& results) {
  const ModeOutcome* outcome = results.outcome;
  Json integration = Json::object();
  if (outcome != nullptr) integration["mode"] = analysisModeName(outcome->choice.mode);
  if (outcome != nullptr && outcome->choice.mode == IntegrationMode::accurate) {
    if (outcome->adaptiveRan) integration.update(adaptiveJson(*outcome));
    return integration;
  }
  if (results.integration != nullptr) integration.update(fixedSteppingJson(*results.integration));
  if (outcome != nullptr && outcome->choice.mode == IntegrationMode::checkedFixedStepping) {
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
    for (std::size_t c = 0; c < values.size(); ++c) {
      position[std::string(positionValueNames[c])] = values[c];
    }
    const std::optional<double> error = estimatedErrorOf(results, i);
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
  problem["structure"] = structureJson(results.problem);
  problem["loaded_areas"] = loadedAreasJson(results);
  problem["integration"] = results.analysed() ? integrationJson(results) : nullptr;
  problem["warnings"] = warningsJson(results);
  problem["positions"] = positionsJson(results);
  return problem;
}

Json integrationModeJson(const IntegrationChoice& choice) {
  const std::optional<double> tolerance = adaptiveToleranceOf(choice);
  return {{"mode", analysisModeName(choice.mode)},
          {"tolerance", tolerance ? Json(*tolerance) : Json(nullptr)}};
}

Json runHeadJson(std::string_view inputName, std::string_view reportName,
                 const IntegrationChoice& choice) {
  Json head = {{"program", "korvan"},
               {"version", std::string(projectVersion)},
               {"input_file", inputName},
               {"report_file", reportName}};
  head.update(integrationModeJson(choice));
  return head;
}

Json runEndJson(std::string_view status, std::int64_t problemsDeclared,
                std::optional<std::string> message) {
  Json end = {{"status", status}, {"problems_declared", problemsDeclared}};
  if (message) end["message"] = *message;
  return end;
}

std::string serialised(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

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

void JsonDocument::addSerialisedProblem(std::string_view problem) {
  out_ << (firstProblem_ ? "\n" : ",\n") << "    " << problem;
  firstProblem_ = false;
}

void JsonDocument::end(const Json& end) {
  out_ << (firstProblem_ ? "]" : "\n  ]") << ",\n  \"end\": " << serialised(end) << "\n}\n";
}

}  // namespace korvan
