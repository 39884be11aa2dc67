#pragma once
// Between the library's PavementProblem and the analysis's own Problem: the
// checks that make every refusal name its value, the layer taken from a
// depth, and the way back for a problem read from a data file.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/problem/problem.hpp"
#include "korvan/problem.hpp"

namespace korvan::input {

struct InputRefusal {
  std::string field;    // "layers[1].modulus"
  std::string message;  // in the words of korvan's refusals
};

// Fills problem from input and derives the pressures, as the data file's
// reader does. Returns the first refusal found, in the order in which
// korvan meets them (the counts and loaded areas, the positions, the
// layers, the interfaces), or nullopt. What fits into problem is filled
// even then: its title always.
std::optional<InputRefusal> toProblem(const PavementProblem& input, Problem& problem);

// Fills the title, loaded areas (their pressures derived) and positions of
// problem, as toProblem does, for a structure of the given number of
// layers; everything else of problem is zero. The first refusal, or
// nullopt.
std::optional<InputRefusal> toLoading(const std::string& title,
                                      const std::vector<LoadedArea>& loadedAreas,
                                      const std::vector<Position>& positions, int layers,
                                      Problem& problem);

// The first refusal of the layers' values in the order korvan meets them:
// the thicknesses of all layers but the last, the moduli, the Poisson's
// ratios.
std::optional<InputRefusal> checkLayerValues(std::span<const Layer> layers);

// Gives position i (0-based) the layer that holds its depth, in a structure
// of layers of these thicknesses (in) over the last one; a depth above the
// surface or within 0.005 in of an interface is refused, the message
// giving depths in the units.
std::optional<InputRefusal> takeLayerFromDepth(int i, std::span<const double> thickness,
                                               Units units, Problem& problem);

// The problem as a data file held it: every position names its layer,
// every loaded area has a load. Entries beyond the counts are not taken.
PavementProblem toPavementProblem(const Problem& problem);

}  // namespace korvan::input
