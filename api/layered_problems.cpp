// LayeredProblem: from and to the five-layer PavementProblem, in other
// units, into the analysis's GeneralProblem and its results back.

#include <cmath>
#include <string>
#include <vector>

#include "analysis/input/layered_conversion.hpp"
#include "analysis/problem/interface_conditions.hpp"
#include "analysis/results/problem_results.hpp"
#include "api/results_of.hpp"
#include "korvan/problem.hpp"

namespace korvan {

namespace {

// The values must still be in US customary units: each is scaled in place, so a second pass over
// the same array would scale it twice.
void convertAll(std::array<double, 3>& values, Quantity quantity, Units to) {
  for (double& value : values) value = fromUsUnits(value, quantity, to);
}

using input::interfaceField;

std::string number(std::size_t k) {
  return std::to_string(k + 1);
}

}  // namespace

// Each area, position and layer is copied as it stands under the units label us, so the values of
// problem must already be US customary.
LayeredProblem layeredProblemOf(const PavementProblem& problem) {
  LayeredProblem layered;
  layered.title = problem.title;
  layered.units = Units::us;
  layered.layers.assign(problem.layers.begin(), problem.layers.end());
  layered.interfaces.assign(problem.interfaces.begin(), problem.interfaces.end());
  // A PavementProblem has no entry for interface 4, while five layers need four interfaces here,
  // so the last one is added as bonded.
  layered.interfaces.push_back(Interface::bonded());
  const auto fullSlip = [&](int k) {
    return problem.interfaces[k].condition == InterfaceCondition::fullSlip;
  };
  // Full slip at either of the first two interfaces is taken as full slip at both, and interface 3
  // then becomes bonded whatever it held. For example full slip, bonded, partial slip becomes full
  // slip, full slip, bonded, bonded.
  if (fullSlip(0) || fullSlip(1)) {
    layered.interfaces = {Interface::fullSlip(), Interface::fullSlip(), Interface::bonded(),
                          Interface::bonded()};
  }
  layered.loadedAreas = problem.loadedAreas;
  layered.positions = problem.positions;
  return layered;
}

LayeredProblem inUnits(const LayeredProblem& problem, Units units) {
  return input::convertedProblem(problem, units);
}

namespace api {

void convertResults(Results& results, Units units) {
  // The label is set before the early return, so results that stay in US units are labelled too.
  // The values must come in as US units, whatever units label they carried.
  results.units = units;
  if (units == Units::us) return;
  for (PositionResult& p : results.positions) {
    p.x = fromUsUnits(p.x, Quantity::length, units);
    p.y = fromUsUnits(p.y, Quantity::length, units);
    p.z = fromUsUnits(p.z, Quantity::length, units);
    convertAll(p.normalStress, Quantity::stress, units);
    convertAll(p.shearStress, Quantity::stress, units);
    convertAll(p.displacementMils, Quantity::displacement, units);
    convertAll(p.principalStress, Quantity::stress, units);
  }
}

Results toResults(const GeneralProblem& problem, const SolvedProblem& solved, Units units) {
  Results results = toResults(korvan::resultsOf(0, problem, solved), solved);
  if (solved.generalStructure) results.notes.emplace_back(generalStructureNote);
  // Conversion comes last because the view and the Results made from it are in US units up to this
  // point.
  convertResults(results, units);
  return results;
}

}  // namespace api
}  // namespace korvan

namespace korvan {

namespace {

Error notWritable(std::string message, std::string field) {
  return Error{ErrorKind::valueNotWritable, std::move(message), std::move(field), 0};
}

// A partial slip value of exactly 1 counts as bonded, so such an interface passes wherever a data
// file demands a bonded one.
bool bondedInterface(const Interface& interface) {
  return interface.condition == InterfaceCondition::bonded ||
         (interface.condition == InterfaceCondition::partialSlip && interface.slipValue == 1.0);
}

}  // namespace

Result<PavementProblem> pavementProblemOf(const LayeredProblem& problem) {
  // Converting first lets the later checks and copies work on US values only, the units
  // layeredProblemOf assumes on the way back.
  const LayeredProblem us = inUnits(problem, Units::us);
  if (us.layers.size() != Limits::layers) {
    return notWritable("A DATA FILE HOLDS FIVE LAYERS, NOT " + std::to_string(us.layers.size()),
                       "layers");
  }
  std::vector<Interface> interfaces = us.interfaces;
  // An empty list means every interface is bonded. A list of another wrong length is refused
  // below, which makes the fixed indices 0 to 3 valid from there on.
  if (interfaces.empty()) interfaces.assign(Limits::layers - 1, Interface::bonded());
  if (interfaces.size() != Limits::layers - 1) {
    return notWritable(
        "A DATA FILE HOLDS FOUR INTERFACES, NOT " + std::to_string(interfaces.size()),
        "interfaces");
  }
  for (std::size_t k = 0; k < interfaces.size(); ++k) {
    if (interfaces[k].condition == InterfaceCondition::spring) {
      return notWritable("A DATA FILE HOLDS NO SPRING AT INTERFACE " + number(k) +
                             ": ONLY BONDED, PARTIAL SLIP AND FULL SLIP AT INTERFACES 1 AND 2",
                         interfaceField(k));
    }
  }
  if (!bondedInterface(interfaces[3])) {
    return notWritable("A DATA FILE HOLDS INTERFACE 4 BONDED ONLY", interfaceField(3));
  }
  const bool full1 = interfaces[0].condition == InterfaceCondition::fullSlip;
  const bool full2 = interfaces[1].condition == InterfaceCondition::fullSlip;
  // The field named is the interface that breaks the pattern. Slip at 1 alone names index 1, slip
  // at 2 alone names index 0, and slip at both over an interface 3 that is not bonded names index
  // 2.
  if (full1 != full2 || (full1 && !bondedInterface(interfaces[2]))) {
    return notWritable(
        "A DATA FILE HOLDS FULL SLIP AT INTERFACES 1 AND 2 TOGETHER, WITH INTERFACE 3 BONDED, "
        "AND NOWHERE ELSE",
        interfaceField(full1 ? (full2 ? 2 : 1) : 0));
  }
  // Interfaces 1 and 2 are both without full slip when this test succeeds, since the check above
  // has already refused slip at all three.
  if (interfaces[2].condition == InterfaceCondition::fullSlip) {
    return notWritable("A DATA FILE HOLDS NO FULL SLIP AT INTERFACE 3", interfaceField(2));
  }
  for (std::size_t k = 0; k < 2; ++k) {
    if (interfaces[k].condition == InterfaceCondition::partialSlip &&
        interfaces[k].slipValue == 0.0) {
      return notWritable("A PARTIAL SLIP VALUE OF 0 AT INTERFACE " + number(k) +
                             " READS BACK FROM A DATA FILE AS FULL SLIP AT INTERFACES 1 AND 2",
                         interfaceField(k, "slipValue"));
    }
  }
  PavementProblem five;
  five.title = us.title;
  for (std::size_t k = 0; k < Limits::layers; ++k) five.layers[k] = us.layers[k];
  // The bottom layer's thickness is dropped, whatever was given.
  five.layers[Limits::layers - 1].thickness = 0.0;
  // Interface 4 is not copied: it was found bonded above, and layeredProblemOf adds it again as
  // bonded.
  for (std::size_t k = 0; k < Limits::interfaces; ++k) five.interfaces[k] = interfaces[k];
  five.loadedAreas = us.loadedAreas;
  five.positions = us.positions;
  return five;
}

}  // namespace korvan
