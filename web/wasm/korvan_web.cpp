// The library's JavaScript interface in the browser: one call that takes
// the text of a problem document (or of a korvan data file) and gives
// korvan's JSON and CSV documents of it, from the library's own writers, or
// the refusal that names the value; and one that reads a data file into a
// problem document.
#include <emscripten/bind.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "analysis/input/problem_document.hpp"
#include "korvan/korvan.hpp"

namespace {

using nlohmann::json;

// A refusal of the call's options.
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

// The 1-based problem that a JSON pointer "/problems/N/..." is in; 0 for
// none.
int problemOfPointer(const std::string& pointer) {
  constexpr std::string_view prefix = "/problems/";
  if (!pointer.starts_with(prefix)) return 0;
  return std::atoi(pointer.c_str() + prefix.size()) + 1;
}

json refusal(const std::string& field, const std::string& message, int problem) {
  return {{"ok", false}, {"error", {{"field", field}, {"message", message}, {"problem", problem}}}};
}

// text: a problem document (its first character "{") or a korvan data
// file. options: {"mode": "fixed" | "fixed checked" | "accurate",
// "tolerance": TOL, "inputName": the file's name, "units": "US" | "SI", the
// units of the CSV's and JSON's values}. The answer, as JSON text: {"ok":
// true, "json": korvan's JSON document as text, "csv": korvan's CSV} or
// {"ok": false, "error": {"field": the JSON pointer of the value in a
// document, "message", "problem"}}.
std::string analyseText(const std::string& text, const std::string& optionsText) {
  try {
    const json options = optionsText.empty() ? json::object() : json::parse(optionsText);
    korvan::Analyser* analyser = nullptr;
    if (const auto refused = analyserFor(choiceOf(options), analyser)) return refused->dump();
    const std::string name = options.value("inputName", "");
    const std::optional<korvan::Units> units = korvan::unitsNamed(options.value("units", "US"));
    if (!units) throw ShapeError{"units", "THE UNITS ARE NONE OF US, SI"};
    const korvan::ResultsOptions resultsOptions{
        .executed = std::nullopt, .inputName = name, .dataUnits = *units};
    korvan::ResultsDocuments documents;
    if (korvan::input::looksLikeProblemDocument(text)) {
      auto read = korvan::input::parseProblemDocument(text, name.empty() ? "(page)" : name);
      if (const auto* failure = std::get_if<korvan::input::DocumentFailure>(&read))
        return refusal(failure->pointer, failure->message, problemOfPointer(failure->pointer))
            .dump();
      // The library's documents of a problem document: korvan's own.
      documents = korvan::formatResults(std::get<std::vector<korvan::LayeredProblem>>(read),
                                        *analyser, resultsOptions);
    } else {
      const auto records = korvan::parseDataFile(text, name.empty() ? "(page)" : name);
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
    return refusal(e.field, e.message, 0).dump();
  } catch (const json::exception& e) {
    return refusal("", std::string("THE OPTIONS ARE NOT READABLE: ") + e.what(), 0).dump();
  }
}

// The problems of a data file as a problem document (US customary units),
// {"ok": true, "document": text}, or the reader's refusal naming the line.
std::string readDataFileText(const std::string& text, const std::string& name) {
  const auto records = korvan::parseDataFile(text, name);
  if (!records) return refusal("", records.error().message, records.error().problem).dump();
  std::vector<korvan::LayeredProblem> problems;
  for (const korvan::ProblemRecord& record : *records) {
    if (!record.refusal.empty())
      return refusal(
                 "",
                 name + ", problem " + std::to_string(problems.size() + 1) + ": " + record.refusal,
                 static_cast<int>(problems.size()) + 1)
          .dump();
    problems.push_back(korvan::layeredProblemOf(record.problem));
  }
  const auto document = korvan::formatProblemDocument(problems);
  if (!document) return refusal(document.error().field, document.error().message, 0).dump();
  return json{{"ok", true}, {"document", *document}}.dump();
}

}  // namespace
EMSCRIPTEN_BINDINGS(korvan) {
  emscripten::function("analyseText", &analyseText);
  emscripten::function("readDataFileText", &readDataFileText);
  emscripten::function("version", &korvan::version);
}
