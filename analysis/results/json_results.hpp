#pragma once
// The results as one JSON document per run, written as it goes: the head
// (program, version, files), then one problem object at a time on a line of
// its own inside the "problems" array, then the "end" object that says how
// the run ended. The document is valid once end() is written, however the
// run ended.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "analysis/results/problem_results.hpp"

namespace korvan {

using Json = nlohmann::ordered_json;

// The problem object: number, title, status and reason, structure, loaded
// areas, integration, warnings and positions.
Json problemJson(const ProblemResults& results);

// The run's integration for the head of the document: "mode" and
// "tolerance" (null without an adaptive integration).
Json integrationModeJson(const IntegrationChoice& choice);

// The head of a run's document: the program, its version, the input and
// report files, the run's integration and, when they are not US customary,
// the units of the values ("units": "SI").
Json runHeadJson(std::string_view inputName, std::string_view reportName,
                 const IntegrationChoice& choice, Units units = Units::us);

// The "end" of a run's document: how it ended ("complete", "interrupted",
// "read failure", ...), the problems the file header declared and, when
// there is one, the message that ended it.
Json runEndJson(std::string_view status, std::int64_t problemsDeclared,
                std::optional<std::string> message = std::nullopt);

// Serialised without throwing: bytes that are not UTF-8 (a title typed in
// another encoding) become U+FFFD.
std::string serialised(const Json& value, int indent = -1);

class JsonDocument {
 public:
  explicit JsonDocument(std::ostream& out) : out_(out) {}

  // Opens the document with the fields of head (an object).
  void begin(const Json& head);
  void addProblem(const Json& problem);
  // The same, for a problem object serialised already.
  void addSerialisedProblem(std::string_view problem);
  // Closes the array of problems and the document, with "end": end.
  void end(const Json& end);

 private:
  std::ostream& out_;
  bool firstProblem_ = true;
};

}  // namespace korvan
