#include "analysis/program/run_analysis.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/data_file/data_file_messages.hpp"
#include "analysis/data_file/problem_reader.hpp"
#include "analysis/input/layered_conversion.hpp"
#include "analysis/input/problem_document.hpp"
#include "analysis/modes/mode_analyser.hpp"
#include "analysis/program/analysis_options.hpp"
#include "analysis/program/input_start.hpp"
#include "analysis/program/problem_output.hpp"
#include "analysis/program/problem_pipeline.hpp"
#include "analysis/program/problem_source.hpp"
#include "analysis/program/progress.hpp"
#include "analysis/program/results_files.hpp"
#include "analysis/program/select_files.hpp"
#include "analysis/report/problem_report.hpp"
#include "common/command_line.hpp"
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

// What the writer needs for every problem, borrowed for the run's length.
struct Run {
  const std::string& inputName;
  const std::string& outputName;
  freeform::Reader& reader;
  Console& screen;
  std::ostream& screenStream;
  OutputFile& reportFile;
  ReportOutput& report;  // for the lines of the run itself
  ResultsFiles& results;
  std::ostream& errors;
  ScreenWatch& screenWatch;
};

// An error that ends the run: one line on standard error, after everything
// shown so far, and the same text at the end of the JSON document.
void endRun(const Run& run, std::string_view status, std::int32_t problemsDeclared,
            const std::string& message) {
  run.screenStream.flush();
  run.errors << "korvan: " << message << '\n';
  run.results.finish(runEndJson(status, problemsDeclared, message));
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

std::string reportWriteFailure(const Run& run) {
  return "cannot write the report file \"" + visibleText(run.outputName) + "\"";
}

// "PROBLEMS 4 TO 20 WERE NOT ANALYSED", or "PROBLEM 20 WAS NOT ANALYSED".
std::string notAnalysed(std::int32_t first, std::int32_t last) {
  if (first == last) return "PROBLEM " + std::to_string(first) + " WAS NOT ANALYSED";
  return "PROBLEMS " + std::to_string(first) + " TO " + std::to_string(last) + " WERE NOT ANALYSED";
}

// The end of a run before its last problem, in the report (and on the
// screen) as one line and in the CSV file as a row of the problem it
// concerns: "RUN INTERRUPTED: PROBLEMS 4 TO 20 WERE NOT ANALYSED".
void markRunEnd(const Run& run, std::int32_t problemNumber, const std::string& text) {
  static const notation::Layout line("1X A");
  run.report.write(line.format({text}));
  run.results.writeRunEnd(problemNumber, text);
}

// A file that cannot be written, as the report's line names it, and as
// standard error does.
struct WriteFailure {
  std::string_view kind;  // "REPORT", "CSV", "JSON"
  std::string message;
};

// Pushes the problem's output to disk: a later failure must not lose it.
// The file that cannot be written, or nullopt.
std::optional<WriteFailure> flushOutputs(const Run& run) {
  if (!run.reportFile.commit()) return WriteFailure{"REPORT", reportWriteFailure(run)};
  if (const std::optional<ResultsFiles::Failed> failed = run.results.flush()) {
    return WriteFailure{failed->kind, "cannot write " + failed->named};
  }
  return std::nullopt;
}

enum class PieceOutcome { written, runEnds };

// Writes one problem's piece in its place: the warning lines on standard
// error, the section to the report file and the screen, the results. A
// read or write failure ends the run with a line in the report and a row
// in the CSV file that say so: a report or CSV file cut short does not look
// complete.
PieceOutcome writePiece(const Run& run, const ProblemOutput& piece, const ProblemRange& range,
                        std::int32_t problemCount, bool& everyProblemAnalysed) {
  if (piece.outcome == ProblemOutput::Outcome::readFailure) {
    const std::int32_t first = std::max(piece.number, range.first);
    if (first <= range.last) {
      markRunEnd(run, first, "RUN ENDED BY A READ FAILURE: " + notAnalysed(first, range.last));
    }
    endRun(run, "read failure", problemCount, piece.failure);
    return PieceOutcome::runEnds;
  }
  // Only when there is something to say: standard error is tied to the
  // screen, and writing to it flushes the screen.
  if (!piece.errorLines.empty()) run.errors << piece.errorLines;
  run.reportFile.stream() << piece.reportText;
  run.screenStream << piece.screenText;
  run.results.writeProblem(piece.csvRows, piece.jsonProblem);
  if (const std::optional<WriteFailure> failure = flushOutputs(run)) {
    // The file that failed is cut back to its last whole problem; the line
    // goes to every file that can still take it.
    markRunEnd(run, piece.number,
               "RUN ENDED BY A WRITE FAILURE: THE " + std::string(failure->kind) +
                   " FILE COULD NOT BE WRITTEN AT PROBLEM " + std::to_string(piece.number));
    endRun(run, "write failure", problemCount, failure->message);
    return PieceOutcome::runEnds;
  }
  run.screenWatch.check();
  if (piece.outcome == ProblemOutput::Outcome::notAnalysed) everyProblemAnalysed = false;
  return PieceOutcome::written;
}

// An interrupt seen between problems: the report, the screen, the results
// files and standard error name the problems that were not analysed (to
// the last of the range asked for), and the files are completed. Returns
// the exit status.
int endInterrupted(const Run& run, Interrupts& interrupts, int signal,
                   std::int32_t firstNotAnalysed, std::int32_t lastToAnalyse,
                   std::int32_t problemCount) {
  interrupts.stopCatching();
  markRunEnd(run, firstNotAnalysed,
             "RUN INTERRUPTED: " + notAnalysed(firstNotAnalysed, lastToAnalyse));
  std::string message = std::string("interrupted by ") + interruptName(signal) + "; ";
  message += firstNotAnalysed == lastToAnalyse
                 ? "problem " + std::to_string(lastToAnalyse) + " was not analysed"
                 : "problems " + std::to_string(firstNotAnalysed) + " to " +
                       std::to_string(lastToAnalyse) + " were not analysed";
  if (!run.reportFile.close()) {
    endRun(run, "write failure", problemCount, reportWriteFailure(run));
    return 1;
  }
  Json end = runEndJson("interrupted", problemCount, message);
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

// The problems that --problems asks for, within the file's count; a range
// that reaches past the count is cut there, with a warning that names both.
ProblemRange problemsToAnalyse(const AnalysisOptions& options, std::int32_t problemCount,
                               const Run& run) {
  const std::int32_t count = std::max<std::int32_t>(problemCount, 0);
  if (!options.problems) return ProblemRange{1, count};
  const ProblemRange asked = *options.problems;
  if (asked.last <= count) return asked;
  const ProblemRange kept{asked.first, count};
  run.screenStream.flush();
  run.errors << "korvan: warning: --problems " << asked.first << '-' << asked.last
             << " reaches past the " << count << (count == 1 ? " problem" : " problems")
             << " of the problem data file \"" << visibleText(run.inputName) << "\"; ";
  if (kept.first == kept.last) {
    run.errors << "problem " << kept.first << " is analysed\n";
  } else if (kept.first < kept.last) {
    run.errors << "problems " << kept.first << " to " << kept.last << " are analysed\n";
  } else {
    run.errors << "no problem is analysed\n";
  }
  return kept;
}

// The end of a run that handled every problem asked for: the files
// completed, the closing line. The exit status.
int finishCompleteRun(const Run& run, ResultsFiles& results, std::int32_t problemCount,
                      bool everyProblemAnalysed) {
  if (!run.reportFile.close()) {
    endRun(run, "write failure", problemCount, reportWriteFailure(run));
    return 1;
  }
  if (const std::optional<std::string> failed =
          results.finish(runEndJson("complete", problemCount))) {
    run.screenStream.flush();
    run.errors << "korvan: cannot write " << *failed << '\n';
    return 1;
  }
  static const notation::Layout closing("1X 'KORVAN '");
  run.screen.write(closing);
  run.screenStream.flush();
  run.screenWatch.check();
  return everyProblemAnalysed ? 0 : 1;
}

}  // namespace

int runAnalysis(const std::vector<std::string>& arguments, std::istream& keyboard,
                std::ostream& screen, std::ostream& errors, const Clock& clock) {
  NoInterrupts never;
  return runAnalysis(arguments, keyboard, screen, errors, clock, never);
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
  // The waits for the problem data file (a FIFO's writer) end at the
  // program's own signals; interrupts of a run inside a test are looked at
  // between problems only.
  const NoInterrupts none;
  const Interrupts& inputWaits =
      interrupts.endsTheProcess() ? static_cast<const Interrupts&>(interrupts) : none;
  std::optional<SelectedFiles> files =
      options.noPrompt ? openNamedFiles(options.names, console, errors, inputWaits)
                       : selectFiles(options.names, console, errors, inputWaits);
  if (!files) {
    results.discard();
    screen.flush();
    // An interrupt at a prompt ends the keyboard's input, one while a FIFO
    // waits for its writer the open.
    if (const int signal = interrupts.caught()) {
      errors << "korvan: interrupted by " << interruptName(signal)
             << " before both file names were given; nothing was analysed\n";
      return interruptedStatus(signal);
    }
    if (options.noPrompt) return cli::commandLineErrorStatus;
    errors << "korvan: the keyboard input ended before both file names were given; "
              "nothing was analysed\n";
    return 1;
  }
  results.begin(files->inputName, files->outputName);
  std::istream& input = files->input->stream();
  const InputStart start = readInputStart(input);
  // The white space read to tell the input's kind, given back to the data
  // file's reader.
  std::optional<PrefixedBuffer> prefixed;
  std::optional<std::istream> prefixedInput;
  if (!start.document && !start.whiteSpace.empty()) {
    prefixed.emplace(start.whiteSpace, *input.rdbuf());
    prefixedInput.emplace(&*prefixed);
  }
  std::istringstream noLines;
  freeform::StreamLineSource lines(start.document  ? noLines
                                   : prefixedInput ? *prefixedInput
                                                   : input);
  freeform::Reader reader(lines);
  ReportOutput report(files->report->stream(), console);
  ScreenWatch screenWatch(screen, errors);
  const Run run{files->inputName, files->outputName, reader, console,    screen, *files->report,
                report,           results,           errors, screenWatch};

  std::int32_t problemCount = 0;
  // A problem document is read whole, and every problem checked, before
  // the first is analysed.
  std::vector<GeneralProblem> documentProblems;
  std::vector<Units> documentUnits;
  if (start.document) {
    const std::optional<std::string> text = readProblemDocumentText(start, input);
    if (const int signal = interrupts.caught()) {
      endRun(run, "interrupted", 0,
             std::string("interrupted by ") + interruptName(signal) +
                 " before the problem document was read; nothing was analysed");
      return interruptedStatus(signal);
    }
    if (!text) {
      endRun(run, "read failure", 0,
             "problem document \"" + visibleText(files->inputName) + "\": larger than " +
                 std::to_string(largestProblemDocument >> 20) + " MB");
      return 1;
    }
    auto read = input::parseProblemDocument(*text, visibleText(files->inputName));
    if (const auto* failure = std::get_if<input::DocumentFailure>(&read)) {
      endRun(run, "read failure", 0, failure->message);
      return 1;
    }
    for (const LayeredProblem& problem : std::get<std::vector<LayeredProblem>>(read)) {
      GeneralProblem& general = documentProblems.emplace_back();
      // Checked on reading: no refusal is left.
      static_cast<void>(input::toGeneralProblem(problem, general));
      documentUnits.push_back(problem.units);
    }
    problemCount = static_cast<std::int32_t>(documentProblems.size());
  } else {
    try {
      if (const std::optional<ReadFailure> failure = readFileHeader(reader, problemCount)) {
        // The wait for a slow FIFO's writer ends at an interrupt.
        if (const int signal = interrupts.caught()) {
          endRun(run, "interrupted", 0,
                 std::string("interrupted by ") + interruptName(signal) +
                     " before the file header was read; nothing was analysed");
          return interruptedStatus(signal);
        }
        endRun(run, "read failure", 0, readFailureMessage(files->inputName, 0, *failure));
        return 1;
      }
    } catch (const freeform::LineTooLong& tooLong) {
      endRun(run, "read failure", 0, lineTooLongMessage(files->inputName, 0, tooLong));
      return 1;
    }
  }
  const ProblemRange range = problemsToAnalyse(options, problemCount, run);
  ProblemSource source(reader, files->inputName, problemCount, range);
  std::int32_t nextDocumentProblem = range.first;
  const auto readNext = [&](ReadProblem& next) {
    if (!start.document) return source.read(next);
    if (nextDocumentProblem > range.last) return false;
    const std::int32_t number = nextDocumentProblem++;
    next = ReadProblem{};
    next.number = number;
    next.general = documentProblems[static_cast<std::size_t>(number - 1)];
    next.units = documentUnits[static_cast<std::size_t>(number - 1)];
    return true;
  };
  // No more workers than problems to analyse, nor than cores to run them:
  // each holds a workspace of its own, and more workers than cores only
  // share the cores' time and memory.
  const std::int64_t problemsInRange = std::max<std::int64_t>(
      0, static_cast<std::int64_t>(range.last) - static_cast<std::int64_t>(range.first) + 1);
  const int workers = static_cast<int>(
      std::min<std::int64_t>(std::min(options.jobs, availableCores()), problemsInRange));
  // One analyser for each worker, made by the worker before its first
  // problem: the adaptive integration's workspace is allocated then, not
  // while a problem is solved, and each worker has its own, made and first
  // touched on its own thread while the others make theirs.
  std::vector<std::optional<ModeAnalyser>> analysers(
      static_cast<std::size_t>(std::max(workers, 1)));
  const auto analyserOf = [&](int worker) -> ModeAnalyser& {
    std::optional<ModeAnalyser>& analyser = analysers[static_cast<std::size_t>(worker)];
    if (!analyser) analyser.emplace(options.integration);
    return *analyser;
  };

  bool everyProblemAnalysed = true;
  std::optional<int> endStatus;  // set when the run ends before the last problem
  std::int32_t firstUnwritten = range.first;
  const PipelineStages stages{
      [&readNext](ReadProblem& next) { return readNext(next); },
      [&](ReadProblem& problem, int worker) {
        return analyseAndFormat(problem, options, analyserOf(worker), clock);
      },
      [&](std::int32_t number, bool analysed) {
        if (!analysed) return true;
        // Between problems is where the run can stop with complete files.
        if (const int signal = interrupts.caught()) {
          endStatus = endInterrupted(run, interrupts, signal, number, range.last, problemCount);
          return false;
        }
        showProgress(console, number);
        return true;
      },
      [&](const ProblemOutput& piece) {
        // A read that an interrupt ended is no fault of the file.
        if (piece.outcome == ProblemOutput::Outcome::readFailure) {
          if (const int signal = interrupts.caught()) {
            endStatus =
                endInterrupted(run, interrupts, signal, piece.number, range.last, problemCount);
            return false;
          }
        }
        if (writePiece(run, piece, range, problemCount, everyProblemAnalysed) ==
            PieceOutcome::written) {
          firstUnwritten = piece.number + 1;
          return true;
        }
        endStatus = 1;
        return false;
      },
      // The program's own signals end the run wherever its threads are: in
      // a problem that takes long, or in a read that waits.
      interrupts.endsTheProcess() ? std::function<bool()>([&] { return interrupts.caught() != 0; })
                                  : std::function<bool()>(),
      [&] {
        // Problems outside the range are read and written as nothing.
        const std::int32_t firstNotWritten = std::max(firstUnwritten, range.first);
        // Every problem asked for written, the reader held in the rest of
        // the file: the run is complete, without the look after the
        // problems (the reader is the reader thread's).
        const int status =
            firstNotWritten <= range.last
                ? endInterrupted(run, interrupts, interrupts.caught(), firstNotWritten, range.last,
                                 problemCount)
                : finishCompleteRun(run, results, problemCount, everyProblemAnalysed);
        screen.flush();
        errors.flush();
        // The threads still at work use what this scope holds.
        std::_Exit(status);
      }};
  runPipeline(workers, stages, problemsPerBatch(problemsInRange, workers));
  if (endStatus) return *endStatus;

  if (!start.document) warnOfTextAfterTheProblems(run, problemCount);
  return finishCompleteRun(run, results, problemCount, everyProblemAnalysed);
}

}  // namespace korvan
