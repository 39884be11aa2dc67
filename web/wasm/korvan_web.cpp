// The library's JavaScript interface in the browser: one call that takes
// the text of a problem (a korvan data file, or the page's problem in JSON)
// and gives korvan's JSON and CSV documents of it, from the library's own
// writers, or the refusal that names the field.
#include <emscripten/bind.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/problem/problem.hpp"
#include "api/problem_conversion.hpp"
#include "korvan/korvan.hpp"

namespace {

using nlohmann::json;

// A refusal of the page's problem before the library sees it: a member
// missing or of the wrong kind.
struct ShapeError {
  std::string field;
  std::string message;
};

double number(const json& object, const char* key, const std::string& path) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number())
    throw ShapeError{path + "." + key,
                     "THE " + std::string(key) + " OF " + path + " IS NOT A NUMBER"};
  return found->get<double>();
}

std::optional<double> optionalNumber(const json& object, const char* key, const std::string& path) {
  if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
  return number(object, key, path);
}

const json& array(const json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array())
    throw ShapeError{key, "THE PROBLEM'S " + std::string(key) + " ARE NOT A LIST"};
  return *found;
}

korvan::InterfaceCondition condition(const json& item, const std::string& path) {
  const std::string name = item.value("condition", "");
  if (name == "bonded") return korvan::InterfaceCondition::bonded;
  if (name == "partialSlip") return korvan::InterfaceCondition::partialSlip;
  if (name == "fullSlip") return korvan::InterfaceCondition::fullSlip;
  throw ShapeError{path, "THE CONDITION OF " + path + " IS NONE OF bonded, partialSlip, fullSlip"};
}

// The page's problem: the members of korvan::PavementProblem by their
// names, so that the library's field paths ("layers[1].modulus") name the
// page's inputs as they stand.
korvan::PavementProblem pageProblem(const json& document) {
  if (!document.is_object()) throw ShapeError{"", "THE PROBLEM IS NOT A JSON OBJECT"};
  korvan::PavementProblem problem;
  problem.title = document.value("title", "");
  const json& layers = array(document, "layers");
  if (layers.size() != korvan::Limits::layers)
    throw ShapeError{"layers",
                     "THE STRUCTURE HAS " + std::to_string(layers.size()) + " LAYERS, NOT 5"};
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string path = "layers[" + std::to_string(i) + "]";
    problem.layers[i].modulus = number(layers[i], "modulus", path);
    problem.layers[i].poissonRatio = number(layers[i], "poissonRatio", path);
    problem.layers[i].thickness =
        i + 1 < layers.size() ? number(layers[i], "thickness", path) : 0.0;
  }
  const json& interfaces = array(document, "interfaces");
  if (interfaces.size() != korvan::Limits::interfaces)
    throw ShapeError{"interfaces", "THE STRUCTURE HAS " + std::to_string(interfaces.size()) +
                                       " INTERFACES WITH A CONDITION, NOT 3"};
  for (std::size_t i = 0; i < interfaces.size(); ++i) {
    const std::string path = "interfaces[" + std::to_string(i) + "]";
    problem.interfaces[i].condition = condition(interfaces[i], path);
    problem.interfaces[i].slipValue =
        problem.interfaces[i].condition == korvan::InterfaceCondition::partialSlip
            ? number(interfaces[i], "slipValue", path)
            : (problem.interfaces[i].condition == korvan::InterfaceCondition::bonded ? 1.0 : 0.0);
  }
  const json& areas = array(document, "loadedAreas");
  for (std::size_t i = 0; i < areas.size(); ++i) {
    const std::string path = "loadedAreas[" + std::to_string(i) + "]";
    korvan::LoadedArea area;
    area.pressure = optionalNumber(areas[i], "pressure", path);
    area.load = area.pressure ? 0.0 : number(areas[i], "load", path);
    area.radius = number(areas[i], "radius", path);
    area.x = number(areas[i], "x", path);
    area.y = number(areas[i], "y", path);
    problem.loadedAreas.push_back(area);
  }
  const json& positions = array(document, "positions");
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::string path = "positions[" + std::to_string(i) + "]";
    korvan::Position position;
    position.x = number(positions[i], "x", path);
    position.y = number(positions[i], "y", path);
    position.z = number(positions[i], "z", path);
    if (const std::optional<double> layer = optionalNumber(positions[i], "layer", path)) {
      if (*layer != std::floor(*layer) || *layer < 1 || *layer > korvan::Limits::layers)
        throw ShapeError{path + ".layer", "THE LAYER OF " + path + " IS NONE OF 1 TO 5"};
      position.layer = static_cast<int>(*layer);
    }
    problem.positions.push_back(position);
  }
  return problem;
}

