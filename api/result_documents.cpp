// The report, CSV and JSON documents of a list of problems, written by
// korvan's own writers from korvan's own path through each problem.

#include <memory>
#include <ostream>
#include <sstream>
#include <system_error>

#include "analysis/input/layered_conversion.hpp"
#include "analysis/input/problem_conversion.hpp"
#include "analysis/modes/solved_problem.hpp"
#include "analysis/report/local_time.hpp"
#include "analysis/report/output_file.hpp"
#include "analysis/results/csv_results.hpp"
#include "analysis/results/json_results.hpp"
#include "analysis/results/problem_documents.hpp"
#include "api/analyser_state.hpp"
#include "korvan/files.hpp"

namespace korvan {

namespace {

// A null stream means that the document is not wanted.
struct Outputs {
  std::ostream* report = nullptr;
  std::ostream* csv = nullptr;
  std::ostream* json = nullptr;
};

// Without a time in the options the clock is read. DocumentWriter calls this once, in its
// constructor, so all problems of a run carry the same time.
LocalTime executionTime(const ResultsOptions& options) {
  if (!options.executed) return SystemClock().now();
  const ReportTime& t = *options.executed;
  return LocalTime{t.year, t.month, t.day, t.hour, t.minute};
}

// The three documents, problem by problem, as korvan's run writes them.
class DocumentWriter {
 public:
  // Construction already writes the CSV header and the head of the JSON document, so a run of no
  // problems still gives both. The calls must then be add for each problem in order, and end once.
  DocumentWriter(const Outputs& outputs, ModeAnalyser& analyser, const ResultsOptions& options,
                 const std::string& reportName)
      : outputs_(outputs),
        analyser_(analyser),
        executed_(executionTime(options)),
        dataUnits_(options.dataUnits) {
    if (outputs_.csv) writeCsvHeader(*outputs_.csv, dataUnits_);
    if (outputs_.json) {
      json_ = std::make_unique<JsonDocument>(*outputs_.json);
      json_->begin(runHeadJson(options.inputName, reportName, analyser_.choice(), dataUnits_));
    }
  }

  // False when the problem could not be analysed.
  bool add(int number, const PavementProblem& input, const std::string& readingRefusal) {
    Problem problem;
    const std::optional<input::InputRefusal> refusal = input::toProblem(input, problem);
    // A refusal from reading wins over one from the conversion, and when neither exists this is
    // the empty readingRefusal. Both branches are const strings, so the reference binds to one of
    // them without a copy, and refusal must stay alive while it is used.
    const std::string& refused =
        !readingRefusal.empty() || !refusal ? readingRefusal : refusal->message;
    // A refused problem goes through the same call with its refusal, and its documents are written
    // like those of any other. Only the return value tells the caller that no analysis was made.
    const SolvedProblem solved = solveProblem(problem, refused, analyser_);
    write(problemDocuments(number, problem, solved, executed_, analyser_.choice(), wanted(),
                           dataUnits_));
    return solved.analysed();
  }

  // The same for a problem of any structure.
  bool add(int number, const LayeredProblem& input, const std::string& readingRefusal) {
    GeneralProblem problem;
    const std::optional<input::InputRefusal> refusal = input::toGeneralProblem(input, problem);
    const std::string& refused =
        !readingRefusal.empty() || !refusal ? readingRefusal : refusal->message;
    const SolvedProblem solved = solveGeneralProblem(problem, refused, analyser_);
    // Unlike a PavementProblem, this input names its own units, which are handed on beside the
    // units of the data outputs.
    write(problemDocuments(number, problem, input.units, solved, executed_, analyser_.choice(),
                           wanted(), dataUnits_));
    return solved.analysed();
  }

  // The JSON test looks at json_ rather than the stream; the constructor makes the one exactly
  // when the other is given, so the two agree.
  WantedDocuments wanted() const {
    return {.report = outputs_.report != nullptr,
            .screen = false,
            .csv = outputs_.csv != nullptr,
            .json = json_ != nullptr};
  }

  void write(const ProblemDocuments& documents) {
    if (outputs_.report) *outputs_.report << documents.reportText;
    if (outputs_.csv) *outputs_.csv << documents.csvRows;
    if (json_) json_->addSerialisedProblem(documents.jsonProblem);
  }

  // This marks the run as complete, so it belongs after the last add. writeFiles does not reach it
  // when a write fails.
  void end(std::size_t problemsDeclared) {
    if (json_) json_->end(runEndJson("complete", static_cast<std::int64_t>(problemsDeclared)));
  }

