#pragma once
// From responses to a design, as a library:
//
// design_transfer.hpp   transfer functions: allowable repetitions of a strain
// design_critical.hpp   the critical strains of a structure, found by a search over the plan
// design_damage.hpp     damage over a traffic mix, the design life, the thickness that lasts

#include "korvan/design_critical.hpp"
#include "korvan/design_damage.hpp"
#include "korvan/design_transfer.hpp"
