#pragma once
// Basins for the fit's tests: korvan's own analysis of a structure under a
// deflectometer drop (accurate mode), with or without the stated noise.

#include <cmath>
#include <random>
#include <vector>

#include "korvan/analysis.hpp"
#include "korvan/backcalc.hpp"

namespace korvan::testing {

// The drop's deflections (mils, downward) that korvan computes.
inline std::vector<double> computedBasin(LayeredProblem p, double load, double radius,
                                         const std::vector<double>& offsets) {
  p.loadedAreas = {LoadedArea::withLoad(load, radius, 0.0, 0.0)};
  p.positions.clear();
  for (const double r : offsets) p.positions.push_back({r, 0.0, 0.0, 1});
  const Result<Results> results =
      analyse(p, AnalysisChoice{.mode = AnalysisMode::accurate, .tolerance = 1e-10});
  std::vector<double> w;
  if (!results.ok()) return w;
  for (const PositionResult& position : results->positions) {
    w.push_back(-position.displacementMils[2]);
  }
  return w;
}

inline Drop dropOf(double load, double radius, const std::vector<double>& offsets,
                   std::vector<double> deflections) {
  Drop d;
  d.load = load;
  d.radius = radius;
  d.offsets = offsets;
  d.deflections = std::move(deflections);
  return d;
}

// The basin with normal noise of 1 % of each reading + 1 um.
inline std::vector<double> noisy(const std::vector<double>& basin, std::mt19937_64& random) {
  std::normal_distribution<double> unit(0.0, 1.0);
  std::vector<double> w;
  for (const double v : basin) w.push_back(v + (0.01 * std::fabs(v) + 1.0 / 25.4) * unit(random));
  return w;
}

// The structure with every modulus times the factor: the seeds.
inline LayeredProblem seededAt(LayeredProblem p, double factor) {
  for (Layer& l : p.layers) l.modulus *= factor;
  return p;
}

}  // namespace korvan::testing
