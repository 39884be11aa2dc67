#include "analysis/run_analysis.hpp"

#include <cstdint>
#include <optional>
#include <sstream>
#include <string_view>
#include <variant>

#include "analysis/analysis_options.hpp"
#include "analysis/data_file_messages.hpp"
#include "analysis/driver/analyse_problem.hpp"
#include "analysis/driver/analysis_warnings.hpp"
#include "analysis/problem.hpp"
#include "analysis/problem_reader.hpp"
#include "analysis/problem_report.hpp"
#include "analysis/progress.hpp"
#include "analysis/results/problem_analysis.hpp"
#include "analysis/results/problem_results.hpp"
#include "analysis/results/solved_problem.hpp"
#include "analysis/results_files.hpp"
#include "analysis/select_files.hpp"
#include "common/console.hpp"
#include "common/free_form.hpp"
#include "common/interrupts.hpp"
#include "common/visible_text.hpp"

namespace korvan {

namespace {

using freeform::ReadFailure;

// The screen is only the report's echo: once it cannot be written (a pipe
// whose reader has gone, a full disk) the report goes on, and standard
// error says so once.
class ScreenWatch {
 public:
  ScreenWatch(std::ostream& screen, std::ostream& errors) : screen_(screen), errors_(errors) {}

  void check() {
    if (told_ || screen_) return;
    told_ = true;
    errors_ << "korvan: the screen cannot be written; the report is completed without its echo\n";
  }

