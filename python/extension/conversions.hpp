#pragma once
// Between the Python layer's plain tuples and the public API's types. The
// Python layer (korvan/_native.py) builds and reads these tuples; nothing
// here knows its classes.
//
//   problem     (title: bytes, layers, interfaces, loads, positions)
//   layers      five (modulus, poisson_ratio, thickness); layer 5's thickness unused
//   interfaces  three (condition, slip_value); condition 0 bonded, 1 partial slip, 2 full slip
//   loads       (load, radius, x, y, pressure or None)
//   positions   (x, y, z, layer or None)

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

// The values of one position, in this order, as korvan's CSV gives them
// from x_in to eps_3.
constexpr int valueColumns = static_cast<int>(positionValueNames.size());

PavementProblem problemOf(const ProblemTuple& problem);
pybind11::tuple tupleOf(const PavementProblem& problem);

// (values: float64 array of positions x 24, layers: int32 array,
//  warnings: [(subject, number, text)], integration: (rule, initial_step,
//  transform_points, last_transform_parameter, last_step), mode: "fixed",
//  "fixed checked" or "accurate" (korvan's JSON words), tolerance: float or
//  None, estimated_relative_error: float64 array (NaN for a position
//  without one) or None when no position has one, adaptive: None or
//  (tolerance_reached, largest_estimated_error, transform_points, panels,
//  check_findings))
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
