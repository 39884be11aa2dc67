// The search for the critical responses over the plan.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "korvan/design_critical.hpp"

namespace korvan::design {
namespace {

// One response searched: a kind at a depth, with the layer whose
// equations give it.
struct Target {
  CriticalKind kind;
  int layer;
  double z;
};

struct Point {
  double x, y;
};

double depthOfTop(const LayeredProblem& problem, int layer) {
  double z = 0;
  for (int l = 1; l < layer; ++l) z += problem.layers[static_cast<std::size_t>(l - 1)].thickness;
  return z;
}

Result<std::vector<Target>> targetsOf(const LayeredProblem& problem, const CriticalSearch& search) {
  const int layers = static_cast<int>(problem.layers.size());
  std::vector<Target> targets;
  for (std::size_t i = 0; i < search.boundLayers.size(); ++i) {
    const int layer = search.boundLayers[i];
    if (layer < 1 || layer >= layers) {
      return Error{ErrorKind::invalidProblem,
                   "BOUND LAYER " + std::to_string(layer) + " IS NOT ONE OF LAYERS 1 TO " +
                       std::to_string(layers - 1) + " (A LAYER WITH A BOTTOM)",
                   "boundLayers[" + std::to_string(i) + "]", 0};
    }
    targets.push_back({CriticalKind::horizontalTensile, layer, depthOfTop(problem, layer + 1)});
  }
  const int subgrade = search.subgradeLayer.value_or(layers);
  if (subgrade < 1 || subgrade > layers) {
    return Error{ErrorKind::invalidProblem,
                 "SUBGRADE LAYER " + std::to_string(subgrade) + " IS NOT ONE OF LAYERS 1 TO " +
                     std::to_string(layers),
                 "subgradeLayer", 0};
  }
  targets.push_back({CriticalKind::verticalCompressive, subgrade, depthOfTop(problem, subgrade)});
  for (std::size_t i = 0; i < search.unboundLayers.size(); ++i) {
    const int layer = search.unboundLayers[i];
    if (layer < 1 || layer > layers) {
      return Error{ErrorKind::invalidProblem,
                   "UNBOUND LAYER " + std::to_string(layer) + " IS NOT ONE OF LAYERS 1 TO " +
                       std::to_string(layers),
                   "unboundLayers[" + std::to_string(i) + "]", 0};
    }
    targets.push_back({CriticalKind::verticalCompressive, layer, depthOfTop(problem, layer)});
  }
  if (problem.loadedAreas.empty()) {
    return Error{ErrorKind::invalidProblem, "THERE IS NO LOADED AREA TO SEARCH UNDER",
                 "loadedAreas", 0};
  }
  if (search.resolution && !(*search.resolution > 0 && std::isfinite(*search.resolution))) {
    return Error{ErrorKind::invalidProblem, "THE SEARCH'S RESOLUTION IS NOT A NUMBER ABOVE 0",
                 "resolution", 0};
  }
  return targets;
}

double valueOf(CriticalKind kind, const PositionResult& position) {
  return kind == CriticalKind::horizontalTensile ? horizontalTensileStrain(position)
                                                 : position.normalStrain[2];
}

// The values of the target at the points, analysed Limits::positions at a
// time.
Result<std::vector<double>> valuesAt(Analyser& analyser, LayeredProblem& problem,
                                     const std::vector<std::pair<const Target*, Point>>& at) {
  std::vector<double> values;
  values.reserve(at.size());
  for (std::size_t first = 0; first < at.size(); first += Limits::positions) {
    const std::size_t last = std::min(at.size(), first + Limits::positions);
    problem.positions.clear();
    for (std::size_t i = first; i < last; ++i) {
      problem.positions.push_back(
          {at[i].second.x, at[i].second.y, at[i].first->z, at[i].first->layer});
    }
    Result<Results> results = analyser.analyse(problem);
    if (!results) return results.error();
    for (std::size_t i = first; i < last; ++i) {
      values.push_back(valueOf(at[i].first->kind, results->positions[i - first]));
    }
  }
  return values;
}

// The points of the coarse grid: every wheel's centre line along and
// across, and the lines half-way between neighbouring ones.
std::vector<Point> coarseGrid(const std::vector<LoadedArea>& loads) {
  auto lines = [&](auto coordinate) {
    std::vector<double> v;
    for (const LoadedArea& load : loads) v.push_back(coordinate(load));
    std::sort(v.begin(), v.end());
    v.erase(
        std::unique(v.begin(), v.end(), [](double a, double b) { return std::abs(a - b) < 1e-9; }),
        v.end());
    const std::size_t n = v.size();
    for (std::size_t i = 0; i + 1 < n; ++i) v.push_back(0.5 * (v[i] + v[i + 1]));
    return v;
  };
  const std::vector<double> xs = lines([](const LoadedArea& l) { return l.x; });
  const std::vector<double> ys = lines([](const LoadedArea& l) { return l.y; });
  std::vector<Point> grid;
  for (double x : xs) {
    for (double y : ys) grid.push_back({x, y});
  }
  return grid;
}

double smallestRadius(const std::vector<LoadedArea>& loads) {
  double a = loads.front().radius;
  for (const LoadedArea& load : loads) a = std::min(a, load.radius);
  return a;
}

// How many of the best coarse points each target's pattern search starts
// from: a dual or a tandem has its peak under any of several wheels.
constexpr std::size_t starts = 2;

struct Walker {
  const Target* target;
  Point at;
  double value;
  double step;
};

}  // namespace

double horizontalTensileStrain(const PositionResult& p) {
  const double mean = 0.5 * (p.normalStrain[0] + p.normalStrain[1]);
  const double half = 0.5 * (p.normalStrain[0] - p.normalStrain[1]);
  const double shear = 0.5 * p.shearStrain[2];
  return -(mean - std::hypot(half, shear));
}

Result<std::vector<CriticalResponse>> criticalResponses(Analyser& searchAnalyser,
                                                        Analyser& valueAnalyser,
                                                        const LayeredProblem& given,
                                                        const CriticalSearch& search) {
  const Result<std::vector<Target>> found = targetsOf(given, search);
  if (!found) return found.error();
  const std::vector<Target>& targets = *found;
  LayeredProblem problem = given;

  // The coarse grid for every target at once, and the points that a warm
  // start gives.
  const std::vector<Point> grid = coarseGrid(problem.loadedAreas);
  const bool warm = search.from.size() == targets.size();
  std::vector<std::pair<const Target*, Point>> at;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    for (const Point& p : grid) at.push_back({&targets[t], p});
    if (warm) at.push_back({&targets[t], {search.from[t].x, search.from[t].y}});
  }
  Result<std::vector<double>> coarse = valuesAt(searchAnalyser, problem, at);
  if (!coarse) return coarse.error();

