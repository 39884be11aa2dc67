#include "analysis/run_analysis.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/driver/analyse_problem.hpp"
#include "analysis/problem.hpp"
#include "analysis/problem_reader.hpp"
#include "analysis/problem_report.hpp"
#include "analysis/progress.hpp"
#include "analysis/select_files.hpp"
#include "common/console.hpp"
#include "common/free_form.hpp"
#include "common/visible_text.hpp"

namespace korvan {

namespace {

using freeform::ReadFailure;

// What the run needs for every problem, borrowed for the run's length.
struct Run {
  const std::string& inputName;
  const std::string& outputName;
  freeform::Reader& reader;
  Console& screen;
  std::ostream& screenStream;
  ReportOutput& report;
  std::ostream& errors;
  const Clock& clock;
  Problem& problem;
};

enum class ProblemOutcome { reported, notAnalysed, runEnds };

// Error messages go to standard error after everything shown so far.
std::ostream& errorLine(const Run& run) {
  run.screenStream.flush();
  return run.errors << "korvan: ";
}

// The start of a message about the problem data file; problemNumber 0
// stands for the file header.
std::ostream& dataFileError(const Run& run, int problemNumber) {
  std::ostream& out = errorLine(run);
  out << "problem data file \"" << run.inputName << "\", ";
  if (problemNumber > 0) {
    out << "problem " << problemNumber << ", ";
  } else {
    out << "file header, ";
  }
  return out;
}

void reportReadFailure(const Run& run, int problemNumber, const ReadFailure& failure) {
  std::ostream& out = dataFileError(run, problemNumber);
  if (failure.kind == ReadFailure::Kind::endOfInput) {
    out << "after line " << failure.lineNumber << ": the file ends where the " << failure.item
        << " was expected\n";
  } else if (failure.kind == ReadFailure::Kind::outOfRange) {
    out << "line " << failure.lineNumber << ": the " << failure.item << " is "
        << visibleText(failure.found) << "; it must be " << failure.allowed << "\n";
  } else {
    out << "line " << failure.lineNumber << ": cannot read the " << failure.item << " from \""
        << visibleText(failure.found) << "\"\n";
  }
}

// Text after the last announced problem is most likely a problem the
// header does not count; it is not analysed, and the user is told.
void warnOfTextAfterTheProblems(const Run& run, std::int32_t problemCount) {
  if (const std::optional<long> line = firstLineAfterTheProblems(run.reader)) {
    errorLine(run) << "problem data file \"" << run.inputName << "\", line " << *line
                   << ": the file header announces "
                   << (problemCount == 0 ? std::string("no") : std::to_string(problemCount))
                   << (problemCount == 1 ? " problem" : " problems")
                   << "; the text from this line on is not analysed\n";
  }
}

void reportWriteFailure(const Run& run) {
  errorLine(run) << "cannot write the report file \"" << run.outputName << "\"\n";
}

bool flushReport(const Run& run) {
  if (run.report.flush()) {
    return true;
  }
  reportWriteFailure(run);
  return false;
}

void reportLineTooLong(const Run& run, int problemNumber, const freeform::LineTooLong& tooLong) {
  dataFileError(run, problemNumber)
      << "line " << tooLong.lineNumber() << ": " << tooLong.what() << '\n';
}

// One problem: its progress line, reading, warnings about loads and
// positions whose results deserve caution, analysis and report section.
ProblemOutcome handleProblem(const Run& run, int problemNumber) {
  showProgress(run.screen, problemNumber);
  ProblemReading reading;
  try {
    reading = readProblem(run.reader, run.problem);
  } catch (const freeform::LineTooLong& tooLong) {
    reportLineTooLong(run, problemNumber, tooLong);
    return ProblemOutcome::runEnds;
  }
  if (reading.failure) {
    reportReadFailure(run, problemNumber, *reading.failure);
    return ProblemOutcome::runEnds;
  }
  std::string_view unanalysable = reading.unanalysable;
  if (unanalysable.empty()) {
    writeAnalysisWarnings(run.problem, problemNumber, run.errors);
    if (const std::optional<std::string_view> reason = analyseProblem(run.problem)) {
      unanalysable = reason->empty() ? std::string_view("THE ANALYSIS GAVE NO RESULT") : *reason;
    }
  }
  if (unanalysable.empty()) {
    writeProblemReport(run.report, run.problem, problemNumber, run.clock.now());
  } else {
    writeUnanalysableProblem(run.report, problemNumber, unanalysable);
  }
  if (!flushReport(run)) {
    return ProblemOutcome::runEnds;
  }
  return unanalysable.empty() ? ProblemOutcome::reported : ProblemOutcome::notAnalysed;
}

}  // namespace

int runAnalysis(const std::vector<std::string>& arguments, std::istream& keyboard,
                std::ostream& screen, std::ostream& errors, const Clock& clock) {
  Console console(keyboard, screen);
  std::optional<SelectedFiles> files = selectFiles(arguments, console, errors);
  if (!files) {
    screen.flush();
    errors << "korvan: the keyboard input ended before both file names were given; "
              "nothing was analysed\n";
    return 1;
  }
  freeform::StreamLineSource lines(files->input);
  freeform::Reader reader(lines);
  ReportOutput report(files->report->stream(), console);
  Problem problem;
  const Run run{files->inputName, files->outputName, reader, console, screen, report, errors, clock,
                problem};

  std::int32_t problemCount = 0;
  try {
    if (const std::optional<ReadFailure> failure = readFileHeader(reader, problemCount)) {
      reportReadFailure(run, 0, *failure);
      return 1;
    }
  } catch (const freeform::LineTooLong& tooLong) {
    reportLineTooLong(run, 0, tooLong);
    return 1;
  }
  bool everyProblemAnalysed = true;
  for (std::int32_t problemNumber = 1; problemNumber <= problemCount; ++problemNumber) {
    switch (handleProblem(run, problemNumber)) {
      case ProblemOutcome::reported:
        break;
      case ProblemOutcome::notAnalysed:
        everyProblemAnalysed = false;
        break;
      case ProblemOutcome::runEnds:
        return 1;
    }
  }
  warnOfTextAfterTheProblems(run, problemCount);
  if (!files->report->close()) {
    reportWriteFailure(run);
    return 1;
  }
  static const notation::Layout closing("1X 'KORVAN '");
  console.write(closing);
  screen.flush();
  return everyProblemAnalysed ? 0 : 1;
}

}  // namespace korvan
