#include "analysis/run_analysis.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "analysis/analysis_options.hpp"
#include "analysis/problem_pipeline.hpp"
#include "analysis/problem_reader.hpp"
#include "analysis/problem_source.hpp"
#include "analysis/problem_work.hpp"
#include "analysis/progress.hpp"
#include "analysis/results_files.hpp"
#include "analysis/select_files.hpp"
#include "common/console.hpp"
#include "common/free_form.hpp"

namespace korvan {

namespace {

using freeform::ReadFailure;

// What the writer needs for every problem, borrowed for the run's length.
struct Run {
  const std::string& outputName;
  Console& screen;
  std::ostream& screenStream;
  std::ostream& reportFile;
  ResultsFiles& results;
  std::ostream& errors;
};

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

std::string reportWriteFailure(const Run& run) {
  return "cannot write the report file \"" + run.outputName + "\"";
}

// Pushes the problem's output to disk: a later failure must not lose it.
// The message of the file that cannot be written, or nullopt.
std::optional<std::string> flushOutputs(const Run& run) {
  run.reportFile.flush();
  if (!run.reportFile) return reportWriteFailure(run);
  if (const std::optional<std::string> failed = run.results.flush()) {
    return "cannot write " + *failed;
  }
  return std::nullopt;
}

// Writes one problem's piece in its place: the warning lines on standard
// error, the section to the report file and the screen, the results. False
// when the run ends with it.
bool writePiece(const Run& run, const ProblemPiece& piece, std::int32_t problemCount,
                bool& everyProblemAnalysed) {
  if (piece.outcome == ProblemPiece::Outcome::readFailure) {
    endRun(run, "read failure", problemCount, piece.failure);
    return false;
  }
  run.errors << piece.errorLines;
  run.reportFile << piece.reportText;
  run.screenStream << piece.screenText;
  run.results.writeProblem(piece.csvRows, piece.jsonProblem);
  if (const std::optional<std::string> failure = flushOutputs(run)) {
    endRun(run, "write failure", problemCount, *failure);
    return false;
  }
  if (piece.outcome == ProblemPiece::Outcome::notAnalysed) everyProblemAnalysed = false;
  return true;
}

// The problems that --problems asks for, within the file's count; a range
// that reaches past the count is cut there, with a warning that names both.
ProblemRange problemsToAnalyse(const AnalysisOptions& options, const std::string& inputName,
                               std::int32_t problemCount, const Run& run) {
  const std::int32_t count = std::max<std::int32_t>(problemCount, 0);
  if (!options.problems) return ProblemRange{1, count};
  const ProblemRange asked = *options.problems;
  if (asked.last <= count) return asked;
  const ProblemRange kept{asked.first, count};
  run.screenStream.flush();
  run.errors << "korvan: warning: --problems " << asked.first << '-' << asked.last
             << " reaches past the " << count << (count == 1 ? " problem" : " problems")
             << " of the problem data file \"" << inputName << "\"; ";
  if (kept.first == kept.last) {
    run.errors << "problem " << kept.first << " is analysed\n";
  } else if (kept.first < kept.last) {
    run.errors << "problems " << kept.first << " to " << kept.last << " are analysed\n";
  } else {
    run.errors << "no problem is analysed\n";
  }
  return kept;
}

}  // namespace

int runAnalysis(const std::vector<std::string>& arguments, std::istream& keyboard,
                std::ostream& screen, std::ostream& errors, const Clock& clock) {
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
    errors << "korvan: the keyboard input ended before both file names were given; "
              "nothing was analysed\n";
    return 1;
  }
  results.begin(files->inputName, files->outputName);
  freeform::StreamLineSource lines(files->input);
  freeform::Reader reader(lines);
  const Run run{files->outputName, console, screen, files->report->stream(), results, errors};

  std::int32_t problemCount = 0;
  try {
    if (const std::optional<ReadFailure> failure = readFileHeader(reader, problemCount)) {
      endRun(run, "read failure", 0, readFailureMessage(files->inputName, 0, *failure));
      return 1;
    }
  } catch (const freeform::LineTooLong& tooLong) {
    endRun(run, "read failure", 0, lineTooLongMessage(files->inputName, 0, tooLong));
    return 1;
  }
  const ProblemRange range = problemsToAnalyse(options, files->inputName, problemCount, run);
  ProblemSource source(reader, files->inputName, problemCount, range);
  // No more workers than problems to analyse; the run keeps the rest of its
  // output in order whatever their number.
  const std::int64_t problemsInRange = std::max<std::int64_t>(
      0, static_cast<std::int64_t>(range.last) - static_cast<std::int64_t>(range.first) + 1);
  const int workers = static_cast<int>(std::min<std::int64_t>(options.jobs, problemsInRange));

  bool everyProblemAnalysed = true;
  bool runEnded = false;
  const PipelineStages stages{
      [&source](ReadProblem& next) { return source.read(next); },
      [&options, &clock](ReadProblem& problem) { return workOutProblem(problem, options, clock); },
      [&console](std::int32_t number, bool analysed) {
        if (analysed) showProgress(console, number);
      },
      [&](const ProblemPiece& piece) {
        runEnded = !writePiece(run, piece, problemCount, everyProblemAnalysed);
        return !runEnded;
      }};
  runPipeline(workers, stages);
  if (runEnded) return 1;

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
  return everyProblemAnalysed ? 0 : 1;
}

}  // namespace korvan