  const double firstStep = 0.5 * smallestRadius(problem.loadedAreas);
  const double resolution = search.resolution.value_or(smallestRadius(problem.loadedAreas) / 100);
  const std::size_t perTarget = grid.size() + (warm ? 1 : 0);
  std::vector<Walker> walkers;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    std::vector<std::size_t> order(grid.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const double* values = coarse->data() + t * perTarget;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    // A warm start refines its point with a small step; the grid's best
    // point is searched too when it is better.
    if (warm) {
      walkers.push_back({&targets[t], at[t * perTarget + grid.size()].second, values[grid.size()],
                         firstStep / 8});
      if (values[order[0]] > values[grid.size()]) {
        walkers.push_back({&targets[t], grid[order[0]], values[order[0]], firstStep});
      }
      continue;
    }
    for (std::size_t s = 0; s < std::min(starts, order.size()); ++s) {
      walkers.push_back({&targets[t], grid[order[s]], values[order[s]], firstStep});
    }
  }

  // The pattern search: each walker tries the four points round it at its
  // step along x and y, moves to the best if it is better, else halves its
  // step.
  constexpr std::size_t ways = 4;
  static constexpr double directions[ways][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (;;) {
    at.clear();
    std::vector<std::size_t> active;
    for (std::size_t w = 0; w < walkers.size(); ++w) {
      if (walkers[w].step < resolution) continue;
      active.push_back(w);
      for (const auto& d : directions) {
        at.push_back(
            {walkers[w].target,
             {walkers[w].at.x + d[0] * walkers[w].step, walkers[w].at.y + d[1] * walkers[w].step}});
      }
    }
    if (active.empty()) break;
    Result<std::vector<double>> round = valuesAt(searchAnalyser, problem, at);
    if (!round) return round.error();
    for (std::size_t k = 0; k < active.size(); ++k) {
      Walker& walker = walkers[active[k]];
      std::size_t best = ways;
      for (std::size_t d = 0; d < ways; ++d) {
        const double v = (*round)[k * ways + d];
        if (v > walker.value && (best == ways || v > (*round)[k * ways + best])) best = d;
      }
      if (best == ways) {
        walker.step *= 0.5;
      } else {
        walker.at = {walker.at.x + directions[best][0] * walker.step,
                     walker.at.y + directions[best][1] * walker.step};
        walker.value = (*round)[k * ways + best];
      }
    }
  }

  // The best walker of each target, and its value in the value analyser's
  // mode with the error estimate.
  problem.positions.clear();
  std::vector<const Walker*> best;
  for (const Target& target : targets) {
    const Walker* top = nullptr;
    for (const Walker& walker : walkers) {
      if (walker.target == &target && (!top || walker.value > top->value)) top = &walker;
    }
    best.push_back(top);
    problem.positions.push_back({top->at.x, top->at.y, target.z, target.layer});
  }
  Result<Results> values = valueAnalyser.analyse(problem);
  if (!values) return values.error();
  std::vector<CriticalResponse> responses;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    const PositionResult& position = values->positions[t];
    responses.push_back({targets[t].kind, targets[t].layer, valueOf(targets[t].kind, position),
                         best[t]->at.x, best[t]->at.y, targets[t].z,
                         position.estimatedRelativeError});
  }
  return responses;
}

Result<std::vector<CriticalResponse>> criticalResponses(Analyser& searchAnalyser,
                                                        Analyser& valueAnalyser,
                                                        const PavementProblem& problem,
                                                        const CriticalSearch& search) {
  return criticalResponses(searchAnalyser, valueAnalyser, layeredProblemOf(problem), search);
}

Result<std::vector<CriticalResponse>> criticalResponses(const LayeredProblem& problem,
                                                        const CriticalSearch& search) {
  Result<Analyser> searching = Analyser::create({.mode = AnalysisMode::fixedStepping});
  if (!searching) return searching.error();
  Result<Analyser> valuing = Analyser::create({});
  if (!valuing) return valuing.error();
  return criticalResponses(*searching, *valuing, problem, search);
}

Result<std::vector<CriticalResponse>> criticalResponses(const PavementProblem& problem,
                                                        const CriticalSearch& search) {
  return criticalResponses(layeredProblemOf(problem), search);
}

}  // namespace korvan::design
