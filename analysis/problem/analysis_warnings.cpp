#include "analysis/problem/analysis_warnings.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "analysis/problem/interface_conditions.hpp"
#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/stated_length.hpp"
#include "common/field_notation.hpp"

namespace korvan {

namespace {

// A depth this far outside its layer is more than the rounding of typed
// data; the layer's exponential factors then exceed 1.
constexpr double depthSlack = 0.005;

// Beyond this ratio of a loaded area's radius to the top layer's thickness
// the initial step and the one-term Bessel form above 16 no longer follow
// the integrand near the surface: the stresses at the bottom of layer 1 and
// at the top of layer 2 drift apart (by about 1% at 9 thicknesses, 5% at 10
// and 10% at 13).
constexpr double widestAccurateRadius = 8.0;

void add(AnalysisWarnings& warnings, AnalysisWarning::Subject subject, int number,
         const std::ostringstream& text) {
  warnings.push_back({subject, number, text.str()});
}

void collectLoadWarnings(const Problem& problem, Units units, AnalysisWarnings& warnings) {
  const double thickness = problem.thickness[0];
  for (int j = 0; j < loadedAreasOf(problem); ++j) {
    if (problem.radius[j] > widestAccurateRadius * thickness) {
      std::ostringstream text;
      text << "RADIUS " << statedLength(problem.radius[j], units) << " IS MORE THAN "
           << widestAccurateRadius
           << " TIMES THE THICKNESS OF LAYER 1; STRESSES IN AND NEAR LAYER 1 LOSE ACCURACY";
      add(warnings, AnalysisWarning::Subject::loadedArea, j + 1, text);
    }
  }
}

// boundary: the depths in inches of the surface and of every interface,
// one for each layer.
void collectDepthWarnings(const Problem& problem, std::span<const double> boundary, Units units,
                          AnalysisWarnings& warnings) {
  const int layers = static_cast<int>(boundary.size());
  constexpr AnalysisWarning::Subject position = AnalysisWarning::Subject::position;
  for (int i = 0; i < positionsOf(problem); ++i) {
    const int layer = problem.positionLayer[i];
    const double z = problem.positionZ[i];
    const int number = i + 1;
    if (layer < 1 || layer > layers || !std::isfinite(z)) continue;

    const double top = boundary[layer - 1];
    const bool outside = layer < layers ? (z < top - depthSlack || z > boundary[layer] + depthSlack)
                                        : z < top - depthSlack;
    if (std::isfinite(top) && outside) {
      std::ostringstream line;
      line << "DEPTH " << statedLength(z, units) << " LIES OUTSIDE LAYER " << layer;
      if (layer < layers && std::isfinite(boundary[layer])) {
        line << " (" << statedLengthValue(top, units) << " TO "
             << statedLength(boundary[layer], units) << ")";
      } else {
        line << " (BELOW " << statedLength(top, units) << ")";
      }
      add(warnings, position, number, line);
    }
    if (z == 0.0 && layer != 1) {
      warnings.push_back({position, number,
                          "DEPTH 0 OUTSIDE LAYER 1: IT IS COMPUTED AS A SURFACE POSITION, WITH "
                          "THE STRAINS OF ITS OWN LAYER"});
    }
  }
}

// A slip value is shown in the report in F10.0, as a whole number. One that
// is not whole (0.5, 1.4) is analysed as given but shows as another value
// ("1." for both), so the report would not tell the interface's condition.
// Under full slip (a 0 at interface 1 or 2) the other values are not used;
// negative values are refused before the analysis.
void collectSlipWarnings(const Problem& problem, AnalysisWarnings& warnings) {
  if (hasFullSlip(problem.slip)) return;
  for (std::size_t k = 0; k < problem.slip.size(); ++k) {
    const double value = problem.slip[k];
    if (!(value > 0.0) || !std::isfinite(value) || value == std::floor(value)) continue;
    std::array<char, 32> given{};
    const auto written = std::to_chars(given.data(), given.data() + given.size(), value);
    std::string shown = notation::formatFixed(value, 10, 0);
    shown.erase(0, shown.find_first_not_of(' '));
    warnings.push_back({AnalysisWarning::Subject::problem, 0,
                        "SLIP VALUE " + std::string(given.data(), written.ptr) + " OF INTERFACE " +
                            std::to_string(k + 1) +
                            " IS NOT A WHOLE NUMBER: IT IS ANALYSED AS GIVEN, THE REPORT SHOWS " +
                            shown});
  }
}

}  // namespace

std::string subjectOf(const AnalysisWarning& warning) {
  switch (warning.subject) {
    case AnalysisWarning::Subject::loadedArea:
      return "LOADED AREA " + std::to_string(warning.number);
    case AnalysisWarning::Subject::position:
      return "POSITION " + std::to_string(warning.number);
    case AnalysisWarning::Subject::problem:
      break;
  }
  return {};
}

std::string describe(const AnalysisWarning& warning) {
  const std::string subject = subjectOf(warning);
  return subject.empty() ? warning.text : subject + ": " + warning.text;
}

void collectDataWarnings(const Problem& problem, AnalysisWarnings& warnings) {
  collectDataWarnings(problem, warnings, ResultsIntegration::fixedStepping);
}

void collectDataWarnings(const Problem& problem, AnalysisWarnings& warnings,
                         ResultsIntegration integration, Units units) {
  collectSlipWarnings(problem, warnings);
  if (integration == ResultsIntegration::fixedStepping) {
    collectLoadWarnings(problem, units, warnings);
  }
  // Depths of the layer boundaries in inches: the surface and interfaces 1 to 4.
  std::array<double, layerCount> boundary{};
  for (int k = 1; k < layerCount; ++k) boundary[k] = boundary[k - 1] + problem.thickness[k - 1];
  collectDepthWarnings(problem, boundary, units, warnings);
}

void writeWarningLines(std::span<const AnalysisWarning> warnings, std::int32_t problemNumber,
                       std::ostream& errors) {
  for (const AnalysisWarning& warning : warnings) {
    const bool wholeProblem = warning.subject == AnalysisWarning::Subject::problem;
    errors << "WARNING: PROBLEM " << problemNumber << (wholeProblem ? ": " : ", ")
           << describe(warning) << '\n';
  }
}

void collectGeneralDataWarnings(const GeneralProblem& problem, AnalysisWarnings& warnings) {
  std::vector<double> boundary(problem.layers.size(), 0.0);
  for (std::size_t k = 1; k < boundary.size(); ++k) {
    boundary[k] = boundary[k - 1] + problem.layers[k - 1].thickness;
  }
  collectDepthWarnings(problem.loading, boundary, problem.statedIn, warnings);
}

}  // namespace korvan