korvan::AnalysisChoice choiceOf(const json& options) {
  korvan::AnalysisChoice choice;
  const std::string mode = options.value("mode", "fixed checked");
  bool known = false;
  for (const korvan::AnalysisMode m : korvan::analysisModes)
    if (korvan::analysisModeName(m) == mode) choice.mode = m, known = true;
  if (!known)
    throw ShapeError{"mode", "THE MODE " + mode + " IS NONE OF fixed, fixed checked, accurate"};
  if (options.contains("tolerance")) choice.tolerance = number(options, "tolerance", "options");
  return choice;
}

json refusal(const std::string& field, const std::string& message, int problem);

// One Analyser for each choice the page has used, kept between calls: the
// adaptive integration's workspace is made once, not at every edit. The
// module runs on the worker's one thread.
std::optional<json> analyserFor(const korvan::AnalysisChoice& choice, korvan::Analyser*& analyser) {
  static std::map<std::pair<int, double>, korvan::Analyser> analysers;
  const std::pair key{static_cast<int>(choice.mode),
                      choice.mode == korvan::AnalysisMode::accurate ? choice.tolerance : 0.0};
  auto found = analysers.find(key);
  if (found == analysers.end()) {
    korvan::Result<korvan::Analyser> made = korvan::Analyser::create(choice);
    if (!made) return refusal(made.error().field, made.error().message, 0);
    found = analysers.emplace(key, std::move(*made)).first;
  }
  analyser = &found->second;
  return std::nullopt;
}

json refusal(const std::string& field, const std::string& message, int problem) {
  return {{"ok", false}, {"error", {{"field", field}, {"message", message}, {"problem", problem}}}};
}

