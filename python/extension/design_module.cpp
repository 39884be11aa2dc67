// korvan._korvan's design functions: transfer functions as
// (name, mode, k1, k2, k3, c) tuples, critical responses as
// (kind, layer, value, x, y, z, estimated_relative_error) tuples.
#include "design_module.hpp"

#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "conversions.hpp"
#include "korvan/design.hpp"

namespace py = pybind11;

namespace korvan::python {
namespace {

using FunctionTuple = std::tuple<std::string, std::string, double, double, double, double>;

const char* modeName(design::DamageMode mode) {
  return mode == design::DamageMode::fatigue ? "fatigue" : "rutting";
}

design::DamageMode modeOfName(const std::string& name) {
  return name == "fatigue" ? design::DamageMode::fatigue : design::DamageMode::rutting;
}

FunctionTuple tupleOf(const design::TransferFunction& f) {
  return {f.name, modeName(f.mode), f.k1, f.k2, f.k3, f.c};
}

template <class T, class Convert>
py::object valueOrError(const Result<T>& result, Convert convert) {
  if (!result) return py::cast(result.error());
  auto value = convert(*result);
  if constexpr (std::is_base_of_v<py::object, decltype(value)>) {
    return value;
  } else {
    return py::cast(value);
  }
}

}  // namespace

void addDesign(py::module_& m) {
  m.def("transfer_function_names", &design::transferFunctionNames);
  m.def(
      "transfer_function",
      [](const std::string& name) {
        return valueOrError(design::transferFunction(name),
                            [](const design::TransferFunction& f) { return tupleOf(f); });
      },
      py::arg("name"), "(name, mode, k1, k2, k3, c) of a named model, or an Error.");
  m.def(
      "power_law",
      [](const std::string& name, const std::string& mode, double k1, double k2, double k3,
         double c) {
        return valueOrError(design::powerLaw(name, modeOfName(mode), k1, k2, k3, c),
                            [](const design::TransferFunction& f) { return tupleOf(f); });
      },
      "(name, mode, k1, k2, k3, c) of a user's power law, or an Error.");
  m.def(
      "allowable",
      [](const FunctionTuple& f, double strain, std::optional<double> modulus) {
        const design::TransferFunction function{std::get<0>(f), modeOfName(std::get<1>(f)),
                                                std::get<2>(f), std::get<3>(f),
                                                std::get<4>(f), std::get<5>(f)};
        return valueOrError(design::allowableRepetitions(function, strain, modulus),
                            [](double n) { return n; });
      },
      "The allowable repetitions of a strain magnitude, or an Error.");
  m.def(
      "mix_factor",
      [](double airVoids, double binderVolume) {
        return valueOrError(design::asphaltMixFactor(airVoids, binderVolume),
                            [](double c) { return c; });
      },
      "C = 10^M of the asphalt fatigue model, or an Error.");
  m.def(
      "critical_responses",
      [](const LayeredTuple& problem, const std::vector<int>& boundLayers,
         std::optional<int> subgradeLayer) {
        const LayeredProblem converted = layeredOf(problem);
        const Result<std::vector<design::CriticalResponse>> found = [&] {
          py::gil_scoped_release released;
          return design::criticalResponses(converted, {boundLayers, subgradeLayer});
        }();
        return valueOrError(found, [](const std::vector<design::CriticalResponse>& responses) {
          py::list list;
          for (const design::CriticalResponse& r : responses) {
            list.append(py::make_tuple(r.kind == design::CriticalKind::horizontalTensile
                                           ? "horizontal_tensile"
                                           : "vertical_compressive",
                                       r.layer, r.value, r.x, r.y, r.z, r.estimatedRelativeError));
          }
          return list;
        });
      },
      "[(kind, layer, value, x, y, z, estimated_relative_error)] of the search, or an Error.");
}

}  // namespace korvan::python
