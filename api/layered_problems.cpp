// LayeredProblem: from and to the five-layer PavementProblem, in other
// units, into the analysis's GeneralProblem and its results back.

#include <cmath>
#include <string>
#include <vector>

#include "analysis/problem/interface_conditions.hpp"
#include "analysis/results/problem_results.hpp"
#include "api/layered_conversion.hpp"
#include "api/results_of.hpp"
#include "korvan/problem.hpp"

namespace korvan {

namespace {

// A value of the quantity in the units to, from the units from.
double converted(double value, Quantity quantity, Units from, Units to) {
  return fromUsUnits(toUsUnits(value, quantity, from), quantity, to);
}

void convertAll(std::array<double, 3>& values, Quantity quantity, Units to) {
  for (double& value : values) value = fromUsUnits(value, quantity, to);
}

std::string number(std::size_t k) {
  return std::to_string(k + 1);
}

std::string interfaceField(std::size_t k, const char* member = nullptr) {
  std::string field = "interfaces[" + std::to_string(k) + "]";
  if (member != nullptr) field += std::string(".") + member;
  return field;
}

// The condition of interface k in the analysis's model, or the refusal.
std::optional<api::InputRefusal> toInterfaceModel(const Interface& interface, std::size_t k,
                                                  Units units, InterfaceModel& model) {
  const std::string name = "INTERFACE " + number(k);
  const auto valueRefusal = [&](const char* member, const char* what,
                                double value) -> std::optional<api::InputRefusal> {
    const std::string text = std::string("THE ") + what + " OF " + name;
    if (!std::isfinite(value)) {
      return api::InputRefusal{interfaceField(k, member), text + " IS NOT A FINITE NUMBER"};
    }
    if (value < 0.0) return api::InputRefusal{interfaceField(k, member), text + " IS NEGATIVE"};
    return std::nullopt;
  };
  switch (interface.condition) {
    case InterfaceCondition::bonded:
      model = {ContactKind::bonded, 1.0};
      return std::nullopt;
    case InterfaceCondition::fullSlip:
      model = {ContactKind::fullSlip, 0.0};
      return std::nullopt;
    case InterfaceCondition::partialSlip:
      model = {ContactKind::partialSlip, interface.slipValue};
      return valueRefusal("slipValue", "SLIP VALUE", interface.slipValue);
    case InterfaceCondition::spring:
      model = {ContactKind::spring,
               toUsUnits(interface.springStiffness, Quantity::springStiffness, units)};
      return valueRefusal("springStiffness", "SPRING STIFFNESS", interface.springStiffness);
  }
  return api::InputRefusal{interfaceField(k), "THE CONDITION OF " + name +
                                                  " IS NONE OF BONDED, PARTIAL SLIP, FULL "
                                                  "SLIP AND SPRING"};
}

}  // namespace

LayeredProblem layeredProblemOf(const PavementProblem& problem) {
  LayeredProblem layered;
  layered.title = problem.title;
  layered.units = Units::us;
  layered.layers.assign(problem.layers.begin(), problem.layers.end());
  layered.interfaces.assign(problem.interfaces.begin(), problem.interfaces.end());
  layered.interfaces.push_back(Interface::bonded());
  const auto fullSlip = [&](int k) {
    return problem.interfaces[k].condition == InterfaceCondition::fullSlip;
  };
  if (fullSlip(0) || fullSlip(1)) {
    layered.interfaces = {Interface::fullSlip(), Interface::fullSlip(), Interface::bonded(),
                          Interface::bonded()};
  }
  layered.loadedAreas = problem.loadedAreas;
  layered.positions = problem.positions;
  return layered;
}

LayeredProblem inUnits(const LayeredProblem& problem, Units units) {
  if (problem.units == units) return problem;
  LayeredProblem out = problem;
  const Units from = problem.units;
  out.units = units;
  const auto convert = [&](double& value, Quantity quantity) {
    value = converted(value, quantity, from, units);
  };
  for (Layer& layer : out.layers) {
    convert(layer.modulus, Quantity::stress);
    convert(layer.thickness, Quantity::length);
  }
  for (Interface& interface : out.interfaces) {
    convert(interface.springStiffness, Quantity::springStiffness);
  }
  for (LoadedArea& area : out.loadedAreas) {
    convert(area.load, Quantity::force);
    convert(area.radius, Quantity::length);
    convert(area.x, Quantity::length);
    convert(area.y, Quantity::length);
    if (area.pressure) convert(*area.pressure, Quantity::stress);
  }
  for (Position& position : out.positions) {
    convert(position.x, Quantity::length);
    convert(position.y, Quantity::length);
    convert(position.z, Quantity::length);
  }
  return out;
}

namespace api {

std::optional<InputRefusal> toGeneralProblem(const LayeredProblem& input, GeneralProblem& problem) {
  problem = GeneralProblem{};
  if (input.units != Units::us && input.units != Units::si) {
    return InputRefusal{"units", "THE UNITS " + std::to_string(static_cast<int>(input.units)) +
                                     " ARE NEITHER US NOR SI"};
  }
  const std::size_t layers = input.layers.size();
  if (layers < 1 || layers > static_cast<std::size_t>(Limits::maxLayers)) {
    return InputRefusal{"layers", "THE NUMBER OF LAYERS " + std::to_string(layers) +
                                      " IS OUTSIDE 1 TO " + std::to_string(Limits::maxLayers)};
  }
  const std::size_t interfaces = input.interfaces.size();
  if (interfaces == layers) {
    return InputRefusal{interfaceField(layers - 1),
                        "INTERFACE " + number(layers - 1) + " WOULD LIE UNDER THE LAST LAYER, " +
                            number(layers - 1) + ", WHICH GOES DOWN WITHOUT END"};
  }
  if (interfaces != 0 && interfaces != layers - 1) {
    return InputRefusal{"interfaces", "THE NUMBER OF INTERFACES " + std::to_string(interfaces) +
                                          " IS NOT " + std::to_string(layers - 1) +
                                          ", ONE LESS THAN THE NUMBER OF LAYERS"};
  }

  const LayeredProblem us = inUnits(input, Units::us);
  std::optional<InputRefusal> first =
      toLoading(us.title, us.loadedAreas, us.positions, static_cast<int>(layers), problem.loading);
  const auto note = [&first](std::optional<InputRefusal> refusal) {
    if (!first && refusal) first = std::move(refusal);
  };
  note(checkLayerValues(us.layers));
  std::vector<double> thickness;
  for (std::size_t k = 0; k < layers; ++k) {
    const Layer& layer = us.layers[k];
    const bool last = k + 1 == layers;
    problem.layers.push_back({layer.modulus, layer.poissonRatio, last ? 0.0 : layer.thickness});
    if (!last) thickness.push_back(layer.thickness);
  }
  problem.interfaces.assign(layers - 1, InterfaceModel{});
  for (std::size_t k = 0; k < interfaces; ++k) {
    note(toInterfaceModel(input.interfaces[k], k, input.units, problem.interfaces[k]));
  }
  for (int i = 0; i < problem.loading.positionCount; ++i) {
    if (!us.positions[i].layer) {
      note(takeLayerFromDepth(i, thickness, input.units, problem.loading));
    }
  }
  return first;
}

void convertResults(Results& results, Units units) {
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

bool bondedInterface(const Interface& interface) {
  return interface.condition == InterfaceCondition::bonded ||
         (interface.condition == InterfaceCondition::partialSlip && interface.slipValue == 1.0);
}

}  // namespace

Result<PavementProblem> pavementProblemOf(const LayeredProblem& problem) {
  const LayeredProblem us = inUnits(problem, Units::us);
  if (us.layers.size() != Limits::layers) {
    return notWritable("A DATA FILE HOLDS FIVE LAYERS, NOT " + std::to_string(us.layers.size()),
                       "layers");
  }
  std::vector<Interface> interfaces = us.interfaces;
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
  if (full1 != full2 || (full1 && !bondedInterface(interfaces[2]))) {
    return notWritable(
        "A DATA FILE HOLDS FULL SLIP AT INTERFACES 1 AND 2 TOGETHER, WITH INTERFACE 3 BONDED, "
        "AND NOWHERE ELSE",
        interfaceField(full1 ? (full2 ? 2 : 1) : 0));
  }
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
  five.layers[Limits::layers - 1].thickness = 0.0;
  for (std::size_t k = 0; k < Limits::interfaces; ++k) five.interfaces[k] = interfaces[k];
  five.loadedAreas = us.loadedAreas;
  five.positions = us.positions;
  return five;
}

}  // namespace korvan
