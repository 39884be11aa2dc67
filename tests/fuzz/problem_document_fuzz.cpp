// Fuzzes the reading of a problem document: any bytes either give a
// failure naming the document or problems that the analysis accepts, and
// the document written from those reads back as the same document.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/input/layered_conversion.hpp"
#include "analysis/input/problem_document.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using korvan::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = korvan::input::parseProblemDocument(text, "fuzz.json");
  if (const auto* failure = std::get_if<korvan::input::DocumentFailure>(&read)) {
    require(failure->message.starts_with("problem document \"fuzz.json\""),
            "a failure names the document");
    return 0;
  }
  const auto& problems = std::get<std::vector<korvan::LayeredProblem>>(read);
  for (const korvan::LayeredProblem& problem : problems) {
    korvan::GeneralProblem general;
    require(!korvan::input::toGeneralProblem(problem, general),
            "a problem read is one that the analysis accepts");
  }
  const auto written = korvan::input::formatProblemDocument(problems);
  require(std::holds_alternative<std::string>(written), "a problem read can be written");
  const std::string& document = std::get<std::string>(written);
  auto again = korvan::input::parseProblemDocument(document, "again.json");
  require(std::holds_alternative<std::vector<korvan::LayeredProblem>>(again),
          "a written document reads back");
  const auto rewritten =
      korvan::input::formatProblemDocument(std::get<std::vector<korvan::LayeredProblem>>(again));
  require(std::get<std::string>(rewritten) == document, "it reads back as the same document");
  return 0;
}
