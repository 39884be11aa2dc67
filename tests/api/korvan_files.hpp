#pragma once
// korvan's own files for a data file, and how the tests read them: the
// program's report, CSV and JSON set beside the library's.

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "api_fixtures.hpp"

namespace korvan::testing {

struct KorvanFiles {
  std::string report, csv, json;
};

// korvan on the data file with the options (as "--accurate=1e-8"), its
// files written into the folder.
inline KorvanFiles runKorvan(const std::string& input, const TemporaryFolder& folder,
                             const std::vector<std::string>& options = {}) {
  std::string command = std::string("'") + KORVAN_BINARY + "' '" + input + "' '" +
                        folder / "r.rpt" + "' --csv '" + folder / "r.csv" + "' --json '" +
                        folder / "r.json" + "'";
  for (const std::string& option : options) command += " '" + option + "'";
  command += " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  (void)status;  // a problem that cannot be analysed gives status 1
  return {contentsOf(folder / "r.rpt"), contentsOf(folder / "r.csv"),
          contentsOf(folder / "r.json")};
}

// The report without its "EXECUTED:" lines, which hold the time of the run.
inline std::string withoutTimes(const std::string& report) {
  std::istringstream lines(report);
  std::string line, kept;
  while (std::getline(lines, line)) {
    if (line.find("EXECUTED:") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

inline nlohmann::json withoutFileNames(const std::string& document) {
  nlohmann::json json = nlohmann::json::parse(document);
  json.erase("input_file");
  json.erase("report_file");
  return json;
}

// The fields of one CSV row, quotes removed ("" inside a quoted field is
// one quote).
inline std::vector<std::string> csvFields(const std::string& row) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (c == '"') {
      if (quoted && i + 1 < row.size() && row[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      fields.push_back(field);
      field.clear();
    } else if (c != '\r') {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

inline double csvNumber(const std::string& field) {
  double value = 0.0;
  std::from_chars(field.data(), field.data() + field.size(), value);
  return value;
}

// The columns of a CSV row: problem, title, status, position, layer, the
// 24 values from x_in on, warnings, mode, tolerance,
// estimated_relative_error.
constexpr std::size_t firstValueColumn = 5;
constexpr std::size_t valueColumns = 24;
constexpr std::size_t modeColumn = firstValueColumn + valueColumns + 1;
constexpr std::size_t toleranceColumn = modeColumn + 1;
constexpr std::size_t estimateColumn = modeColumn + 2;

// The value cells of one CSV row, from the x column on, as doubles.
inline std::vector<double> csvValues(const std::string& row) {
  const std::vector<std::string> fields = csvFields(row);
  std::vector<double> values;
  for (std::size_t i = firstValueColumn; i < firstValueColumn + valueColumns && i < fields.size();
       ++i) {
    values.push_back(csvNumber(fields[i]));
  }
  return values;
}

// A position's values in the order of the CSV's columns, read field by field
// (the library's own valuesOf is checked against it).
inline std::vector<double> valuesInCsvOrder(const PositionResult& p) {
  std::vector<double> values{p.x, p.y, p.z};
  for (const auto* triple : {&p.normalStress, &p.shearStress, &p.normalStrain, &p.displacementMils,
                             &p.shearStrain, &p.principalStress, &p.principalStrain}) {
    values.insert(values.end(), triple->begin(), triple->end());
  }
  return values;
}

}  // namespace korvan::testing
