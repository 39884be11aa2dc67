// _korvan.backcalculate: the fit of korvan/backcalc.hpp for korvan.backcalculate
// (python/korvan/_backcalc.py), which checks the arguments and makes these
// tuples:
//
//   drops  [(load, pressure or None, radius, offsets, deflections,
//           uncertainties, station)], in the structure's units
//   roles  [(role, lower or None, upper or None, tied_to)] one per layer:
//           role 0 free, 1 fixed, 2 tied; tied_to 0-based, or -1
//
// It gives back a dict of the Backcalculation's members (NumPy arrays for
// the numbers) or the Error. The GIL is released while the fit runs.

#include "backcalc_module.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "conversions.hpp"
#include "korvan/backcalc.hpp"

namespace py = pybind11;

namespace korvan::python {

namespace {

using DropTuple = std::tuple<double, std::optional<double>, double, std::vector<double>,
                             std::vector<double>, std::vector<double>, std::string>;
using RoleTuple = std::tuple<int, std::optional<double>, std::optional<double>, int>;

// The members are filled by place, so their order in std::tie must be that of DropTuple. The three
// lists have the same type there, and swapping two of them would still compile.
Drop dropOf(const DropTuple& tuple) {
  Drop drop;
  std::tie(drop.load, drop.pressure, drop.radius, drop.offsets, drop.deflections,
           drop.uncertainties, drop.station) = tuple;
  return drop;
}

// Any code other than 1 or 2 gives a free layer; nothing is refused here.
ModulusRole roleOf(int code) {
  return code == 1 ? ModulusRole::fixed : code == 2 ? ModulusRole::tied : ModulusRole::free;
}

// Copies the numbers into a new one-dimensional array, so the dict stays valid after the fit is
// destroyed. It creates a Python object and so needs the GIL.
py::array_t<double> arrayOf(const std::vector<double>& values) {
  py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

py::dict dictOf(const Backcalculation& fit) {
  py::dict found;
  found["moduli"] = arrayOf(fit.moduli);
  // One row per layer with the two numbers of its interval, so five layers give shape (5, 2).
  py::array_t<double> intervals({static_cast<py::ssize_t>(fit.intervals.size()), py::ssize_t{2}});
  for (std::size_t layer = 0; layer < fit.intervals.size(); ++layer) {
    intervals.mutable_at(layer, 0) = fit.intervals[layer][0];
    intervals.mutable_at(layer, 1) = fit.intervals[layer][1];
  }
  found["intervals"] = intervals;
  found["free_layers"] = fit.freeLayers;
  const auto free = static_cast<py::ssize_t>(fit.freeLayers.size());
  py::array_t<double> correlation({free, free});
  // The flat list fills the square array row by row. The minimum keeps the copy inside the array:
  // with 3 free layers at most 9 numbers are copied, however many the list holds.
  std::copy(fit.correlation.begin(),
            fit.correlation.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                          fit.correlation.size(), free * free)),
            correlation.mutable_data());
  found["correlation"] = correlation;
  // Lists of separate arrays, not one matrix, because each drop brings its own offsets and the
  // basins may differ in length.
  py::list fitted, residuals;
  for (const std::vector<double>& basin : fit.fitted) fitted.append(arrayOf(basin));
  for (const std::vector<double>& basin : fit.residuals) residuals.append(arrayOf(basin));
  found["fitted"] = fitted;
  found["residuals"] = residuals;
  found["rms_percent"] = fit.rmsPercent;
  found["residual_variance"] = fit.residualVariance;
  found["undetermined"] = fit.undetermined;
  found["at_bound"] = fit.atBound;
  found["profiled"] = fit.profiled;
  found["converged"] = fit.converged;
  found["iterations"] = fit.iterations;
  found["forward_analyses"] = fit.forwardAnalyses;
  found["largest_error_to_uncertainty"] = fit.largestErrorToUncertainty;
  py::list warnings;
  for (const std::string& warning : fit.warnings) warnings.append(messageText(warning));
  found["warnings"] = warnings;
  return found;
}

}  // namespace

void addBackcalc(py::module_& m) {
  // The arguments are turned into C++ values first, the fit then runs on those alone, and Python
  // objects are made again only after it. That order is what allows the GIL to be released in
  // between.
  m.def(
      "backcalculate",
      [](const LayeredTuple& structure, const std::vector<DropTuple>& drops,
         const std::vector<RoleTuple>& roles, int maxIterations,
         bool profileIntervals) -> py::object {
        const LayeredProblem problem = layeredOf(structure);
        std::vector<Drop> given;
        for (const DropTuple& drop : drops) given.push_back(dropOf(drop));
        BackcalcOptions options;
        // The place in the list is the layer's number, so the roles must come in layer order;
        // tiedTo is handed on unchanged, -1 included.
        for (const auto& [role, lower, upper, tiedTo] : roles) {
          options.layers.push_back({roleOf(role), lower, upper, tiedTo});
        }
        options.maxIterations = maxIterations;
        options.profileIntervals = profileIntervals;
        // The inner lambda limits the release to the fit: the GIL is taken back when it returns,
        // and also when an exception leaves it, before py::cast or dictOf touches Python.
        Result<Backcalculation> fit = [&] {
          py::gil_scoped_release released;
          return backcalculate(problem, given, options);
        }();
        // A refused fit is returned as an object, not raised, so the caller has to tell an Error
        // from a dict by its type.
        if (!fit) return py::cast(fit.error());
        return dictOf(*fit);
      },
      py::arg("structure"), py::arg("drops"), py::arg("roles"), py::arg("max_iterations") = 100,
      py::arg("profile_intervals") = false, "The fit's members as a dict, or an Error.");
}

}  // namespace korvan::python