 private:
  std::ostream& screen_;
  std::ostream& errors_;
  bool told_ = false;
};

// What the run needs for every problem, borrowed for the run's length.
struct Run {
  const std::string& inputName;
  const std::string& outputName;
  freeform::Reader& reader;
  Console& screen;
  std::ostream& screenStream;
  ReportOutput& report;
  ResultsFiles& results;
  std::ostream& errors;
  const Clock& clock;
  Problem& problem;
  ScreenWatch& screenWatch;
  ProblemAnalyser& analyser;
};

enum class ProblemOutcome { reported, notAnalysed, runEnds };

// How the run ended, for the end of the JSON document.
Json runEnd(std::string_view status, std::int32_t problemsDeclared,
            std::optional<std::string> message = std::nullopt) {
  Json end = {{"status", status}, {"problems_declared", problemsDeclared}};
  if (message) end["message"] = *message;
  return end;
}

// An error that ends the run: one line on standard error, after everything
// shown so far, and the same text at the end of the JSON document.
void endRun(const Run& run, std::string_view status, std::int32_t problemsDeclared,
            const std::string& message) {
  run.screenStream.flush();
  run.errors << "korvan: " << message << '\n';
  run.results.finish(runEnd(status, problemsDeclared, message));
}

std::string readFailureMessage(const Run& run, int problemNumber, const ReadFailure& failure) {
  return korvan::readFailureMessage(run.inputName, problemNumber, failure);
}

// Text after the last announced problem is most likely a problem the
// header does not count; it is not analysed, and the user is told.
void warnOfTextAfterTheProblems(const Run& run, std::int32_t problemCount) {
  if (const std::optional<long> line = firstLineAfterTheProblems(run.reader)) {
    run.screenStream.flush();
    run.errors << "korvan: problem data file \"" << visibleText(run.inputName) << "\", line "
               << *line << ": the file header announces "
               << (problemCount == 0 ? std::string("no") : std::to_string(problemCount))
               << (problemCount == 1 ? " problem" : " problems")
               << "; the text from this line on is not analysed\n";
  }
}

std::string lineTooLongMessage(const Run& run, int problemNumber,
                               const freeform::LineTooLong& tooLong) {
  return korvan::lineTooLongMessage(run.inputName, problemNumber, tooLong);
}

std::string reportWriteFailure(const Run& run) {
  return "cannot write the report file \"" + visibleText(run.outputName) + "\"";
}

// Pushes the problem's output to disk: a later failure must not lose it.
// The message of the file that cannot be written, or nullopt.
std::optional<std::string> flushOutputs(const Run& run) {
  if (!run.report.flush()) return reportWriteFailure(run);
  if (const std::optional<std::string> failed = run.results.flush()) {
    return "cannot write " + *failed;
  }
  return std::nullopt;
}

// One problem: its progress line, reading, warnings about loads and
// positions whose results deserve caution, analysis, report section and
// results.
ProblemOutcome handleProblem(const Run& run, std::int32_t problemNumber,
                             std::int32_t problemCount) {
  showProgress(run.screen, problemNumber);
  ProblemReading reading;
  try {
    reading = readProblem(run.reader, run.problem);
  } catch (const freeform::LineTooLong& tooLong) {
    endRun(run, "read failure", problemCount, lineTooLongMessage(run, problemNumber, tooLong));
    return ProblemOutcome::runEnds;
  }
  if (reading.failure) {
    endRun(run, "read failure", problemCount,
           readFailureMessage(run, problemNumber, *reading.failure));
    return ProblemOutcome::runEnds;
  }
  // The one path from a problem's data to its results, shared with the
  // library.
  const SolvedProblem solved = solveProblem(run.problem, reading.unanalysable, run.analyser);
  writeWarningLines(solved.warnings, problemNumber, run.errors);
  if (solved.analysed()) {
    writeProblemReport(run.report, run.problem, problemNumber, run.clock.now(),
                       run.analyser.choice());
  } else {
    writeUnanalysableProblem(run.report, problemNumber, solved.refusal);
  }
  writeReportWarnings(run.report, solved.warnings);
  run.results.writeProblem(resultsOf(problemNumber, run.problem, solved));
  if (const std::optional<std::string> failure = flushOutputs(run)) {
    endRun(run, "write failure", problemCount, *failure);
    return ProblemOutcome::runEnds;
  }
  run.screenWatch.check();
  return solved.analysed() ? ProblemOutcome::reported : ProblemOutcome::notAnalysed;
}

// "PROBLEMS 4 TO 20 WERE NOT ANALYSED", or "PROBLEM 20 WAS NOT ANALYSED".
std::string notAnalysed(std::int32_t first, std::int32_t last) {
  if (first == last) return "PROBLEM " + std::to_string(first) + " WAS NOT ANALYSED";
  return "PROBLEMS " + std::to_string(first) + " TO " + std::to_string(last) + " WERE NOT ANALYSED";
}

// An interrupt seen between problems: the report, the screen, the results
// files and standard error name the problems that were not analysed, and
// the files are completed. Returns the exit status.
int endInterrupted(const Run& run, OutputFile& reportFile, Interrupts& interrupts, int signal,
                   std::int32_t firstNotAnalysed, std::int32_t problemCount) {
  interrupts.stopCatching();
  static const notation::Layout line("1X 'RUN INTERRUPTED: ' A");
  const std::string text = notAnalysed(firstNotAnalysed, problemCount);
  run.report.write(line.format({text}));
  run.results.writeInterruption(firstNotAnalysed, "RUN INTERRUPTED: " + text);
  std::string message = std::string("interrupted by ") + interruptName(signal) + "; ";
  message += firstNotAnalysed == problemCount
                 ? "problem " + std::to_string(problemCount) + " was not analysed"
                 : "problems " + std::to_string(firstNotAnalysed) + " to " +
                       std::to_string(problemCount) + " were not analysed";
  if (!reportFile.close()) {
    endRun(run, "write failure", problemCount, reportWriteFailure(run));
    return 1;
  }
  Json end = runEnd("interrupted", problemCount, message);
  end["first_problem_not_analysed"] = firstNotAnalysed;
  if (const std::optional<std::string> failed = run.results.finish(end)) {
    run.screenStream.flush();
    run.errors << "korvan: cannot write " << *failed << '\n';
    return 1;
  }
  run.screenStream.flush();
  run.errors << "korvan: " << message << '\n';
  return interruptedStatus(signal);
}

}  // namespace

int runAnalysis(const std::vector<std::string>& arguments, std::istream& keyboard,
                std::ostream& screen, std::ostream& errors, const Clock& clock) {
  NoInterrupts none;
  return runAnalysis(arguments, keyboard, screen, errors, clock, none);
}

int runAnalysis(const std::vector<std::string>& arguments, std::istream& keyboard,
                std::ostream& screen, std::ostream& errors, const Clock& clock,
                Interrupts& interrupts) {
  const std::variant<AnalysisOptions, int> read = readAnalysisOptions(arguments, screen, errors);
  if (const int* status = std::get_if<int>(&read)) return *status;
  const AnalysisOptions& options = std::get<AnalysisOptions>(read);

  // The results files first: a name that cannot be used stops the run
  // before anything is shown or asked.
  ResultsFiles results;
  if (!results.create(options, errors)) return 1;
  Console console(keyboard, screen);
  std::optional<SelectedFiles> files = selectFiles(options.names, console, errors);
  if (!files) {
    results.discard();
    screen.flush();
    // An interrupt at a prompt ends the keyboard's input.
    if (const int signal = interrupts.caught()) {
      errors << "korvan: interrupted by " << interruptName(signal)
             << " before both file names were given; nothing was analysed\n";
      return interruptedStatus(signal);
    }
    errors << "korvan: the keyboard input ended before both file names were given; "
              "nothing was analysed\n";
    return 1;
  }
  results.begin(files->inputName, files->outputName);
  freeform::StreamLineSource lines(files->input);
  freeform::Reader reader(lines);
  ReportOutput report(files->report->stream(), console);
  Problem problem;
  ScreenWatch screenWatch(screen, errors);
  // Made once for the run: the adaptive integration's workspace is
  // allocated here, not while a problem is solved.
  ProblemAnalyser analyser(options.integration);
  const Run run{files->inputName, files->outputName, reader, console, screen,
                report,           results,           errors, clock,   problem,
                screenWatch,      analyser};

  std::int32_t problemCount = 0;
  try {
    if (const std::optional<ReadFailure> failure = readFileHeader(reader, problemCount)) {
      endRun(run, "read failure", 0, readFailureMessage(run, 0, *failure));
      return 1;
    }
  } catch (const freeform::LineTooLong& tooLong) {
    endRun(run, "read failure", 0, lineTooLongMessage(run, 0, tooLong));
    return 1;
  }
  bool everyProblemAnalysed = true;
  for (std::int32_t problemNumber = 1; problemNumber <= problemCount; ++problemNumber) {
    // Between problems is where the run can stop with complete files.
    if (const int signal = interrupts.caught()) {
      return endInterrupted(run, *files->report, interrupts, signal, problemNumber, problemCount);
    }
    switch (handleProblem(run, problemNumber, problemCount)) {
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
    endRun(run, "write failure", problemCount, reportWriteFailure(run));
    return 1;
  }
  if (const std::optional<std::string> failed = results.finish(runEnd("complete", problemCount))) {
    screen.flush();
    errors << "korvan: cannot write " << *failed << '\n';
    return 1;
  }
  static const notation::Layout closing("1X 'KORVAN '");
  console.write(closing);
  screen.flush();
  screenWatch.check();
  return everyProblemAnalysed ? 0 : 1;
}

}  // namespace korvan
