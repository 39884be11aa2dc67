#pragma once
// The report: one section per problem, each statement written to the report
// file and then, identically, to the screen (where the first character of a
// line is carriage control). The page break that opens a section goes to
// the file only.

#include <ostream>
#include <span>
#include <string_view>

#include "analysis/modes/integration_mode.hpp"
#include "analysis/problem/analysis_warnings.hpp"
#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/problem.hpp"
#include "analysis/problem/result_rows.hpp"
#include "analysis/report/local_time.hpp"
#include "common/console.hpp"
#include "korvan/units.hpp"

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

// Writes the section of the problem and its result rows; displacements are
// printed in mils. In
// accurate mode the line of the integration step gives way to one naming
// the adaptive integration and its tolerance.
void writeProblemReport(ReportOutput& output, const Problem& problem, const ProblemRows& rows,
                        int problemNumber, const LocalTime& executed,
                        const IntegrationChoice& integration = {});

// The section of a problem of any structure, in its units: the shape of
// writeProblemReport's, the units named in the headings, a line for every
// layer and interface, and (analysedAsGeneral) the note that the adaptive
// integration gave the values. In SI the stresses and moduli have more
// decimals than in psi: 0.6 MPa prints as .6000.
void writeGeneralProblemReport(ReportOutput& output, const GeneralProblem& problem, Units units,
                               const ProblemRows& rows, int problemNumber,
                               const LocalTime& executed, const IntegrationChoice& integration,
                               bool analysedAsGeneral);

// The one line that stands in place of the section of a problem that cannot
// be analysed.
void writeUnanalysableProblem(ReportOutput& output, int problemNumber, std::string_view reason);

// One line " *** WARNING: POSITION 2: ..." for each warning, written after
// the problem's section (or its one line); nothing when there are none.
void writeReportWarnings(ReportOutput& output, std::span<const AnalysisWarning> warnings);

}  // namespace korvan