// text: a data file, or the page's problem as a JSON object (its first
// character "{"). options: {"mode": "fixed" | "fixed checked" | "accurate",
// "tolerance": TOL, "inputName": the data file's name}. The answer, as JSON
// text: {"ok": true, "json": korvan's JSON document as text, "csv": korvan's
// CSV} or {"ok": false, "error": {"field",
// "message", "problem"}}.
std::string analyseText(const std::string& text, const std::string& optionsText) {
  try {
    const json options = optionsText.empty() ? json::object() : json::parse(optionsText);
    korvan::Analyser* analyser = nullptr;
    if (const auto refused = analyserFor(choiceOf(options), analyser)) return refused->dump();
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    korvan::ResultsOptions resultsOptions{.executed = std::nullopt,
                                          .inputName = options.value("inputName", "")};
    korvan::ResultsDocuments documents;
    if (first != std::string::npos && text[first] == '{') {
      json document;
      try {
        document = json::parse(text);
      } catch (const json::parse_error& e) {
        return refusal("", std::string("THE PROBLEM IS NOT JSON: ") + e.what(), 1).dump();
      }
      // One problem, or {"problems": [...]}: a list of them, numbered from 1.
      const bool list = document.is_object() && document.contains("problems");
      const json& items = list ? document.at("problems") : document;
      if (list && !items.is_array())
        return refusal("problems", "THE PROBLEMS ARE NOT A LIST", 0).dump();
      std::vector<korvan::PavementProblem> problems;
      for (std::size_t n = 0; n < (list ? items.size() : 1); ++n) {
        try {
          problems.push_back(pageProblem(list ? items[n] : items));
        } catch (ShapeError& e) {
          return refusal(e.field, e.message, static_cast<int>(n) + 1).dump();
        }
        // The library's own checks, in korvan's order, name the field.
        korvan::Problem checked;
        if (const auto refused = korvan::api::toProblem(problems.back(), checked))
          return refusal(refused->field, refused->message, static_cast<int>(n) + 1).dump();
      }
      documents = korvan::formatResults(problems, *analyser, resultsOptions);
    } else {
      const auto records = korvan::parseDataFile(text, options.value("inputName", "(page)"));
      if (!records) return refusal("", records.error().message, records.error().problem).dump();
      documents = korvan::formatResults(*records, *analyser, resultsOptions);
    }
    // korvan's JSON document as text, byte for byte as korvan writes it.
    return json{{"ok", true},
                {"problemsNotAnalysed", documents.problemsNotAnalysed},
                {"csv", documents.csv},
                {"json", documents.json}}
        .dump();
  } catch (const ShapeError& e) {
    return refusal(e.field, e.message, 1).dump();
  } catch (const json::exception& e) {
    return refusal("", std::string("THE OPTIONS ARE NOT READABLE: ") + e.what(), 0).dump();
  }
}

json pageProblemOf(const korvan::PavementProblem& problem) {
  json layers = json::array(), interfaces = json::array(), areas = json::array(),
       positions = json::array();
  for (std::size_t i = 0; i < problem.layers.size(); ++i) {
    const korvan::Layer& layer = problem.layers[i];
    json item{{"modulus", layer.modulus}, {"poissonRatio", layer.poissonRatio}};
    if (i + 1 < problem.layers.size()) item["thickness"] = layer.thickness;
    layers.push_back(item);
  }
  for (const korvan::Interface& interface : problem.interfaces) {
    const char* name = interface.condition == korvan::InterfaceCondition::bonded ? "bonded"
                       : interface.condition == korvan::InterfaceCondition::fullSlip
                           ? "fullSlip"
                           : "partialSlip";
    interfaces.push_back({{"condition", name}, {"slipValue", interface.slipValue}});
  }
  for (const korvan::LoadedArea& area : problem.loadedAreas) {
    json item{{"load", area.load}, {"radius", area.radius}, {"x", area.x}, {"y", area.y}};
    if (area.pressure) item["pressure"] = *area.pressure;
    areas.push_back(item);
  }
  for (const korvan::Position& position : problem.positions) {
    json item{{"x", position.x}, {"y", position.y}, {"z", position.z}};
    if (position.layer) item["layer"] = *position.layer;
    positions.push_back(item);
  }
  return {{"title", problem.title},
          {"layers", layers},
          {"interfaces", interfaces},
          {"loadedAreas", areas},
          {"positions", positions}};
}

// The problems of a data file in the page's form: {"ok": true, "problems":
// [{..., "refusal": why korvan does not analyse it, or ""}]}, or the
// reader's refusal naming the line.
std::string readDataFileText(const std::string& text, const std::string& name) {
  const auto records = korvan::parseDataFile(text, name);
  if (!records) return refusal("", records.error().message, records.error().problem).dump();
  json problems = json::array();
  for (const korvan::ProblemRecord& record : *records) {
    json item = pageProblemOf(record.problem);
    item["refusal"] = record.refusal;
    problems.push_back(item);
  }
  return json{{"ok", true}, {"problems", problems}}.dump();
}

}  // namespace

EMSCRIPTEN_BINDINGS(korvan) {
  emscripten::function("analyseText", &analyseText);
  emscripten::function("readDataFileText", &readDataFileText);
  emscripten::function("version", &korvan::version);
}
