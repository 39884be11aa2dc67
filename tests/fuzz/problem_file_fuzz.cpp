// Fuzzes the reading of a whole problem data file: the file header, then
// one problem record after another until the file fails or ends. Every
// problem that reads as analysable has its report section written (with
// the results left at zero), which exercises the report's formatting of any
// value a file can hold.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/data_file/problem_reader.hpp"
#include "analysis/problem/limits.hpp"
#include "analysis/problem/problem.hpp"
#include "tests/fuzz/data_file_session.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using korvan::fuzz::require;

void checkAnalysable(const korvan::Problem& problem) {
  require(problem.title.size() == korvan::titleLength, "the title has its 80 characters");
  require(problem.loadedAreaCount >= 0 && problem.loadedAreaCount <= korvan::maxLoadedAreas,
          "the loaded area count is within the table");
  require(problem.positionCount >= 0 && problem.positionCount <= korvan::maxPositions,
          "the position count is within the table");
  for (int i = 0; i < problem.loadedAreaCount; ++i) {
    require(problem.radius[i] > 0.0, "an analysable radius is positive");
    require(std::isfinite(problem.pressure[i]), "an analysable pressure is finite");
  }
  for (int i = 0; i < problem.positionCount; ++i) {
    require(problem.positionLayer[i] >= 1 && problem.positionLayer[i] <= korvan::layerCount,
            "an analysable position lies in layers 1 to 5");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvan::fuzz::DataFileSession session(data, size);
  korvan::freeform::Reader& reader = session.reader();

  std::int32_t problemCount = 0;
  if (korvan::readFileHeader(reader, problemCount)) {
    return 0;
  }
  korvan::Problem problem;
  // Each record takes at least its heading lines, so the file's end stops
  // this loop whatever count the header declares.
  for (std::int32_t problemNumber = 1; problemNumber <= problemCount; ++problemNumber) {
    const long linesBefore = reader.lineNumber();
    const korvan::ProblemReading reading = korvan::readProblem(reader, problem);
    if (reading.failure) {
      require(!reading.failure->item.empty(), "a failed read names its item");
      break;
    }
    require(reader.lineNumber() > linesBefore, "a record takes lines");
    if (!reading.unanalysable.empty()) {
      session.writeRefusal(problemNumber, reading.unanalysable);
      continue;
    }
    checkAnalysable(problem);
    session.writeSection(problem, korvan::ProblemRows{}, problemNumber);
  }
  return 0;
}