 private:
  Outputs outputs_;
  // The analyser is held by reference and used for each problem, so it must outlive the writer.
  ModeAnalyser& analyser_;
  LocalTime executed_;
  Units dataUnits_;
  std::unique_ptr<JsonDocument> json_;
};

// It has a name because the format functions take its address: the pointer must stay valid after
// their lambda has returned.
const std::string noRefusal;

// korvan's default mode, the fixed stepping checked by the adaptive
// integration, for the documents of a call without an Analyser: its
// workspace is made once for the call.
ModeAnalyser defaultAnalyser() {
  return ModeAnalyser(IntegrationChoice{});
}

// problemAt(n) gives a pair of pointers, to the problem and to its reading refusal. The type of
// the first selects the add overload, so one loop serves five-layer, layered and recorded
// problems.
ResultsDocuments formatAll(std::size_t count, ModeAnalyser& analyser, const ResultsOptions& options,
                           const auto& problemAt) {
  std::ostringstream report, csv, json;
  ResultsDocuments documents;
  DocumentWriter writer({&report, &csv, &json}, analyser, options, "");
  for (std::size_t n = 0; n < count; ++n) {
    const auto [problem, refusal] = problemAt(n);
    // Problems are numbered from 1 while n starts at 0. One that could not be analysed is counted
    // and the loop goes on to the next.
    if (!writer.add(static_cast<int>(n) + 1, *problem, *refusal)) ++documents.problemsNotAnalysed;
  }
  // The JSON document is closed by end, so this must come before the text is taken from the
  // stream.
  writer.end(count);
  // Calling str on a moved stream hands over its buffer instead of copying it, which matters for
  // long reports. The streams are not used again.
  documents.report = std::move(report).str();
  documents.csv = std::move(csv).str();
  documents.json = std::move(json).str();
  return documents;
}

// One of the files of writeResultFiles.
struct NamedFile {
  const char* kind;  // as the messages name it: "report", "CSV", "JSON"
  // The name is a reference into the caller's ResultFiles, which must outlive this object.
  const std::string& name;
  std::unique_ptr<OutputFile> file;
};

Error fileError(const NamedFile& file, const std::string& what) {
  return Error{ErrorKind::cannotWriteFile,
               "cannot " + what + " the " + file.kind + " file \"" + file.name + "\"", "", 0};
}

ResultsDocuments formatProblems(const std::vector<PavementProblem>& problems,
                                ModeAnalyser& analyser, const ResultsOptions& options) {
  return formatAll(problems.size(), analyser, options, [&problems](std::size_t n) {
    return std::pair{&problems[n], &noRefusal};
  });
}

ResultsDocuments formatLayered(const std::vector<LayeredProblem>& problems, ModeAnalyser& analyser,
                               const ResultsOptions& options) {
  return formatAll(problems.size(), analyser, options, [&problems](std::size_t n) {
    return std::pair{&problems[n], &noRefusal};
  });
}

// Each record brings the refusal met when it was read, so a problem that failed there still takes
// its number and place in the documents.
ResultsDocuments formatRecords(const std::vector<ProblemRecord>& records, ModeAnalyser& analyser,
                               const ResultsOptions& options) {
  return formatAll(records.size(), analyser, options, [&records](std::size_t n) {
    return std::pair{&records[n].problem, &records[n].refusal};
  });
}

// Returns how many problems could not be analysed; an Error means that a file could not be created
// or written. All names are checked first, then all files created, and only then does the analysis
// begin.
Result<int> writeFiles(const std::vector<PavementProblem>& problems, const ResultFiles& files,
                       ModeAnalyser& analyser, const ResultsOptions& options) {
  NamedFile named[] = {{"report", files.report, nullptr},
                       {"CSV", files.csv, nullptr},
                       {"JSON", files.json, nullptr}};
  for (const NamedFile& file : named) {
    // The system would take the name as ending at the NUL: another file.
    if (file.name.find('\0') != std::string::npos) {
      return Error{
          ErrorKind::cannotWriteFile,
          std::string("cannot create the ") + file.kind + " file: its name holds a NUL character",
          "", 0};
    }
  }
  for (NamedFile& file : named) {
    // An empty name means that the file is not wanted. Its pointer stays null, and the steps below
    // skip it.
    if (file.name.empty()) continue;
    std::error_code error;
    file.file = OutputFile::create(file.name, error);
    if (file.file == nullptr) {
      // The files of a call are created all or none: if the CSV file cannot be created, the report
      // made just before it is discarded.
      for (NamedFile& created : named) {
        if (created.file) created.file->discard();
      }
      Error refused = fileError(file, "create");
      refused.message += ": " + error.message();
      return refused;
    }
  }
  const auto stream = [](NamedFile& file) { return file.file ? &file.file->stream() : nullptr; };
  // The block ends the writer, and the JsonDocument it owns, before the streams they refer to are
  // closed.
  int notAnalysed = 0;
  {
    DocumentWriter writer({stream(named[0]), stream(named[1]), stream(named[2])}, analyser, options,
                          files.report);
    for (std::size_t n = 0; n < problems.size(); ++n) {
      if (!writer.add(static_cast<int>(n) + 1, problems[n], noRefusal)) ++notAnalysed;
      for (NamedFile& file : named) {
        // Flushing after each problem finds a full disk or a lost file at the problem where it
        // happens, instead of after the analysis of all the rest.
        if (file.file && !file.file->stream().flush()) return fileError(file, "write");
      }
    }
    writer.end(problems.size());
  }
  for (NamedFile& file : named) {
    // The end of the JSON document was written after the last flush, so the result of close is the
    // only check on it.
    if (file.file && !file.file->close()) return fileError(file, "write");
  }
  return notAnalysed;
}

// The documents have no place for an Error: for an Analyser that has been
// moved from they are those of an Analyser of its choice, made for the
// call.
ModeAnalyser analyserOfChoice(const Analyser& analyser) {
  // If the choice cannot be turned into an IntegrationChoice, the default mode is used.
  const Result<IntegrationChoice> chosen = api::integrationChoiceOf(analyser.choice());
  return chosen ? ModeAnalyser(*chosen) : defaultAnalyser();
}

}  // namespace

ResultsDocuments formatResults(const std::vector<PavementProblem>& problems,
                               const ResultsOptions& options) {
  ModeAnalyser analyser = defaultAnalyser();
  return formatProblems(problems, analyser, options);
}

ResultsDocuments formatResults(const std::vector<ProblemRecord>& records,
                               const ResultsOptions& options) {
  ModeAnalyser analyser = defaultAnalyser();
  return formatRecords(records, analyser, options);
}

ResultsDocuments formatResults(const std::vector<PavementProblem>& problems, Analyser& analyser,
                               const ResultsOptions& options) {
  // The Analyser's own ModeAnalyser is reused when it has one. A null pointer means it was moved
  // from, and an analyser of the same choice is made for this call.
  if (ModeAnalyser* own = AnalyserAccess::problemAnalyser(analyser)) {
    return formatProblems(problems, *own, options);
  }
  ModeAnalyser again = analyserOfChoice(analyser);
  return formatProblems(problems, again, options);
}

ResultsDocuments formatResults(const std::vector<ProblemRecord>& records, Analyser& analyser,
                               const ResultsOptions& options) {
  if (ModeAnalyser* own = AnalyserAccess::problemAnalyser(analyser)) {
    return formatRecords(records, *own, options);
  }
  ModeAnalyser again = analyserOfChoice(analyser);
  return formatRecords(records, again, options);
}

ResultsDocuments formatResults(const std::vector<LayeredProblem>& problems, Analyser& analyser,
                               const ResultsOptions& options) {
  if (ModeAnalyser* own = AnalyserAccess::problemAnalyser(analyser)) {
    return formatLayered(problems, *own, options);
  }
  ModeAnalyser again = analyserOfChoice(analyser);
  return formatLayered(problems, again, options);
}

Result<int> writeResultFiles(const std::vector<PavementProblem>& problems, const ResultFiles& files,
                             const ResultsOptions& options) {
  ModeAnalyser analyser = defaultAnalyser();
  return writeFiles(problems, files, analyser, options);
}

Result<int> writeResultFiles(const std::vector<PavementProblem>& problems, const ResultFiles& files,
                             Analyser& analyser, const ResultsOptions& options) {
  ModeAnalyser* own = AnalyserAccess::problemAnalyser(analyser);
  // A Result can carry an Error, so a moved-from Analyser is refused here, before any file is
  // created, where formatResults makes a replacement.
  if (own == nullptr) return api::movedFromError();
  return writeFiles(problems, files, *own, options);
}

}  // namespace korvan
