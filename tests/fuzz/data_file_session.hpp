#pragma once
// What the problem data file targets share: the fuzzer's bytes read as a
// data file, and a report written to memory with a fixed clock, checked and
// emptied after every section so that a long run keeps its memory bounded.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "analysis/problem/problem.hpp"
#include "analysis/report/local_time.hpp"
#include "analysis/report/problem_report.hpp"
#include "common/console.hpp"
#include "common/free_form.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace korvan::fuzz {

class DataFileSession {
 public:
  DataFileSession(const std::uint8_t* data, std::size_t size)
      : file_(std::string(reinterpret_cast<const char*>(data), size)),
        lines_(file_),
        reader_(lines_),
        console_(keyboard_, screen_),
        output_(report_, console_) {}

  freeform::Reader& reader() { return reader_; }

  // The section of a problem, its title blanked (the file's own text may
  // spell anything); the report must show only finite numbers.
  void writeSection(Problem& problem, const ProblemRows& rows, std::int32_t problemNumber) {
    problem.title.assign(titleLength, ' ');
    writeProblemReport(output_, problem, rows, problemNumber, executed_);
    checkAndClear();
  }

  void writeRefusal(std::int32_t problemNumber, std::string_view reason) {
    writeUnanalysableProblem(output_, problemNumber, reason);
    checkAndClear();
  }

 private:
  std::istringstream file_;
  freeform::StreamLineSource lines_;
  freeform::Reader reader_;
  std::istringstream keyboard_;
  std::ostringstream screen_;
  std::ostringstream report_;
  Console console_;
  ReportOutput output_;
  const LocalTime executed_{2026, 5, 9, 7, 5};

  void checkAndClear() {
    requireNoNonFinite(report_.str(), "the report shows only finite numbers");
    report_.str("");
    screen_.str("");
  }
};

}  // namespace korvan::fuzz
