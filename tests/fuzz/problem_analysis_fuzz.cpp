// Fuzzes the analysis of whatever a problem data file can hold: every
// problem that reads as analysable is solved and reported. The analysis must
// end (libFuzzer's time limit catches a loop that does not), and a problem
// it solves must have finite results and a report without an infinity or
// a NaN; a problem it cannot solve is refused with a reason.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/data_file/problem_reader.hpp"
#include "analysis/problem/problem.hpp"
#include "analysis/stepping/fixed_stepping.hpp"
#include "tests/fuzz/data_file_session.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

using korvan::fuzz::require;

bool finite(const std::array<double, 3>& values) {
  return std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]);
}

void checkResults(const korvan::Problem& problem, const korvan::ProblemRows& rows) {
  for (int i = 0; i < problem.positionCount; ++i) {
    const korvan::ResponseRow& row = rows[i];
    require(finite(row.normalStress) && finite(row.shearStress) && finite(row.displacement) &&
                finite(row.normalStrain) && std::isfinite(row.integrationStep),
            "a solved problem has finite results");
  }
}

// The stepping over m takes about 40 R steps, R being the largest plan
// distance between a load and a position in thicknesses of layer 1. The
// analysis refuses R above 25000, but a large problem just inside that takes
// minutes in this instrumented build, beyond the fuzzer's time limit; such
// problems are passed over here (the refusal itself is exercised by the
// inputs of regressions/, which lie farther out).
bool farBeyondTheLoads(const korvan::Problem& problem) {
  constexpr double largestDistance = 100.0;
  for (int i = 0; i < problem.positionCount; ++i) {
    for (int j = 0; j < problem.loadedAreaCount; ++j) {
      const double dx = problem.x[j] - problem.positionX[i];
      const double dy = problem.y[j] - problem.positionY[i];
      if (!(std::sqrt(dx * dx + dy * dy) <= largestDistance * problem.thickness[0])) return true;
    }
  }
  return false;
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
  for (std::int32_t problemNumber = 1; problemNumber <= problemCount; ++problemNumber) {
    const korvan::ProblemReading reading = korvan::readProblem(reader, problem);
    if (reading.failure) {
      break;
    }
    if (!reading.unanalysable.empty() || farBeyondTheLoads(problem)) {
      continue;
    }
    const korvan::SteppingResults analysed = korvan::analyseProblem(problem);
    if (const std::optional<std::string_view> refused = analysed.refusal) {
      require(!refused->empty(), "a refusal gives its reason");
      continue;
    }
    checkResults(problem, analysed.rows);
    session.writeSection(problem, analysed.rows, problemNumber);
  }
  return 0;
}
