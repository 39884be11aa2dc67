/*
 * Reads the text of a drops file into its units, sensor offsets and one DropRow per data line.
 * readDropsFile takes the text line by line and expects a units line, then a header, then data;
 * cellsOf splits each line and rowOf turns a data line into a drop. A fault in the units, the
 * header or the quoting ends the reading with a DropsFileFault, while a bad cell is noted in its
 * own row and the later rows are still read. The header must come before the rows, because it
 * fixes the number of cells, the meaning of the second column and the offset of each sensor.
 */
#include "backcalc_program/drops_file.hpp"

#include <cmath>
#include <optional>

#include "backcalc_program/number_text.hpp"
#include "common/visible_text.hpp"

namespace korvan::backcalc {

namespace {

// The cells of one line: split at commas outside quotes, blanks around each
// cell dropped, a quoted cell's doubled quotes made single. nullopt when a
// quote is not closed.
std::optional<std::vector<std::string>> cellsOf(std::string_view line) {
  // Starting with one cell and adding one at each comma keeps empty cells: a,,b gives three, and
  // the result is never empty, so rowOf can take cells[0] unasked.
  std::vector<std::string> cells(1);
  bool quoted = false;
  bool wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        // Inside quotes a comma is plain text. A doubled quote adds one quote and skips its
        // partner, so "a""b" becomes a"b, while a single quote closes the cell.
        cells.back().push_back(c);
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        cells.back().push_back('"');
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && !wasQuoted) {
      quoted = wasQuoted = true;
      cells.back().clear();  // blanks before the quote
    } else if (c == ',') {
      cells.emplace_back();
      wasQuoted = false;
    } else if (!wasQuoted) {
      cells.back().push_back(c);
    }
  }
  if (quoted) return std::nullopt;
  // Blanks are trimmed after splitting, so those at the ends of a quoted cell go too.
  for (std::string& cell : cells) {
    const std::size_t first = cell.find_first_not_of(" \t");
    const std::size_t last = cell.find_last_not_of(" \t");
    cell = first == std::string::npos ? std::string() : cell.substr(first, last - first + 1);
  }
  return cells;
}

std::string quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(visibleText(text)).push_back('"');
  return quoted;
}

std::string columnText(std::size_t column, const std::vector<std::string>& header) {
  std::string text = "column " + std::to_string(column + 1);
  // Faults of the header itself pass an empty header, and the text is then the column number
  // alone.
  if (column < header.size()) text += " (" + visibleText(header[column]) + ")";
  return text;
}

constexpr std::size_t firstSensorColumn = 3;

// The drop of one data row, or the fault of its first bad cell.
DropRow rowOf(int line, const std::vector<std::string>& cells,
              const std::vector<std::string>& header, const DropsFile& file) {
  DropRow row;
  row.line = line;
  row.station = cells[0];
  row.drop.station = cells[0];
  // The lambda returns a copy of the row as filled so far, so a faulty row keeps its line and
  // station for the message.
  const auto fault = [&](std::size_t column, const std::string& why) {
    row.fault = columnText(column, header) + ": " + why;
    return row;
  };
  // Both count checks come before the loop, which indexes file.offsets by column. With a header of
  // five columns, a row of four cells is faulted at column 5, the first one missing.
  if (cells.size() < header.size()) {
    return fault(cells.size(), "missing: the row has " + std::to_string(cells.size()) +
                                   " cells, the header " + std::to_string(header.size()));
  }
  if (cells.size() > header.size()) {
    return fault(header.size(), quoted(cells[header.size()]) + " stands beyond the header's " +
                                    std::to_string(header.size()) + " columns");
  }
  for (std::size_t column = 1; column < cells.size(); ++column) {
    const std::string& cell = cells[column];
    // A sensor without a reading adds neither an offset nor a deflection, so the two lists stay
    // paired. With offsets 0, 200, 300 and readings 400, empty, 250 the drop holds offsets 0, 300
    // and deflections 400, 250.
    if (column >= firstSensorColumn && cell.empty()) continue;  // no reading
    const std::optional<double> value = finiteNumber(cell);
    if (!value) {
      return fault(column, cell.empty() ? "empty" : quoted(cell) + " is not a number");
    }
    // Load or pressure and radius must be above 0; a deflection may be any finite number.
    if (column < firstSensorColumn && !(*value > 0.0)) {
      return fault(column, quoted(cell) + " is not above 0");
    }
    if (column == 1) {
      if (file.pressureGiven) {
        row.drop.pressure = *value;
      } else {
        row.drop.load = *value;
      }
    } else if (column == 2) {
      row.drop.radius = *value;
    } else {
      row.drop.offsets.push_back(file.offsets[column - firstSensorColumn]);
      row.drop.deflections.push_back(*value);
    }
  }
  if (row.drop.deflections.empty()) return fault(firstSensorColumn, "no sensor has a reading");
  return row;
}

}  // namespace

