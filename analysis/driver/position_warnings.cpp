/*
 * Writes a warning line for each mismatch between a position's depth and its layer number, and for
 * certain layer and depth combinations. The boundary depths are summed from the thicknesses first;
 * the tests on a position are then independent, so one position can give several lines. The
 * problem itself is not changed.
 */
#include <cmath>
#include <cstdio>

#include "analysis/driver/analyse_problem.hpp"
#include "analysis/driver/normalisation.hpp"

namespace korvan {

namespace {

// A depth this far outside its layer is more than the rounding of typed
// data; the layer's exponential factors then exceed 1.
constexpr double depthSlack = 0.005;

void writeLine(std::ostream& errors, std::int32_t problemNumber, int position, const char* text) {
  char line[320];
  std::snprintf(line, sizeof line, "WARNING: PROBLEM %d, POSITION %d: %s\n",
                static_cast<int>(problemNumber), position, text);
  errors << line;
}

}  // namespace

void writePositionWarnings(const Problem& problem, std::int32_t problemNumber,
                           std::ostream& errors) {
  // Depths of the layer boundaries in inches: the surface and interfaces 1 to 4.
  std::array<double, layerCount> boundary{};
  // Thicknesses 4, 6 and 12 give the boundaries 0, 4, 10 and 22.
  for (int k = 1; k < layerCount; ++k) boundary[k] = boundary[k - 1] + problem.thickness[k - 1];

  for (int i = 0; i < positionsOf(problem); ++i) {
    const int layer = problem.positionLayer[i];
    const double z = problem.positionZ[i];
    const int number = i + 1;
    // The layer number indexes boundary below, so one out of range has to be skipped first.
    if (layer < 1 || layer > layerCount || !std::isfinite(z)) continue;

    const double top = boundary[layer - 1];
    // Layer 5 has no lower boundary, and boundary[5] would lie past the array. For a layer from 4
    // to 10, a depth of 10.004 passes and 10.006 is reported.
    const bool outside = layer < layerCount
                             ? (z < top - depthSlack || z > boundary[layer] + depthSlack)
                             : z < top - depthSlack;
    if (std::isfinite(top) && outside) {
      // A huge depth can print more than 300 digits with %.3f; snprintf then cuts the text to fit.
      char text[160];
      if (layer < layerCount && std::isfinite(boundary[layer])) {
        std::snprintf(text, sizeof text, "DEPTH %.3f IN. LIES OUTSIDE LAYER %d (%.3f TO %.3f IN.)",
                      z, layer, top, boundary[layer]);
      } else {
        std::snprintf(text, sizeof text, "DEPTH %.3f IN. LIES OUTSIDE LAYER %d (BELOW %.3f IN.)", z,
                      layer, top);
      }
      writeLine(errors, problemNumber, number, text);
    }
    if (z == 0.0 && layer != 1) {
      writeLine(errors, problemNumber, number,
                "DEPTH 0 OUTSIDE LAYER 1: IT IS COMPUTED AS A SURFACE POSITION, WITH THE STRAINS "
                "OF ITS OWN LAYER");
    }
    if (layer == layerCount && z != 0.0) {
      writeLine(errors, problemNumber, number,
                "RESPONSES IN LAYER 5 ARE NOT COMPUTED; THEY ARE REPORTED AS ZEROS");
    }
  }
}

}  // namespace korvan
