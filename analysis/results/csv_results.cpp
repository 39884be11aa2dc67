/*
 * Builds each CSV record in a string and sends it to the stream together with its line end. The
 * header, the result rows, the row of a refused problem and the note rows are put together
 * separately but must agree on one column order: problem, title and status, then position and
 * layer, the values, the warnings, and last the integration cells. A column added in one of them
 * has to be added in the others, or cells shift under the wrong name. Cells with nothing to say
 * stay empty, but their commas are still written.
 */
#include "analysis/results/csv_results.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace korvan {

namespace {

constexpr std::string_view lineEnd = "\r\n";

// Without a format or precision, to_chars gives the shortest digits that read back to the same
// double, at most 24 characters, so the buffer suffices. On an error nothing is appended and the
// cell stays empty.
void appendNumber(std::string& line, double value) {
  std::array<char, 32> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc()) line.append(digits.data(), end);
}

void appendInteger(std::string& line, long value) {
  std::array<char, 24> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc()) line.append(digits.data(), end);
}

// problem, title, status
std::string leadingCells(const ProblemResults& results, std::string_view status) {
  std::string line;
  appendInteger(line, results.number);
  line += ',';
  line += csvField(titleOf(results.problem));
  line += ',';
  line += csvField(status);
  return line;
}

// Empty for nothing, and for a value that is not a finite number.
void appendOptionalNumber(std::string& line, std::optional<double> value) {
  if (value && std::isfinite(*value)) appendNumber(line, *value);
}

// Has to equal the number of cells appendIntegrationCells writes; writeCsvNote pads its rows with
// it.
constexpr std::size_t integrationColumnCount = 3;

// mode, tolerance and estimated_relative_error, after the warnings: every
// column before them keeps its place. position is 0-based, or -1 for the
// row of a problem that cannot be analysed.
void appendIntegrationCells(std::string& line, const ProblemResults& results, int position) {
  // The three commas are written whatever is known, so a missing outcome or a position of -1
  // leaves empty cells and the row keeps its length.
  const ModeOutcome* outcome = results.outcome;
  line += ',';
  if (outcome != nullptr) line += csvField(analysisModeName(outcome->choice.mode));
  line += ',';
  if (outcome != nullptr) appendOptionalNumber(line, adaptiveToleranceOf(outcome->choice));
  line += ',';
  if (position >= 0) appendOptionalNumber(line, estimatedErrorOf(results, position));
}

}  // namespace

std::string csvField(std::string_view text) {
  std::string field = "\"";
  for (const char c : text) {
    // The extra quote goes in before the quote itself: a"b becomes "a""b".
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

std::string warningsCell(const ProblemResults& results, int position) {
  std::string cell;
  // The note comes first, so the test for a non-empty cell below also separates it from the first
  // warning.
  if (results.generalStructure) cell += generalStructureNote;
  for (const AnalysisWarning& warning : results.warnings) {
    // For position 2, a warning about position 3 is left out, while one about loaded area 3 stays,
    // as its number counts areas.
    const bool other = warning.subject == AnalysisWarning::Subject::position && position != 0 &&
                       warning.number != position;
    if (other) continue;
    if (!cell.empty()) cell += " | ";
    cell += describe(warning);
  }
  return cell;
}

void writeCsvHeader(std::ostream& out, Units units) {
  std::string line = "problem,title,status,position,layer";
  for (const std::string_view name : positionValueNamesIn(units)) {
    line += ',';
    line += name;
  }
  line += ",warnings,mode,tolerance,estimated_relative_error";
  out << line << lineEnd;
}

void writeCsvRows(std::ostream& out, const ProblemResults& results) {
  if (!results.analysed()) {
    // leadingCells ends without a comma, so each comma appended next opens one empty cell, and one
    // more opens the warnings.
    std::string line = leadingCells(results, results.refusal);
    // position, layer and the values empty
    line.append(2 + positionValueNames.size(), ',');
    line += ',';
    line += csvField(warningsCell(results, 0));
    appendIntegrationCells(line, results, -1);
    out << line << lineEnd;
    return;
  }
  for (int i = 0; i < results.positionCount(); ++i) {
    std::string line = leadingCells(results, "ok");
    line += ',';
    appendInteger(line, i + 1);
    line += ',';
    appendInteger(line, results.problem.positionLayer[i]);
    for (const double value : positionValuesOf(results, i)) {
      line += ',';
      appendNumber(line, value);
    }
    line += ',';
    // Warnings count positions from 1, the integration cells from 0, hence i + 1 here and i in the
    // next call.
    line += csvField(warningsCell(results, i + 1));
    appendIntegrationCells(line, results, i);
    out << line << lineEnd;
  }
}

void writeCsvNote(std::ostream& out, std::int32_t problemNumber, std::string_view text) {
  std::string line;
  appendInteger(line, problemNumber);
  line += ",\"\",";
  line += csvField(text);
  // position, layer, the values, the warnings, mode, tolerance and
  // estimated_relative_error empty
  line.append(2 + positionValueNames.size() + 1 + integrationColumnCount, ',');
  out << line << lineEnd;
}

}  // namespace korvan
