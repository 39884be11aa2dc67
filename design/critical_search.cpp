// The search for the critical responses over the plan.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "design/radial_profile.hpp"
#include "korvan/design_critical.hpp"

namespace korvan::design {
namespace {

// One response searched: a kind at a depth, with the layer whose
// equations give it.
struct Target {
  CriticalKind kind;
  int layer;
  double z;
  // The layer whose equations give the profile's strains: the layer below
  // the bottom of layer 1 when the interface is bonded (the horizontal
  // strains pass it unchanged, and the analysis of layer 1 pays for its
  // half-space part at every distance), else the target's.
  int profileLayer;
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
    const bool bonded =
        problem.interfaces.empty() || problem.interfaces[0].condition == InterfaceCondition::bonded;
    targets.push_back({CriticalKind::horizontalTensile, layer, depthOfTop(problem, layer + 1),
                       layer == 1 && bonded ? 2 : layer});
  }
  const int subgrade = search.subgradeLayer.value_or(layers);
  if (subgrade < 1 || subgrade > layers) {
    return Error{ErrorKind::invalidProblem,
                 "SUBGRADE LAYER " + std::to_string(subgrade) + " IS NOT ONE OF LAYERS 1 TO " +
                     std::to_string(layers),
                 "subgradeLayer", 0};
  }
  targets.push_back(
      {CriticalKind::verticalCompressive, subgrade, depthOfTop(problem, subgrade), subgrade});
  for (std::size_t i = 0; i < search.unboundLayers.size(); ++i) {
    const int layer = search.unboundLayers[i];
    if (layer < 1 || layer > layers) {
      return Error{ErrorKind::invalidProblem,
                   "UNBOUND LAYER " + std::to_string(layer) + " IS NOT ONE OF LAYERS 1 TO " +
                       std::to_string(layers),
                   "unboundLayers[" + std::to_string(i) + "]", 0};
    }
    targets.push_back(
        {CriticalKind::verticalCompressive, layer, depthOfTop(problem, layer), layer});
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

// The tension of the largest principal horizontal strain of eps_x, eps_y
// and gamma_xy, as horizontalTensileStrain gives it.
double tensionOf(const double eps[3]) {
  const double mean = 0.5 * (eps[0] + eps[1]);
  const double half = 0.5 * (eps[0] - eps[1]);
  return -(mean - std::hypot(half, 0.5 * eps[2]));
}

// The plan that the search walks: the wheels' centres and a margin round
// them. The critical points lie under the wheels or between them.
struct Box {
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  bool holds(const Point& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Box searchBox(const std::vector<LoadedArea>& loads) {
  Box box;
  double margin = 0;
  for (const LoadedArea& load : loads) {
    box.x0 = std::min(box.x0, load.x);
    box.x1 = std::max(box.x1, load.x);
    box.y0 = std::min(box.y0, load.y);
    box.y1 = std::max(box.y1, load.y);
    margin = std::max(margin, load.radius);
  }
  return {box.x0 - margin, box.x1 + margin, box.y0 - margin, box.y1 + margin};
}

// Wheels of one radius whose loads are given the same way (as loads or as
// pressures): each is the reference wheel moved and scaled, so that one
// profile of the reference serves them all.
struct WheelClass {
  LoadedArea reference;
  struct Member {
    double x, y, scale;
  };
  std::vector<Member> members;
  std::vector<std::optional<detail::RadialProfile>> profiles;  // one per target
};

double loadOf(const LoadedArea& load) {
  return load.pressure ? *load.pressure : load.load;
}

std::vector<WheelClass> wheelClasses(const std::vector<LoadedArea>& loads) {
  std::vector<WheelClass> classes;
  for (const LoadedArea& load : loads) {
    auto same = [&](const WheelClass& c) {
      return c.reference.radius == load.radius &&
             c.reference.pressure.has_value() == load.pressure.has_value();
    };
    auto c = std::find_if(classes.begin(), classes.end(), same);
    if (c == classes.end()) {
      classes.push_back({load, {}, {}});
      c = classes.end() - 1;
    }
    if (std::abs(loadOf(load)) > std::abs(loadOf(c->reference))) c->reference = load;
  }
  for (WheelClass& c : classes) {
    const double reference = loadOf(c.reference);
    c.reference.x = c.reference.y = 0;
    for (const LoadedArea& load : loads) {
      if (load.radius == c.reference.radius &&
          load.pressure.has_value() == c.reference.pressure.has_value() && reference != 0) {
        c.members.push_back({load.x, load.y, loadOf(load) / reference});
      }
    }
  }
  return classes;
}

// The profile's spacing near the axis, in depths of the target, and its
// widening: measured against analyses point by point in docs/design.md.
constexpr double spacingPerDepth = 0.3;
constexpr double widening = 0.3;
// A target nearer the surface than this many radii has a profile too
// sharp at the wheel's edge to interpolate, and one with more distances
// than this costs more than the point-by-point search: both are analysed
// at every point the search tries.
constexpr double shallowest = 0.05;
constexpr std::size_t mostDistances = 40;
// The distances analysed apart from the farther ones, in thicknesses of
// layer 1: the fixed stepping's steps in m are as long up to about there.
constexpr double nearLayerThicknesses = 4;
// Split only when the farthest distance is this many times as far: each
// analysis has its cost besides the distances.
constexpr double splitReach = 2.5;

// The values of the targets over the plan: from the profiles where they
// serve, else analysed point by point, Limits::positions at a time.
class PlanValues {
 public:
  PlanValues(Analyser& analyser, LayeredProblem& problem, const std::vector<Target>& targets)
      : analyser_(analyser),
        problem_(problem),
        targets_(targets),
        wheels_(problem.loadedAreas),
        box_(searchBox(problem.loadedAreas)),
        classes_(wheelClasses(problem.loadedAreas)),
        nearReach_(nearLayerThicknesses * problem.layers.front().thickness) {}

  // Analyses the reference wheel of each class at the distances of every
  // target that a profile serves. Data that the analysis refuses leave
  // every target to be analysed point by point, whose refusal names the
  // item as the problem gives it.
  void tabulate() {
    double& reach = reach_;
    for (const LoadedArea& w : wheels_) {
      reach = std::max(reach, std::hypot(std::max(w.x - box_.x0, box_.x1 - w.x),
                                         std::max(w.y - box_.y0, box_.y1 - w.y)));
    }
    tabled_.assign(targets_.size(), std::isfinite(reach));
    for (WheelClass& c : classes_) {
      c.profiles.resize(targets_.size());
      for (std::size_t t = 0; t < targets_.size(); ++t) {
        const double z = targets_[t].z, a = c.reference.radius;
        if (!tabled_[t] || !(a > 0 && std::isfinite(z) && z >= shallowest * a)) {
          tabled_[t] = false;
          continue;
        }
        c.profiles[t].emplace(std::min(spacingPerDepth * z, reach / 3),
                              widening * std::min(1.0, z / a), reach);
        if (c.profiles[t]->size() > mostDistances) tabled_[t] = false;
      }
    }
    for (WheelClass& c : classes_) {
      if (c.members.empty()) continue;
      // The distances near the wheel apart from the far ones: the
      // analysis takes steps in m that shorten as its farthest distance
      // grows, so that the near ones would pay for the far ones' steps.
      std::vector<std::pair<std::size_t, std::size_t>> near, far;  // target, distance
      for (std::size_t t = 0; t < targets_.size(); ++t) {
        if (!tabled_[t]) continue;
        for (std::size_t k = 0; k < c.profiles[t]->size(); ++k) {
          (reach_ <= splitReach * nearReach_ || c.profiles[t]->distance(k) <= nearReach_ ? near
                                                                                         : far)
              .push_back({t, k});
        }
      }
      problem_.loadedAreas = {c.reference};
      for (const auto* nodes : {&near, &far}) {
        if (!analyseNodes(c, *nodes)) tabled_.assign(targets_.size(), false);
      }
    }
    problem_.loadedAreas = wheels_;
  }

  // The strains of the profiles' distances, Limits::positions at a time;
  // false when the analysis refused them.
  bool analyseNodes(WheelClass& c, const std::vector<std::pair<std::size_t, std::size_t>>& nodes) {
    for (std::size_t first = 0; first < nodes.size(); first += Limits::positions) {
      const std::size_t last = std::min(nodes.size(), first + Limits::positions);
      problem_.positions.clear();
      for (std::size_t i = first; i < last; ++i) {
        const Target& target = targets_[nodes[i].first];
        problem_.positions.push_back({c.profiles[nodes[i].first]->distance(nodes[i].second), 0,
                                      target.z, target.profileLayer});
      }
      const Result<Results> results = analyser_.analyse(problem_);
      if (!results) return false;
      for (std::size_t i = first; i < last; ++i) {
        const PositionResult& p = results->positions[i - first];
        c.profiles[nodes[i].first]->set(nodes[i].second, p.normalStrain[0], p.normalStrain[1],
                                        p.normalStrain[2]);
      }
    }
    return true;
  }

  // The values at the points; the lowest number outside the search's box.
  Result<std::vector<double>> at(const std::vector<std::pair<const Target*, Point>>& points) {
    std::vector<double> values(points.size(), std::numeric_limits<double>::lowest());
    std::vector<std::size_t> direct;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (!box_.holds(points[i].second)) continue;
      const std::size_t t = static_cast<std::size_t>(points[i].first - targets_.data());
      if (tabled_[t]) {
        values[i] = tabledValue(t, points[i].second);
      } else {
        direct.push_back(i);
      }
    }
    for (std::size_t first = 0; first < direct.size(); first += Limits::positions) {
      const std::size_t last = std::min(direct.size(), first + Limits::positions);
      problem_.positions.clear();
      for (std::size_t i = first; i < last; ++i) {
        const auto& [target, point] = points[direct[i]];
        problem_.positions.push_back({point.x, point.y, target->z, target->layer});
      }
      Result<Results> results = analyser_.analyse(problem_);
      if (!results) return results.error();
      for (std::size_t i = first; i < last; ++i) {
        values[direct[i]] = valueOf(points[direct[i]].first->kind, results->positions[i - first]);
      }
    }
    return values;
  }

 private:
  double tabledValue(std::size_t t, const Point& p) const {
    if (targets_[t].kind == CriticalKind::horizontalTensile) {
      double eps[3] = {0, 0, 0};
      for (const WheelClass& c : classes_) {
        for (const WheelClass::Member& m : c.members) {
          c.profiles[t]->addHorizontal(p.x - m.x, p.y - m.y, m.scale, eps);
        }
      }
      return tensionOf(eps);
    }
    double v = 0;
    for (const WheelClass& c : classes_) {
      for (const WheelClass::Member& m : c.members) {
        v += m.scale * c.profiles[t]->vertical(p.x - m.x, p.y - m.y);
      }
    }
    return v;
  }

  Analyser& analyser_;
  LayeredProblem& problem_;
  const std::vector<Target>& targets_;
  const std::vector<LoadedArea> wheels_;
  const Box box_;
  std::vector<WheelClass> classes_;
  const double nearReach_;
  double reach_ = 0;
  std::vector<bool> tabled_;
};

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
constexpr std::size_t starts = 3;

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
  PlanValues plan(searchAnalyser, problem, targets);
  plan.tabulate();
  Result<std::vector<double>> coarse = plan.at(at);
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
    Result<std::vector<double>> round = plan.at(at);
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
