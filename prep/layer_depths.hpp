#pragma once
// Where the saved layers lie: the depths of interfaces 1 to 4 from the
// thicknesses as the data file holds them (one decimal, single precision),
// summed in the order that places the aircraft positions exactly on the
// interfaces korvan reads.

#include <array>

#include "prep/capacities.hpp"
#include "prep/working_problem.hpp"

namespace korvan::prep {

// interfaceDepth[k] is the depth of the interface under layer k+1.
std::array<float, layerCount - 1> savedInterfaceDepths(const WorkingProblem& problem);

}  // namespace korvan::prep
