/*
 * Translates between plain Python tuples and the library's problem and result types, in both
 * directions. Tuple members are matched by place alone, so a change of order here must be made in
 * the Python code that builds or reads the tuples as well. problemOf only moves values across and
 * checks none of them; the tupleOf functions build lists and NumPy arrays and therefore need the
 * GIL. Text passes through one decoder, with a different treatment of bytes that are not UTF-8 for
 * messages and for titles.
 */
#include "conversions.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <limits>

namespace py = pybind11;

namespace korvan::python {

namespace {

// The slip value counts only for partial slip; with code 0 or 2 it is dropped.
Interface interfaceOf(const InterfaceTuple& interface) {
  const auto [condition, slipValue] = interface;
  switch (condition) {
    case 0:
      return Interface::bonded();
    case 2:
      return Interface::fullSlip();
    default:
      return Interface::partialSlip(slipValue);
  }
}

// The switch has no default, so a compiler can warn when a condition is added to the enum without
// a code here.
int codeOf(InterfaceCondition condition) {
  switch (condition) {
    case InterfaceCondition::bonded:
      return 0;
    case InterfaceCondition::fullSlip:
      return 2;
    case InterfaceCondition::spring:
      return 3;
    case InterfaceCondition::partialSlip:
      break;
  }
  return 1;
}

}  // namespace

const char* subjectName(WarningSubject subject) {
  switch (subject) {
    case WarningSubject::loadedArea:
      return "loaded area";
    case WarningSubject::position:
      return "position";
    case WarningSubject::problem:
      break;
  }
  return "problem";
}

namespace {

// Fills the array and finds out in the same pass whether it is needed. One estimate among three
// positions gives an array with two NaN; no estimate, or no positions, gives None.
py::object estimatedErrors(const Results& results) {
  const auto rows = static_cast<py::ssize_t>(results.positions.size());
  bool any = false;
  py::array_t<double> errors(rows);
  auto error = errors.mutable_unchecked<1>();
  for (py::ssize_t i = 0; i < rows; ++i) {
    const std::optional<double>& estimate =
        results.positions[static_cast<std::size_t>(i)].estimatedRelativeError;
    any = any || estimate.has_value();
    error(i) = estimate.value_or(std::numeric_limits<double>::quiet_NaN());
  }
  if (!any) return py::none();
  return errors;
}

py::object adaptiveOf(const Results& results) {
  if (!results.adaptive) return py::none();
  const AdaptiveIntegration& adaptive = *results.adaptive;
  // Python reads these by place, so a new member belongs at the end.
  return py::make_tuple(adaptive.toleranceReached, adaptive.largestEstimatedError,
                        adaptive.transformPoints, adaptive.panels, adaptive.checkFindings);
}

py::str decoded(const std::string& text, const char* errors) {
  // The length is passed along, so a zero byte inside the text does not cut it short. A null
  // return means that Python has already set an error, which error_already_set carries on as a C++
  // exception.
  PyObject* str = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), errors);
  if (str == nullptr) throw py::error_already_set();
  // The decoder returns a new reference; stealing takes it over, where borrowing would leak it.
  return py::reinterpret_steal<py::str>(str);
}

}  // namespace

// A lone byte 0xE9 becomes U+FFFD, so a message can be shown whatever bytes it holds, but the byte
// itself is lost.
py::str messageText(const std::string& text) {
  return decoded(text, "replace");
}

// A lone byte 0xE9 becomes the surrogate U+DCE9, and encoding with the same error handler gives
// the byte back.
py::str titleText(const std::string& text) {
  return decoded(text, "surrogateescape");
}

PavementProblem problemOf(const ProblemTuple& input) {
  const auto& [title, layers, interfaces, loads, positions] = input;
  PavementProblem problem;
  problem.title = title;
  for (int k = 0; k < Limits::layers; ++k) {
    const auto [modulus, poissonRatio, thickness] = layers[k];
    // Filled by place from three doubles, so swapping two of them would compile and give a wrong
    // layer.
    problem.layers[k] = {modulus, poissonRatio, thickness};
  }
  for (int k = 0; k < Limits::interfaces; ++k) problem.interfaces[k] = interfaceOf(interfaces[k]);
  problem.loadedAreas.reserve(loads.size());
  for (const auto& [load, radius, x, y, pressure] : loads) {
    problem.loadedAreas.push_back({load, radius, x, y, pressure});
  }
  problem.positions.reserve(positions.size());
  for (const auto& [x, y, z, layer] : positions) problem.positions.push_back({x, y, z, layer});
  return problem;
}

// The lists follow the order that problemOf reads, but the title leaves as a str, while the input
// tuple carries it as bytes.
py::tuple tupleOf(const PavementProblem& problem) {
  py::list layers, interfaces, loads, positions;
  for (const Layer& layer : problem.layers) {
    layers.append(py::make_tuple(layer.modulus, layer.poissonRatio, layer.thickness));
  }
  for (const Interface& interface : problem.interfaces) {
    interfaces.append(py::make_tuple(codeOf(interface.condition), interface.slipValue));
  }
  for (const LoadedArea& area : problem.loadedAreas) {
    loads.append(py::make_tuple(area.load, area.radius, area.x, area.y, area.pressure));
  }
  for (const Position& position : problem.positions) {
    positions.append(py::make_tuple(position.x, position.y, position.z, position.layer));
  }
  return py::make_tuple(titleText(problem.title), layers, interfaces, loads, positions);
}

py::tuple tupleOf(const Results& results) {
  const auto rows = static_cast<py::ssize_t>(results.positions.size());
  py::array_t<double> values({rows, static_cast<py::ssize_t>(valueColumns)});
  py::array_t<std::int32_t> layers(rows);
  // These accessors do not check their indices: the rows are bounded by the loop, and the columns
  // rely on valuesOf giving no more than valueColumns numbers.
  auto cell = values.mutable_unchecked<2>();
  auto layer = layers.mutable_unchecked<1>();
  for (py::ssize_t i = 0; i < rows; ++i) {
    const PositionResult& p = results.positions[static_cast<std::size_t>(i)];
    layer(i) = p.layer;
    py::ssize_t column = 0;
    for (const double value : valuesOf(p)) cell(i, column++) = value;
  }
  py::list warnings;
  for (const Warning& warning : results.warnings) {
    warnings.append(
        py::make_tuple(subjectName(warning.subject), warning.number, messageText(warning.text)));
  }
  const Integration& summary = results.integration;
  // Any rule other than Simpson's is reported as weddle, so a third rule would need its own word
  // here.
  const py::tuple integration = py::make_tuple(
      summary.rule == IntegrationRule::simpson ? "simpson" : "weddle", summary.initialStep,
      summary.transformPoints, summary.lastTransformParameter, summary.lastStep);
  return py::make_tuple(values, layers, warnings, integration,
                        std::string(analysisModeName(results.mode)), results.tolerance,
                        estimatedErrors(results), adaptiveOf(results));
}

AnalysisMode modeOf(int code) {
  // The codes are the enum's own values (MODES gives them to Python); the
  // library refuses one that is none of its modes.
  return static_cast<AnalysisMode>(code);
}

}  // namespace korvan::python
