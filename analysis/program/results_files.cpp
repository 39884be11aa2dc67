/*
 * Carries the optional CSV and JSON files through a run: create opens them and stores the options
 * that begin needs for the heads, writeProblem and flush alternate for each problem, and finish
 * closes. A null pointer means the file was not asked for, so each step tests it first. Once flush
 * has set jsonFailed_, the JSON document gets no more text.
 */
#include "analysis/program/results_files.hpp"

#include "analysis/results/csv_results.hpp"
#include "common/visible_text.hpp"

namespace korvan {

namespace {

std::string named(std::string_view kind, const OutputFile& file) {
  return "the " + std::string(kind) + " file \"" + visibleText(file.name()) + "\"";
}

bool createOne(const std::optional<std::string>& name, std::string_view kind,
               std::unique_ptr<OutputFile>& file, std::ostream& errors) {
  // No name counts as success and leaves file null.
  if (!name) return true;
  std::error_code error;
  file = OutputFile::create(*name, error);
  if (file != nullptr) return true;
  errors << "korvan: cannot create the " << kind << " file \"" << visibleText(*name)
         << "\": " << error.message() << '\n';
  return false;
}

}  // namespace

bool ResultsFiles::create(const AnalysisOptions& options, std::ostream& errors) {
  integration_ = options.integration;
  dataUnits_ = options.dataUnits;
  if (!createOne(options.csvName, "CSV", csv_, errors)) return false;
  if (!createOne(options.jsonName, "JSON", json_, errors)) {
    // Only the CSV file can exist here, since the failed creation left json_ null.
    discard();
    return false;
  }
  return true;
}

void ResultsFiles::discard() {
  if (csv_) csv_->discard();
  if (json_) json_->discard();
  csv_.reset();
  json_.reset();
}

void ResultsFiles::begin(const std::string& inputName, const std::string& reportName) {
  if (csv_) {
    writeCsvHeader(csv_->stream(), dataUnits_);
    // A CSV file cut short keeps its header, the first whole piece.
    csv_->commit();
  }
  if (json_) {
    document_ = std::make_unique<JsonDocument>(json_->stream());
    document_->begin(runHeadJson(inputName, reportName, integration_, dataUnits_));
  }
}

void ResultsFiles::writeProblem(std::string_view csvRows, std::string_view jsonProblem) {
  if (csv_) csv_->stream() << csvRows;
  if (document_ && !jsonFailed_) document_->addSerialisedProblem(jsonProblem);
}

void ResultsFiles::writeRunEnd(std::int32_t problemNumber, const std::string& text) {
  if (csv_) writeCsvNote(csv_->stream(), problemNumber, text);
}

std::optional<ResultsFiles::Failed> ResultsFiles::flush() {
  // Returning here skips the JSON flush but leaves jsonFailed_ unset, so finish can still write
  // the end object.
  if (csv_ && !csv_->commit()) return Failed{"CSV", named("CSV", *csv_)};
  if (json_ && !jsonFailed_ && !json_->stream().flush()) {
    // Set before returning, so that neither a later flush nor finish reports the same failure
    // again.
    jsonFailed_ = true;
    return Failed{"JSON", named("JSON", *json_)};
  }
  return std::nullopt;
}

std::optional<std::string> ResultsFiles::finish(const Json& end) {
  std::optional<std::string> failed;
  if (csv_ && !csv_->close()) failed = named("CSV", *csv_);
  if (document_ && !jsonFailed_) document_->end(end);
  // close() stands before the tests of failed and jsonFailed_ so that the JSON file is closed even
  // when the CSV file has failed; the CSV name is then the one returned.
  if (json_ && !json_->close() && !failed && !jsonFailed_) failed = named("JSON", *json_);
  return failed;
}

}  // namespace korvan
