/*
 * Turns a PavementProblem into the analysis's Problem and back, and holds the checks that the
 * layered conversion shares. toProblem first has toLoading clear the problem and fill title, areas
 * and positions, then copies layers and interfaces, and last takes a layer from the depth for
 * positions that name none, which needs the thicknesses already in place. The checks that fill a
 * Problem write what they are given before they judge it and return the first refusal they meet;
 * note keeps the earliest of these, so filling goes on after a refusal.
 */
#include "analysis/input/problem_conversion.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/problem/interface_conditions.hpp"
#include "analysis/problem/stated_length.hpp"

namespace korvan::input {

namespace {

// As the reader derives the pressures: single-precision pi widened.
constexpr double pi = 3.141592f;

// Within this distance of an interface a depth belongs to both layers: the
// depth warnings accept it in either.
constexpr double interfaceSlack = 0.005;

std::string indexed(const char* list, int i, const char* member = nullptr) {
  std::string field = std::string(list) + "[" + std::to_string(i) + "]";
  if (member != nullptr) field += std::string(".") + member;
  return field;
}

// The title without the blanks that pad it to its 80 characters.
std::string titleOf(const Problem& problem) {
  const std::size_t last = problem.title.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : problem.title.substr(0, last + 1);
}

std::string number(int i) {
  return std::to_string(i + 1);
}

std::string countOutside(const char* what, std::size_t count, int limit) {
  return "NUMBER OF " + std::string(what) + " " + std::to_string(count) + " IS OUTSIDE 0 TO " +
         std::to_string(limit);
}

std::optional<InputRefusal> notFinite(std::string field, const std::string& what) {
  return InputRefusal{std::move(field), what + " IS NOT A FINITE NUMBER"};
}

// Filled as the data file's reader fills it: a loaded area that is refused
// for its radius or pressure keeps a pressure of 0.
std::optional<InputRefusal> checkLoadedArea(const LoadedArea& area, int i, Problem& problem) {
  const std::string of = " OF LOADED AREA " + number(i);
  problem.load[i] = area.pressure ? 0.0 : area.load;
  problem.radius[i] = area.radius;
  problem.x[i] = area.x;
  problem.y[i] = area.y;
  if (!std::isfinite(area.radius))
    return notFinite(indexed("loadedAreas", i, "radius"), "RADIUS" + of);
  if (!std::isfinite(area.x)) return notFinite(indexed("loadedAreas", i, "x"), "X" + of);
  if (!std::isfinite(area.y)) return notFinite(indexed("loadedAreas", i, "y"), "Y" + of);
  // A load of 0 counts as not given, so a pressure beside it is accepted.
  if (area.pressure && area.load != 0.0) {
    return InputRefusal{indexed("loadedAreas", i, "load"),
                        "LOADED AREA " + number(i) + " GIVES BOTH A LOAD AND A PRESSURE"};
  }
  if (area.pressure && !std::isfinite(*area.pressure)) {
    return notFinite(indexed("loadedAreas", i, "pressure"), "PRESSURE" + of);
  }
  if (!std::isfinite(area.load)) return notFinite(indexed("loadedAreas", i, "load"), "LOAD" + of);
  // Must come before the division: a radius of 0 would make the circle 0, and a negative one would
  // be squared into a circle that looks right.
  if (!(area.radius > 0.0)) {
    return InputRefusal{indexed("loadedAreas", i, "radius"), "RADIUS" + of + " IS 0 OR LESS"};
  }
  // The area under the load; the load and the pressure are derived from each other through it. A
  // pressure of 80 on a radius of 5 gives a circle of about 78.54 and a load of about 6283.
  const double circle = area.radius * area.radius * pi;
  if (area.pressure) {
    const double load = *area.pressure * circle;
    if (!std::isfinite(load)) {
      return InputRefusal{indexed("loadedAreas", i, "pressure"),
                          "LOAD" + of + " IS BEYOND ANY RANGE"};
    }
    problem.load[i] = load;
    problem.pressure[i] = *area.pressure;
  } else {
    const double pressure = area.load / circle;
    // Two finite values can still give none: a radius of 1e-200 squares to 0, and the division
    // yields infinity, or NaN for a load of 0.
    if (!std::isfinite(pressure)) {
      return InputRefusal{indexed("loadedAreas", i, "load"),
                          "PRESSURE" + of + " IS BEYOND ANY RANGE"};
    }
    problem.pressure[i] = pressure;
  }
  return std::nullopt;
}

std::optional<InputRefusal> checkPosition(const Position& position, int i, int layers,
                                          Problem& problem) {
  const std::string of = " OF EVALUATION POSITION " + number(i);
  problem.positionX[i] = position.x;
  problem.positionY[i] = position.y;
  problem.positionZ[i] = position.z;
  // 0 stands for a layer not named, and lies outside 1 to layers; takeLayerFromDepth puts the
  // layer in later. A layer named as 0 is refused below.
  problem.positionLayer[i] = position.layer.value_or(0);
  if (!std::isfinite(position.x)) return notFinite(indexed("positions", i, "x"), "X" + of);
  if (!std::isfinite(position.y)) return notFinite(indexed("positions", i, "y"), "Y" + of);
  if (!std::isfinite(position.z)) return notFinite(indexed("positions", i, "z"), "Z" + of);
  if (position.layer && (*position.layer < 1 || *position.layer > layers)) {
    return InputRefusal{indexed("positions", i, "layer"),
                        "LAYER" + of + " IS " + std::to_string(*position.layer) +
                            ", OUTSIDE 1 TO " + std::to_string(layers)};
  }
  return std::nullopt;
}

std::optional<InputRefusal> checkLayers(const PavementProblem& input, Problem& problem) {
  for (int k = 0; k < layerCount; ++k) {
    problem.modulus[k] = input.layers[k].modulus;
    problem.poissonRatio[k] = input.layers[k].poissonRatio;
    if (k < layerCount - 1) problem.thickness[k] = input.layers[k].thickness;
  }
  return checkLayerValues(input.layers);
}

std::optional<InputRefusal> checkInterfaces(const PavementProblem& input, Problem& problem) {
  // All slips are filled in a loop of their own, because the checks below return at the first
  // refusal and would leave the later ones unset.
  for (int k = 0; k < Limits::interfaces; ++k) {
    const Interface& interface = input.interfaces[k];
    problem.slip[k] = interface.condition == InterfaceCondition::bonded     ? 1.0
                      : interface.condition == InterfaceCondition::fullSlip ? 0.0
                                                                            : interface.slipValue;
  }
  for (int k = 0; k < Limits::interfaces; ++k) {
    const Interface& interface = input.interfaces[k];
    const std::string field = indexed("interfaces", k);
    const std::string name = "INTERFACE " + number(k);
    switch (interface.condition) {
      case InterfaceCondition::bonded:
        break;
      case InterfaceCondition::fullSlip:
        if (k == 2) return InputRefusal{field, "FULL SLIP IS NOT ALLOWED AT INTERFACE 3"};
        break;
      case InterfaceCondition::partialSlip:
        if (!std::isfinite(interface.slipValue)) {
          return notFinite(field + ".slipValue", "THE SLIP VALUE OF " + name);
        }
        if (interface.slipValue < 0.0) {
          return InputRefusal{field + ".slipValue", "THE SLIP VALUE OF " + name + " IS NEGATIVE"};
        }
        // Such a 0 would be the same number in problem.slip as full slip, and toPavementProblem
        // would read it back as that.
        if (interface.slipValue == 0.0 && zeroMeansFullSlip(k)) {
          return InputRefusal{field + ".slipValue", "A PARTIAL SLIP VALUE OF 0 AT " + name +
                                                        " IS FULL SLIP: GIVE IT FULL SLIP"};
        }
        break;
      // A spring ends here as well: this conversion carries one slip value per interface and no
      // stiffness.
      default:
        return InputRefusal{field, "THE CONDITION OF " + name +
                                       " IS NONE OF BONDED, PARTIAL "
                                       "SLIP AND FULL SLIP"};
    }
  }
  return std::nullopt;
}

}  // namespace

// Goes through the layers once for each property, so a thickness of 0 in layer 2 is reported
// before a modulus of 0 in layer 1. The count is a signed int: for no layers, count - 1 is -1 and
// the loop is skipped, where an unsigned one would wrap.
std::optional<InputRefusal> checkLayerValues(std::span<const Layer> layers) {
  const int count = static_cast<int>(layers.size());
  const std::string ofLayer = " OF LAYER ";
  for (int k = 0; k < count - 1; ++k) {
    const double h = layers[k].thickness;
    if (!std::isfinite(h)) {
      return notFinite(indexed("layers", k, "thickness"), "THE THICKNESS" + ofLayer + number(k));
    }
    if (!(h > 0.0)) {
      return InputRefusal{indexed("layers", k, "thickness"),
                          "THE THICKNESS" + ofLayer + number(k) + " IS 0 OR LESS"};
    }
  }
  for (int k = 0; k < count; ++k) {
    const double E = layers[k].modulus;
    if (!std::isfinite(E)) {
      return notFinite(indexed("layers", k, "modulus"), "THE MODULUS" + ofLayer + number(k));
    }
    if (!(E > 0.0)) {
      return InputRefusal{indexed("layers", k, "modulus"),
                          "THE MODULUS" + ofLayer + number(k) + " IS 0 OR LESS"};
    }
  }
  for (int k = 0; k < count; ++k) {
    const double nu = layers[k].poissonRatio;
    if (nu > 0.5) {
      return InputRefusal{indexed("layers", k, "poissonRatio"),
                          "THE POISSON'S RATIO" + ofLayer + number(k) + " IS ABOVE .5"};
    }
    // Written as a negation so that NaN, for which both comparisons are false, is refused. A ratio
    // of .6 has been caught above; -1 and NaN are caught here.
    if (!(nu < 1.0 && nu > -1.0)) {
      return InputRefusal{indexed("layers", k, "poissonRatio"),
                          "THE POISSON'S RATIO" + ofLayer + number(k) + " IS NOT BETWEEN -1 AND 1"};
    }
  }
  return std::nullopt;
}

// Adds up the thicknesses from the surface down and stops at the first interface below the depth.
// With thicknesses 4 and 6 the interfaces lie at 4 and 10: a depth of 7 passes the first, is less
// than 10 and gets layer 2, a depth of 12 passes both and gets layer 3, and 4.004 is refused as on
// interface 1. Without thicknesses a depth of 0 or more gets layer 1.
std::optional<InputRefusal> takeLayerFromDepth(int i, std::span<const double> thickness,
                                               Units units, Problem& problem) {
  const double z = problem.positionZ[i];
  const std::string depth =
      "DEPTH " + statedLength(z, units) + " OF EVALUATION POSITION " + number(i);
  const std::string field = indexed("positions", i, "layer");
  if (z < 0.0) return InputRefusal{field, depth + " LIES ABOVE THE SURFACE: NAME ITS LAYER"};
  double bottom = 0.0;
  const int interfaces = static_cast<int>(thickness.size());
  for (int k = 0; k < interfaces; ++k) {
    bottom += thickness[k];
    // Comes before the comparison with bottom, which would give a depth of 3.997 above an
    // interface at 4 to the upper layer without asking.
    if (std::abs(z - bottom) <= interfaceSlack) {
      return InputRefusal{field, depth + " LIES ON INTERFACE " + number(k) + " (" +
                                     statedLength(bottom, units) + "): NAME ITS LAYER, " +
                                     number(k) + " OR " + number(k + 1)};
    }
    if (z < bottom) {
      problem.positionLayer[i] = k + 1;
      return std::nullopt;
    }
  }
  problem.positionLayer[i] = interfaces + 1;
  return std::nullopt;
}

std::optional<InputRefusal> toLoading(const std::string& title,
                                      const std::vector<LoadedArea>& loadedAreas,
                                      const std::vector<Position>& positions, int layers,
                                      Problem& problem) {
  problem = Problem{};
  // Every value is filled, so that the outputs of a refused problem show it
  // as korvan shows one read from a file; the first refusal stands.
  std::optional<InputRefusal> first;
  const auto note = [&first](std::optional<InputRefusal> refusal) {
    if (!first && refusal) first = std::move(refusal);
  };
  // Overwrites as many of the padding blanks as the title has characters, so the length is kept: a
  // title of 5 replaces 5, one of 100 replaces 80 with its first 80.
  problem.title.replace(0, std::min<std::size_t>(title.size(), titleLength), title, 0, titleLength);
  if (title.find_first_of("\r\n") != std::string::npos) {
    note(InputRefusal{"title", "THE TITLE HOLDS A LINE BREAK"});
  }

  const std::size_t areas = loadedAreas.size();
  // The count is capped at what the arrays hold, so the loop below stays inside them; the refusal
  // still gives the full number.
  problem.loadedAreaCount = static_cast<std::int32_t>(std::min<std::size_t>(areas, maxLoadedAreas));
  if (areas > maxLoadedAreas) {
    note(InputRefusal{"loadedAreas", countOutside("LOADED AREAS", areas, maxLoadedAreas)});
  }
  for (int i = 0; i < problem.loadedAreaCount; ++i) {
    note(checkLoadedArea(loadedAreas[i], i, problem));
  }

  const std::size_t count = positions.size();
  problem.positionCount = static_cast<std::int32_t>(std::min<std::size_t>(count, maxPositions));
  if (count > maxPositions) {
    note(InputRefusal{"positions", countOutside("EVALUATION POSITIONS", count, maxPositions)});
  }
  for (int i = 0; i < problem.positionCount; ++i) {
    note(checkPosition(positions[i], i, layers, problem));
  }
  return first;
}

std::optional<InputRefusal> toProblem(const PavementProblem& input, Problem& problem) {
  std::optional<InputRefusal> first =
      toLoading(input.title, input.loadedAreas, input.positions, layerCount, problem);
  const auto note = [&first](std::optional<InputRefusal> refusal) {
    if (!first && refusal) first = std::move(refusal);
  };
  // Not to be moved ahead of toLoading, which resets the whole problem and would wipe the layers.
  note(checkLayers(input, problem));
  note(checkInterfaces(input, problem));
  for (int i = 0; i < problem.positionCount; ++i) {
    if (!input.positions[i].layer) {
      note(takeLayerFromDepth(i, problem.thickness, Units::us, problem));
    }
  }
  return first;
}

PavementProblem toPavementProblem(const Problem& problem) {
  PavementProblem input;
  input.title = titleOf(problem);
  for (int k = 0; k < layerCount; ++k) {
    input.layers[k] = {problem.modulus[k], problem.poissonRatio[k],
                       k < layerCount - 1 ? problem.thickness[k] : 0.0};
  }
  for (int k = 0; k < Limits::interfaces; ++k) {
    const double s = problem.slip[k];
    // The comparisons are exact, against the numbers that checkInterfaces writes. A partial slip
    // of exactly 1 therefore comes back as bonded, and a 0 where zeroMeansFullSlip is false comes
    // back as partial slip.
    if (s == 1.0) {
      input.interfaces[k] = Interface::bonded();
    } else if (s == 0.0 && zeroMeansFullSlip(k)) {
      input.interfaces[k] = Interface::fullSlip();
    } else {
      input.interfaces[k] = Interface::partialSlip(s);
    }
  }
  const int areas = std::clamp(problem.loadedAreaCount, 0, maxLoadedAreas);
  for (int i = 0; i < areas; ++i) {
    // The load alone is handed on: checkLoadedArea refuses an area with both and derives the
    // pressure again.
    input.loadedAreas.push_back(
        LoadedArea::withLoad(problem.load[i], problem.radius[i], problem.x[i], problem.y[i]));
  }
  const int positions = std::clamp(problem.positionCount, 0, maxPositions);
  for (int i = 0; i < positions; ++i) {
    // The stored layer is taken as named, whatever it is; a 0 would be refused by checkPosition
    // and not filled from the depth.
    input.positions.push_back({problem.positionX[i], problem.positionY[i], problem.positionZ[i],
                               problem.positionLayer[i]});
  }
  return input;
}

}  // namespace korvan::input
