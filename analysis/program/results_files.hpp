#pragma once
// The CSV and JSON files of a run, when the command line names them: both
// created exclusively before the first problem is read, written problem by
// problem, and flushed after each problem.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "analysis/program/analysis_options.hpp"
#include "analysis/report/output_file.hpp"
#include "analysis/results/json_results.hpp"

namespace korvan {

class ResultsFiles {
 public:
  // Creates the files named in options, the CSV file first, and keeps the
  // integration mode for the head of the JSON document. When one cannot
  // be created (it exists, its folder is missing, ...), writes a line naming
  // it and the system's reason to errors, removes the file it created before
  // and returns false.
  bool create(const AnalysisOptions& options, std::ostream& errors);

  // Removes the files again: the run ended before the data file was read.
  void discard();

  // The CSV header row and the head of the JSON document.
  void begin(const std::string& inputName, const std::string& reportName);

  // One problem's CSV rows and JSON object, as formatted already; each is
  // written when its file was asked for.
  void writeProblem(std::string_view csvRows, std::string_view jsonProblem);

  // The record of a run that ends before its last problem (an interrupt, a
  // read or write failure): in the CSV file a row with the problem it
  // concerns and the text in the status column (the JSON document says it
  // in its end object).
  void writeRunEnd(std::int32_t problemNumber, const std::string& text);

  // A file that cannot be written: "CSV" or "JSON", and as the messages
  // name it ("the CSV file \"r.csv\"").
  struct Failed {
    std::string_view kind;
    std::string named;
  };

  // Pushes what the files hold to disk, the end of a problem's rows; the
  // file that cannot be written, or nullopt. A CSV file that cannot is cut
  // back to its last whole problem.
  std::optional<Failed> flush();

  // Ends the JSON document with the given "end" object, then closes both
  // files; the first file that could not be written, or nullopt. Once the
  // JSON file has failed nothing more is written to it.
  std::optional<std::string> finish(const Json& end);

 private:
  std::unique_ptr<OutputFile> csv_;
  std::unique_ptr<OutputFile> json_;
  std::unique_ptr<JsonDocument> document_;
  bool jsonFailed_ = false;
  IntegrationChoice integration_;  // for the head of the JSON document
  Units dataUnits_ = Units::us;    // of the values and their names
};

}  // namespace korvan
