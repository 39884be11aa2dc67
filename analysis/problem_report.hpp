#pragma once
// The report: one section per problem, each statement written to the report
// file and then, identically, to the screen (where the first character of a
// line is carriage control). The page break that opens a section goes to
// the file only.

#include <ostream>
#include <string_view>

#include "analysis/local_time.hpp"
#include "analysis/problem.hpp"
#include "common/console.hpp"

namespace korvan {

// The form feed that opens every problem's section in the report file.
inline constexpr char pageBreak = '\f';

// Where the report goes: the report file, and its echo on the screen.
class ReportOutput {
 public:
  ReportOutput(std::ostream& file, Console& screen) : file_(file), screen_(screen) {}

  void write(const notation::Records& records);  // file and screen
  void writeToFileOnly(const notation::Records& records);

  // Pushes what the file holds so far to disk: a later failure must not
  // lose a complete section. False when the file cannot be written.
  bool flush();

 private:
  std::ostream& file_;
  Console& screen_;
};

// Writes the problem's section. Scales each row's displacements to mils (by
// 1000.0, in place) just before that row is printed.
void writeProblemReport(ReportOutput& output, Problem& problem, int problemNumber,
                        const LocalTime& executed);

// The one line that stands in place of the section of a problem that cannot
// be analysed.
void writeUnanalysableProblem(ReportOutput& output, int problemNumber, std::string_view reason);

}  // namespace korvan