std::variant<DropsFile, DropsFileFault> readDropsFile(std::string_view text) {
  DropsFile file;
  std::vector<std::string> header;
  bool unitsRead = false;
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view content = text.substr(0, end);
    // The line is removed from the text before anything can skip it, so the loop always advances.
    // A last line without a newline takes all that is left.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (content.ends_with('\r')) content.remove_suffix(1);
    // Skipped lines have already been counted, so the numbers in messages match those of an
    // editor. A # starts a comment only as the first character of its line.
    if (content.find_first_not_of(" \t") == std::string_view::npos || content.starts_with('#')) {
      continue;
    }
    const auto at = [line](const std::string& what) {
      return DropsFileFault{"line " + std::to_string(line) + ", " + what};
    };
    const std::optional<std::vector<std::string>> cells = cellsOf(content);
    if (!cells) return at("a quote is not closed");
    if (!unitsRead) {
      const std::optional<Units> units =
          cells->size() == 2 && (*cells)[0] == "units" ? unitsNamed((*cells)[1]) : std::nullopt;
      if (!units) {
        return at("the first line must name the units, \"units,SI\" or \"units,US\", not " +
                  quoted(content));
      }
      file.units = *units;
      unitsRead = true;
    } else if (header.empty()) {
      // The header always has at least one cell now, so its being empty serves as the sign that it
      // has not been read.
      header = *cells;
      if (header.size() <= firstSensorColumn) {
        return at("the header needs station, load (or pressure), radius and one column per sensor");
      }
      const std::vector<std::string> names{"station", "load", "radius"};
      for (std::size_t column = 0; column < firstSensorColumn; ++column) {
        const bool pressure = column == 1 && header[column] == "pressure";
        if (header[column] != names[column] && !pressure) {
          return at(columnText(column, {}) + ": " + quoted(header[column]) + " where " +
                    (column == 1 ? "\"load\" or \"pressure\"" : quoted(names[column])) + " stands");
        }
        // The flag is kept once set, since the radius column that follows would otherwise clear
        // it.
        file.pressureGiven = file.pressureGiven || pressure;
      }
      for (std::size_t column = firstSensorColumn; column < header.size(); ++column) {
        const std::optional<double> offset = finiteNumber(header[column]);
        if (!offset || *offset < 0.0) {
          return at(columnText(column, {}) + ": the sensor's offset " + quoted(header[column]) +
                    " is not a number of 0 or more");
        }
        // Equal offsets are refused as well: 0, 200, 200 fails at column 6, the third sensor.
        if (!file.offsets.empty() && !(*offset > file.offsets.back())) {
          return at(columnText(column, {}) + ": the offsets do not increase: " +
                    shortestText(*offset) + " after " + shortestText(file.offsets.back()));
        }
        file.offsets.push_back(*offset);
      }
    } else {
      file.rows.push_back(rowOf(line, *cells, header, file));
    }
  }
  if (!unitsRead || header.empty()) {
    return DropsFileFault{"line " + std::to_string(line + 1) +
                          ": the file ends before its units line and header"};
  }
  return file;
}

}  // namespace korvan::backcalc
