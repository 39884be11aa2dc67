/*
 * Builds the table, the CSV and the JSON document as strings; the caller writes them. Each has a
 * head made from the RunHead and one piece per drop outcome, and the table and the JSON also have
 * an end with the run's counts. The JSON pieces make one valid document only when joined in order:
 * the start, the drops with first true for the first alone, the end. A drop without a fit still
 * gets its piece, with the reason in place of the figures. The table rounds its figures for
 * reading, while the CSV and the JSON do not.
 */
#include "backcalc_program/outputs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backcalc_program/number_text.hpp"
#include "common/version.hpp"
#include "common/visible_text.hpp"
#include "korvan/units.hpp"

namespace korvan::backcalc {

namespace {

std::string unit(const RunHead& head, Quantity quantity) {
  return std::string(unitName(quantity, head.structure->units));
}

// A figure for the eye: five significant digits, never an exponent for the
// moduli, loads and deflections of a pavement.
std::string figure(double value) {
  if (!std::isfinite(value)) return "-";
  const double size = std::fabs(value);
  // The decimals follow from the power of ten: 49.8 has floor(log10) 1, so 3 decimals, "49.800";
  // 1234.5 has 3, so 1; 123456 has 5, so none, and its whole digits all stay. The logarithm of 0
  // is not finite, hence the branch for tiny sizes, which prints "0.0".
  const int decimals =
      size < 1e-12 ? 1 : std::max(0, 4 - static_cast<int>(std::floor(std::log10(size))));
  char text[64];
  // At most 6 decimals, so a value below 0.01 shows fewer than five significant digits: 0.00123456
  // prints as 0.001235.
  std::snprintf(text, sizeof text, "%.*f", std::min(decimals, 6), value);
  return text;
}

// A value as read: up to five significant digits, no zeros after the last
// one that counts (150, 49.8, 0.35).
std::string plain(double value) {
  std::string text = figure(value);
  // Without a point the zeros at the end count, so "12000" must stay as it is. With one, "49.800"
  // becomes "49.8", and "150.00" first "150.", then "150"; the point stops the loop.
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Pads on the left only. A text wider than its column is not cut; it pushes the rest of its line
// to the right.
std::string padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string roleText(const LayerModulus& role) {
  switch (role.role) {
    case ModulusRole::fixed:
      return "fixed";
    case ModulusRole::tied:
      return "tied to " + std::to_string(role.tiedTo + 1);
    case ModulusRole::free:
      break;
  }
  return "free";
}

// A missing end is written as 0 or "any": a lower bound of 20 alone gives ", 20 to any" and the
// unit. The leading comma lets the caller append the text directly after the seed.
std::string boundsText(const LayerModulus& role, const std::string& stress) {
  if (!role.lower && !role.upper) return "";
  return ", " + (role.lower ? plain(*role.lower) : std::string("0")) + " to " +
         (role.upper ? plain(*role.upper) : std::string("any")) + " " + stress;
}

// The options may hold fewer entries than the structure has layers; a layer past their end counts
// as free. The default is static because a reference to it is returned.
const LayerModulus& roleOf(const RunHead& head, std::size_t layer) {
  static const LayerModulus free{};
  const std::vector<LayerModulus>& layers = head.options->layers;
  return layer < layers.size() ? layers[layer] : free;
}

// The semicolons keep the list in one CSV cell without quotes: the indices 0 and 2 give "1;3".
std::string layerList(const std::vector<int>& layers) {
  std::string text;
  for (const int layer : layers) {
    if (!text.empty()) text += ';';
    text += std::to_string(layer + 1);
  }
  return text;
}

bool contains(const std::vector<int>& layers, int layer) {
  return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

// Only a cell with a comma, a quote or a line break inside is quoted; a quote in the text is
// doubled, as CSV readers expect.
std::string csvCell(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string cell = "\"";
  for (const char c : text) {
    if (c == '"') cell.push_back('"');
    cell.push_back(c);
  }
  return cell + "\"";
}

Json numbers(const std::vector<double>& values) {
  Json list = Json::array();
  for (const double value : values) list.push_back(value);
  return list;
}

// A number, or null for one that is not finite (a fixed layer's interval).
Json finiteOrNull(double value) {
  return std::isfinite(value) ? Json(value) : Json(nullptr);
}

// A drop with a pressure is shown by it, in the unit of stress, and its load is not looked at.
std::string loadText(const RunHead& head, const Drop& drop) {
  if (drop.pressure) return plain(*drop.pressure) + " " + unit(head, Quantity::stress);
  return plain(drop.load) + " " + unit(head, Quantity::force);
}

// Serialised without throwing: bytes that are not UTF-8 (a station typed in
// another encoding) become U+FFFD.
std::string serialised(const Json& value) {
  // The indent of -1 asks for no line breaks, which keeps a drop's object on one line.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string tableHead(const RunHead& head) {
  const LayeredProblem& structure = *head.structure;
  std::string offsets;
  for (const double offset : head.drops->offsets) {
    if (!offsets.empty()) offsets += ", ";
    offsets += plain(offset);
  }
  std::string text = "korvan-backcalc " + std::string(projectVersion) + "\n";
  text += "structure  \"" + visibleText(head.structureName) +
          "\": " + std::to_string(structure.layers.size()) + " layers, moduli in " +
          unit(head, Quantity::stress) + "\n";
  text += "drops      \"" + visibleText(head.dropsName) +
          "\": " + std::to_string(head.drops->rows.size()) +
          (head.drops->rows.size() == 1 ? " drop" : " drops") + ", sensors at " + offsets + " " +
          unit(head, Quantity::length) + ", deflections in " + unit(head, Quantity::displacement) +
          "\n";
  for (std::size_t layer = 0; layer < structure.layers.size(); ++layer) {
    const LayerModulus& role = roleOf(head, layer);
    // A free layer with seed 200 and bounds 50 and 2000 reads "free, seed 200, 50 to 2000" and the
    // unit; a tied one ends after "tied to 3", with no seed.
    text += "layer " + padded(std::to_string(layer + 1), 4) + "  " + roleText(role) +
            (role.role == ModulusRole::tied ? "" : ", seed ") +
            (role.role == ModulusRole::tied ? "" : plain(structure.layers[layer].modulus)) +
            boundsText(role, unit(head, Quantity::stress)) + "\n";
  }
  if (head.options->profileIntervals) {
    text +=
        "intervals  by profile likelihood where the linearised one is wider than a factor of 2\n";
  }
  return text;
}

std::string tableBlock(const RunHead& head, const DropOutcome& outcome) {
  const DropRow& row = *outcome.row;
  std::string text =
      "\nline " + std::to_string(row.line) + ", station \"" + visibleText(row.station) + "\"";
  // The drops without a fit leave here, so the code below may read outcome.fit unchecked.
  if (!outcome.fit) return text + ": not analysed: " + outcome.fault + "\n";
  const Drop& drop = row.drop;
  const Backcalculation& fit = *outcome.fit;
  text += ": " + loadText(head, drop) + " on a plate of radius " + plain(drop.radius) + " " +
          unit(head, Quantity::length) + ", " + std::to_string(drop.deflections.size()) +
          " sensors\n";
  const std::string stress = unit(head, Quantity::stress);
  text += "  layer  " + padded("modulus " + stress, 13) + "  " +
          padded("95 % interval " + stress, 24) + "  role\n";
  for (std::size_t layer = 0; layer < fit.moduli.size(); ++layer) {
    std::string interval;
    // The low end decides whether there is an interval to show; if it is not finite, the column
    // stays blank but keeps its width. A high end that is not finite comes out of figure as "-".
    if (layer < fit.intervals.size() && std::isfinite(fit.intervals[layer][0])) {
      interval = figure(fit.intervals[layer][0]) + " to " + figure(fit.intervals[layer][1]);
    }
    text += "  " + padded(std::to_string(layer + 1), 5) + "  " +
            padded(figure(fit.moduli[layer]), 13) + "  " + padded(interval, 24) + "  " +
            roleText(roleOf(head, layer)) +
            (contains(fit.profiled, static_cast<int>(layer)) ? ", profile interval" : "") + "\n";
  }
  char summary[160];
  std::snprintf(summary, sizeof summary,
                "  RMS %.2f %%; %s after %d iterations, %d forward analyses\n", fit.rmsPercent,
                fit.converged ? "converged" : "not converged", fit.iterations, fit.forwardAnalyses);
  text += summary;
  for (const std::string& warning : fit.warnings) text += "  warning: " + warning + "\n";
  return text;
}

std::string tableEnd(std::size_t drops, std::size_t notAnalysed) {
  // The last block ends its own line, so this break leaves a blank line before the closing one.
  // With 12 drops of which 2 failed, the line is "10 of 12 drops analysed, 2 not".
  std::string text(1, '\n');
  if (notAnalysed == 0) {
    return text.append(std::to_string(drops))
        .append(drops == 1 ? " drop" : " drops")
        .append(" analysed\n");
  }
  return text.append(std::to_string(drops - notAnalysed))
      .append(" of ")
      .append(std::to_string(drops))
      .append(" drops analysed, ")
      .append(std::to_string(notAnalysed))
      .append(" not\n");
}

// Three columns per layer, then ten for the fit as a whole. csvRow fills them by position, so a
// column added here needs its cell in both branches there.
std::string csvHeader(const RunHead& head) {
  const std::string stress = unit(head, Quantity::stress);
  std::string text = "line,station";
  for (std::size_t layer = 1; layer <= head.structure->layers.size(); ++layer) {
    const std::string name = std::string("E").append(std::to_string(layer));
    text +=
        "," + name + "_" + stress + "," + name + "_low_" + stress + "," + name + "_high_" + stress;
  }
  return text +
         ",rms_percent,residual_variance,converged,iterations,forward_analyses,undetermined,"
         "at_bound,profiled,warnings,status\n";
}

std::string csvRow(const RunHead& head, const DropOutcome& outcome) {
  const DropRow& row = *outcome.row;
  std::string text = std::to_string(row.line) + "," + csvCell(row.station);
  const std::size_t layers = head.structure->layers.size();
  if (!outcome.fit) {
    // Empty cells up to the status: with 3 layers, 3 * 3 + 9 = 18 commas, and the one before the
    // status makes 19, for the 9 layer columns and the 10 that follow them.
    for (std::size_t cell = 0; cell < 3 * layers + 9; ++cell) text += ",";
    return text + "," + csvCell("not analysed: " + outcome.fault) + "\n";
  }
  const Backcalculation& fit = *outcome.fit;
  for (std::size_t layer = 0; layer < layers; ++layer) {
    // The comma is written even when the fit holds no value for the layer, so that later cells
    // stay under their headings. The interval's ends are judged one by one: a finite low end is
    // kept when the high end is left empty.
    text += ',';
    if (layer < fit.moduli.size()) text += shortestText(fit.moduli[layer]);
    for (int end = 0; end < 2; ++end) {
      const bool given = layer < fit.intervals.size() && std::isfinite(fit.intervals[layer][end]);
      text += ',';
      if (given) text += shortestText(fit.intervals[layer][end]);
    }
  }
  std::string warnings;
  for (const std::string& warning : fit.warnings) {
    warnings += (warnings.empty() ? "" : "; ") + warning;
  }
  // The order is that of the last ten columns in csvHeader. Of these cells only the warnings carry
  // free text, so they alone go through csvCell.
  for (const std::string& cell :
       {shortestText(fit.rmsPercent), shortestText(fit.residualVariance),
        std::string(fit.converged ? "yes" : "no"), std::to_string(fit.iterations),
        std::to_string(fit.forwardAnalyses), layerList(fit.undetermined), layerList(fit.atBound),
        layerList(fit.profiled), csvCell(warnings), std::string("ok")}) {
    text.append(1, ',').append(cell);
  }
  text += '\n';
  return text;
}

// The head's fields: the program, the files, the units, the layers' roles.
static Json jsonHead(const RunHead& head) {
  Json layers = Json::array();
  for (std::size_t layer = 0; layer < head.structure->layers.size(); ++layer) {
    const LayerModulus& role = roleOf(head, layer);
    Json entry{{"layer", layer + 1},
               {"role", role.role == ModulusRole::free    ? "free"
                        : role.role == ModulusRole::fixed ? "fixed"
                                                          : "tied"}};
    // A tied layer names the layer it follows in place of a seed.
    if (role.role == ModulusRole::tied) {
      entry["tied_to"] = role.tiedTo + 1;
    } else {
      entry["seed"] = head.structure->layers[layer].modulus;
    }
    entry["poisson_ratio"] = head.structure->layers[layer].poissonRatio;
    // The last layer is written without a thickness.
    if (layer + 1 < head.structure->layers.size()) {
      entry["thickness"] = head.structure->layers[layer].thickness;
    }
    if (role.lower) entry["lower"] = *role.lower;
    if (role.upper) entry["upper"] = *role.upper;
    layers.push_back(std::move(entry));
  }
  // Json is the ordered kind, so the fields reach the file in the order given here.
  return Json{{"program", "korvan-backcalc"},
              {"version", projectVersion},
              {"structure", head.structureName},
              {"title", head.structure->title},
              {"drops_file", head.dropsName},
              {"units", unitsName(head.structure->units)},
              {"offsets", numbers(head.drops->offsets)},
              {"layers", std::move(layers)},
              {"profile_intervals", head.options->profileIntervals}};
}

// The status tells a reader which fields to expect: a drop not analysed has only its line,
// station, status and reason; an analysed one has the measurement as read and then the fit.
static Json dropObject(const DropOutcome& outcome) {
  const DropRow& row = *outcome.row;
  Json drop{{"line", row.line}, {"station", row.station}};
  if (!outcome.fit) {
    drop["status"] = "not analysed";
    drop["reason"] = outcome.fault;
    return drop;
  }
  const Backcalculation& fit = *outcome.fit;
  drop["status"] = "analysed";
  if (row.drop.pressure) {
    drop["pressure"] = *row.drop.pressure;
  } else {
    drop["load"] = row.drop.load;
  }
  drop["radius"] = row.drop.radius;
  drop["offsets"] = numbers(row.drop.offsets);
  drop["measured"] = numbers(row.drop.deflections);
  // The fit works on a list of drops and is given one at a time here, so the first entry of fitted
  // and of residuals is this drop's. An empty list gives an empty array.
  drop["fitted"] = fit.fitted.empty() ? Json::array() : numbers(fit.fitted.front());
  drop["residuals"] = fit.residuals.empty() ? Json::array() : numbers(fit.residuals.front());
  drop["moduli"] = numbers(fit.moduli);
  Json intervals = Json::array();
  for (const std::array<double, 2>& interval : fit.intervals) {
    // An interval without a finite low end becomes a single null, which keeps the array in step
    // with the moduli; one open only at the top becomes a pair such as [120, null].
    intervals.push_back(std::isfinite(interval[0]) ? Json{interval[0], finiteOrNull(interval[1])}
                                                   : Json(nullptr));
  }
  drop["intervals"] = std::move(intervals);
  // The fit's layer lists hold indices from 0; each is raised by 1 on its way out, here and in the
  // lists below, so that 0 and 2 become [1, 3].
  Json freeLayers = Json::array();
  for (const int layer : fit.freeLayers) freeLayers.push_back(layer + 1);
  drop["free_layers"] = std::move(freeLayers);
  drop["correlation"] = numbers(fit.correlation);
  drop["rms_percent"] = fit.rmsPercent;
  drop["residual_variance"] = fit.residualVariance;
  Json undetermined = Json::array();
  for (const int layer : fit.undetermined) undetermined.push_back(layer + 1);
  drop["undetermined"] = std::move(undetermined);
  Json atBound = Json::array();
  for (const int layer : fit.atBound) atBound.push_back(layer + 1);
  drop["at_bound"] = std::move(atBound);
  Json profiled = Json::array();
  for (const int layer : fit.profiled) profiled.push_back(layer + 1);
  drop["profiled"] = std::move(profiled);
  drop["converged"] = fit.converged;
  drop["iterations"] = fit.iterations;
  drop["forward_analyses"] = fit.forwardAnalyses;
  drop["largest_error_to_uncertainty"] = finiteOrNull(fit.largestErrorToUncertainty);
  drop["warnings"] = fit.warnings;
  return drop;
}

std::string jsonStart(const RunHead& head) {
  std::string text = "{\n";
  const Json fields = jsonHead(head);  // items() holds no copy of it
  // Each field ends with a comma, the last one too, because the "drops" array follows in any case.
  for (const auto& [key, value] : fields.items()) {
    text.append("  ").append(Json(key).dump()).append(": ").append(serialised(value)).append(",\n");
  }
  return text + "  \"drops\": [";
}

std::string jsonDrop(const DropOutcome& outcome, bool first) {
  // The comma goes before a drop and not after it, so the array can be closed after whichever drop
  // came last.
  return std::string(first ? "\n    " : ",\n    ") + serialised(dropObject(outcome));
}

std::string jsonEnd(const std::string& status, std::size_t drops, std::size_t notAnalysed) {
  // Both counts are unsigned, so notAnalysed must not exceed drops or the difference wraps round.
  const Json end{{"status", status},
                 {"drops", drops},
                 {"analysed", drops - notAnalysed},
                 {"not_analysed", notAnalysed}};
  return std::string("\n  ],\n  \"end\": ") + serialised(end) + "\n}\n";
}

}  // namespace korvan::backcalc
