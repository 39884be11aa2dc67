#pragma once
// Between the Python layer's plain tuples and the public API's types. The
// Python layer (korvan/_problem.py) builds and reads these tuples; nothing
// here knows its classes.
//
//   problem     (title: bytes, layers, interfaces, loads, positions): a
//               PavementProblem, as a data file holds it
//   layers      five (modulus, poisson_ratio, thickness); layer 5's thickness unused
//   interfaces  three (condition, slip_value); condition 0 bonded, 1 partial slip, 2 full slip
//   loads       (load, radius, x, y, pressure or None)
//   positions   (x, y, z, layer or None)
//
//   layered     (title: bytes, units: 0 US or 1 SI, layers, interfaces, loads,
//               positions): a LayeredProblem, what is analysed
//   layers      1 to 1000 (modulus, poisson_ratio, thickness)
//   interfaces  one fewer (condition, slip_value, spring_stiffness); condition
//               as above, 3 a shear spring

#include <pybind11/pybind11.h>

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "korvan/korvan.hpp"

namespace korvan::python {

using LayerTuple = std::tuple<double, double, double>;
using InterfaceTuple = std::tuple<int, double>;
using LoadTuple = std::tuple<double, double, double, double, std::optional<double>>;
using PositionTuple = std::tuple<double, double, double, std::optional<int>>;
using ProblemTuple = std::tuple<std::string, std::array<LayerTuple, Limits::layers>,
                                std::array<InterfaceTuple, Limits::interfaces>,
                                std::vector<LoadTuple>, std::vector<PositionTuple>>;
using LayeredInterfaceTuple = std::tuple<int, double, double>;
using LayeredTuple =
    std::tuple<std::string, int, std::vector<LayerTuple>, std::vector<LayeredInterfaceTuple>,
               std::vector<LoadTuple>, std::vector<PositionTuple>>;

// The values of one position, in this order, as korvan's CSV gives them
// from x_in to eps_3.
constexpr int valueColumns = static_cast<int>(positionValueNames.size());

PavementProblem problemOf(const ProblemTuple& problem);
LayeredProblem layeredOf(const LayeredTuple& problem);
pybind11::tuple tupleOf(const PavementProblem& problem);
// The layered tuple of a problem, its title a str and its units "US" or
// "SI" (what a problem document gives).
pybind11::tuple tupleOf(const LayeredProblem& problem);

// (values: float64 array of positions x 24, layers: int32 array,
//  warnings: [(subject, number, text)], integration: (rule, initial_step,
//  transform_points, last_transform_parameter, last_step), mode: "fixed",
//  "fixed checked" or "accurate" (korvan's JSON words), tolerance: float or
//  None, estimated_relative_error: float64 array (NaN for a position
//  without one) or None when no position has one, adaptive: None or
//  (tolerance_reached, largest_estimated_error, transform_points, panels,
//  check_findings), units: "US" or "SI", the values' own, notes: [str], the
//  lines that the outputs add, such as that a structure was analysed by the
//  adaptive integration)
pybind11::tuple tupleOf(const Results& results);

// "problem", "loaded area" or "position".
const char* subjectName(WarningSubject subject);

// The mode of a code of the Python layer: 0 fixed stepping, 1 checked, 2
// accurate; another code is passed on for the library to refuse.
AnalysisMode modeOf(int code);

// A text of the library as a str: bytes that are not UTF-8 become U+FFFD
// (messages) or, with surrogates, stay the bytes they were (titles).
pybind11::str messageText(const std::string& text);
pybind11::str titleText(const std::string& text);

}  // namespace korvan::python
