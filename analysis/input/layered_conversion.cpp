// LayeredProblem into the analysis's GeneralProblem, and in other units.

#include "analysis/input/layered_conversion.hpp"

#include <cmath>
#include <string>
#include <vector>

namespace korvan::input {

namespace {

// A value of the quantity in the units to, from the units from.
double converted(double value, Quantity quantity, Units from, Units to) {
  // By way of US units, so that a conversion to them and one from them serve for each pair of
  // units.
  return fromUsUnits(toUsUnits(value, quantity, from), quantity, to);
}

std::string number(std::size_t k) {
  return std::to_string(k + 1);
}

// The condition of interface k in the analysis's model, or the refusal.
std::optional<InputRefusal> toInterfaceModel(const Interface& interface, std::size_t k, Units units,
                                             InterfaceModel& model) {
  const std::string name = "INTERFACE " + number(k);
  // Judges the value as the caller gave it, in the caller's units. The test for a finite number
  // comes first, since NaN is not less than 0 and would pass the second.
  const auto valueRefusal = [&](const char* member, const char* what,
                                double value) -> std::optional<InputRefusal> {
    const std::string text = std::string("THE ") + what + " OF " + name;
    if (!std::isfinite(value)) {
      return InputRefusal{interfaceField(k, member), text + " IS NOT A FINITE NUMBER"};
    }
    if (value < 0.0) return InputRefusal{interfaceField(k, member), text + " IS NEGATIVE"};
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
  // Reached by a condition that is none of the four enumerators, such as one cast from an integer;
  // model then keeps what the caller put there.
  return InputRefusal{interfaceField(k), "THE CONDITION OF " + name +
                                             " IS NONE OF BONDED, PARTIAL SLIP, FULL "
                                             "SLIP AND SPRING"};
}

}  // namespace

std::string interfaceField(std::size_t k, const char* member) {
  std::string field = "interfaces[" + std::to_string(k) + "]";
  if (member != nullptr) field += std::string(".") + member;
  return field;
}

LayeredProblem convertedProblem(const LayeredProblem& problem, Units units) {
  // The same units need no conversion, and a way there and back could round the values.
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
    // An absent pressure stays absent: its presence is what tells checkLoadedArea to derive the
    // load from it.
    if (area.pressure) convert(*area.pressure, Quantity::stress);
  }
  for (Position& position : out.positions) {
    convert(position.x, Quantity::length);
    convert(position.y, Quantity::length);
    convert(position.z, Quantity::length);
  }
  return out;
}

std::optional<InputRefusal> toGeneralProblem(const LayeredProblem& input, GeneralProblem& problem) {
  problem = GeneralProblem{};
  if (input.units != Units::us && input.units != Units::si) {
    return InputRefusal{"units", "THE UNITS " + std::to_string(static_cast<int>(input.units)) +
                                     " ARE NEITHER US NOR SI"};
  }
  const std::size_t layers = input.layers.size();
  // There must be at least 1 layer before the code below takes 1 from the count: it is unsigned,
  // and 0 - 1 would wrap to a huge number.
  if (layers < 1 || layers > static_cast<std::size_t>(Limits::maxLayers)) {
    return InputRefusal{"layers", "THE NUMBER OF LAYERS " + std::to_string(layers) +
                                      " IS OUTSIDE 1 TO " + std::to_string(Limits::maxLayers)};
  }
  const std::size_t interfaces = input.interfaces.size();
  // One interface for each layer gets a message of its own. With 3 layers and 3 interfaces the
  // field is interfaces[2] and the message speaks of INTERFACE 3 under layer 3.
  if (interfaces == layers) {
    return InputRefusal{interfaceField(layers - 1),
                        "INTERFACE " + number(layers - 1) + " WOULD LIE UNDER THE LAST LAYER, " +
                            number(layers - 1) + ", WHICH GOES DOWN WITHOUT END"};
  }
  // No interfaces at all is accepted whatever the number of layers; the models then stay as
  // InterfaceModel{} makes them.
  if (interfaces != 0 && interfaces != layers - 1) {
    return InputRefusal{"interfaces", "THE NUMBER OF INTERFACES " + std::to_string(interfaces) +
                                          " IS NOT " + std::to_string(layers - 1) +
                                          ", ONE LESS THAN THE NUMBER OF LAYERS"};
  }

  problem.statedIn = input.units;
  const LayeredProblem us = convertedProblem(input, Units::us);
  std::optional<InputRefusal> first =
      toLoading(us.title, us.loadedAreas, us.positions, static_cast<int>(layers), problem.loading);
  const auto note = [&first](std::optional<InputRefusal> refusal) {
    if (!first && refusal) first = std::move(refusal);
  };
  // The argument is worked out before note looks at first, so the checks and the filling below go
  // on after a refusal.
  note(checkLayerValues(us.layers));
  std::vector<double> thickness;
  for (std::size_t k = 0; k < layers; ++k) {
    const Layer& layer = us.layers[k];
    const bool last = k + 1 == layers;
    // The last layer's thickness becomes 0 whatever the input holds, and is left out of the list
    // that takeLayerFromDepth adds up.
    problem.layers.push_back({layer.modulus, layer.poissonRatio, last ? 0.0 : layer.thickness});
    if (!last) thickness.push_back(layer.thickness);
  }
  problem.interfaces.assign(layers - 1, InterfaceModel{});
  for (std::size_t k = 0; k < interfaces; ++k) {
    // Takes the interface from input and not from us: toInterfaceModel converts the stiffness
    // itself, and one already converted would be converted twice.
    note(toInterfaceModel(input.interfaces[k], k, input.units, problem.interfaces[k]));
  }
  for (int i = 0; i < problem.loading.positionCount; ++i) {
    // A named layer has been judged by checkPosition; the depth decides where none is named. Depth
    // and thicknesses are in inches here, and input.units serves the message alone.
    if (!us.positions[i].layer) {
      note(takeLayerFromDepth(i, thickness, input.units, problem.loading));
    }
  }
  return first;
}

}  // namespace korvan::input
