#pragma once
// The roles of the layers' moduli as korvan-backcalc's options give them:
// --fixed 3,5 (held at the structure's modulus), --tie 4=3 (layer 4 takes
// layer 3's modulus), --bounds 2=50:2000,3=20: (a free modulus between the
// two values; either may be left out). Layers are numbered from 1, as in
// korvan's report; every layer not named is free, from the structure's
// modulus as its seed.

#include <optional>
#include <string>
#include <variant>

#include "korvan/backcalc.hpp"
#include "korvan/problem.hpp"

namespace korvan::backcalc {

struct RoleTexts {
  std::optional<std::string> fixed;
  std::optional<std::string> ties;
  std::optional<std::string> bounds;
};

// What is wrong, as the rest of a message line: option "--tie" ...
struct RoleFault {
  std::string message;
};

// The options of the fit for the structure, or why they cannot be: a layer
// outside the structure, a layer given two roles, bounds on a layer that is
// not free, bounds that exclude the structure's modulus (the seed), a tie
// to a layer that is tied round to itself, no free layer at all. Bounds
// are in the structure's units.
std::variant<BackcalcOptions, RoleFault> layerRoles(const RoleTexts& texts,
                                                    const LayeredProblem& structure);

}  // namespace korvan::backcalc
