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

// A two-way choice: a mode that is not fatigue is written as "rutting". The strings are literals,
// so the returned pointer stays valid for the whole run and pybind11 makes a new Python str from
// it.
const char* modeName(design::DamageMode mode) {
  return mode == design::DamageMode::fatigue ? "fatigue" : "rutting";
}

// The reverse of modeName. The match is exact and nothing is refused here: "fatigue" gives
// fatigue, and every other string, "Fatigue" and the empty one included, gives rutting.
design::DamageMode modeOfName(const std::string& name) {
  return name == "fatigue" ? design::DamageMode::fatigue : design::DamageMode::rutting;
}

// functionOf reads this tuple back by index, so the order here and the indices there must change
// together. The four doubles share a type, so the compiler would not notice two of them swapped.
FunctionTuple tupleOf(const design::TransferFunction& f) {
  return {f.name, modeName(f.mode), f.k1, f.k2, f.k3, f.c};
}

// The one way a Result leaves these functions: a failure is returned as an Error object, not
// thrown, and convert runs only on success. It makes Python objects, so the caller must hold the
// GIL.
template <class T, class Convert>
py::object valueOrError(const Result<T>& result, Convert convert) {
  if (!result) return py::cast(result.error());
  auto value = convert(*result);
  // A convert that already builds a Python object (checkTuple's tuple, a list) has its result
  // returned as it is; a plain C++ value, such as a FunctionTuple or a double, goes through
  // py::cast to become a tuple or a float.
  if constexpr (std::is_base_of_v<py::object, decltype(value)>) {
    return value;
  } else {
    return py::cast(value);
  }
}

using GroupTuple = std::tuple<std::string, std::vector<LoadTuple>, double>;
using PeriodTuple = std::tuple<std::string, std::vector<double>, double>;
// (structure, groups, periods, bound_layers, subgrade_layer, fatigue
//  functions, rutting function or None, design_years, growth_rate,
//  resolution or None, unbound_layers)
using CaseTuple =
    std::tuple<LayeredTuple, std::vector<GroupTuple>, std::vector<PeriodTuple>, std::vector<int>,
               std::optional<int>, std::vector<FunctionTuple>, std::optional<FunctionTuple>, double,
               double, std::optional<double>, std::vector<int>>;

design::TransferFunction functionOf(const FunctionTuple& f) {
  return {std::get<0>(f), modeOfName(std::get<1>(f)),
          std::get<2>(f), std::get<3>(f),
          std::get<4>(f), std::get<5>(f)};
}

// Reads the tuple by position, so a change to the order of CaseTuple must be followed here;
// elements 7 and 8 are both doubles and would swap without a compile error. The result is plain
// C++ data, which lets the callers work on it with the GIL released.
design::DesignCase caseOf(const CaseTuple& t) {
  design::DesignCase c;
  c.structure = layeredOf(std::get<0>(t));
  for (const auto& [name, loads, repetitions] : std::get<1>(t)) {
    // The loads as the structure's tuple carries them, converted as it is.
    LayeredTuple carrier = std::get<0>(t);
    // Element 4 of a LayeredTuple is its list of loads. Each group puts its own loads into a fresh
    // copy of the structure and keeps just the loadedAreas of the conversion, so c.structure and
    // the other groups are not touched.
    std::get<4>(carrier) = loads;
    c.groups.push_back({name, layeredOf(carrier).loadedAreas, repetitions});
  }
  for (const auto& [name, moduli, share] : std::get<2>(t))
    c.periods.push_back({name, moduli, share});
  c.boundLayers = std::get<3>(t);
  c.subgradeLayer = std::get<4>(t);
  for (const FunctionTuple& f : std::get<5>(t)) c.fatigue.push_back(functionOf(f));
  // None from Python leaves c.rutting as DesignCase makes it; the optional must be tested before
  // it is dereferenced.
  if (std::get<6>(t)) c.rutting = functionOf(*std::get<6>(t));
  c.designYears = std::get<7>(t);
  c.growthRate = std::get<8>(t);
  c.resolution = std::get<9>(t);
  c.unboundLayers = std::get<10>(t);
  return c;
}

py::tuple totalTuple(const design::DamageTotal& t) {
  return py::make_tuple(modeName(t.mode), t.layer, t.damage, t.estimatedError);
}

// Shared by the modes, groups and periods of checkTuple, so a total has the same four fields in
// all three.
py::list totalsList(const std::vector<design::DamageTotal>& totals) {
  py::list list;
  for (const design::DamageTotal& t : totals) list.append(totalTuple(t));
  return list;
}

// (cells [(group, period, repetitions, [(mode, layer, strain, allowable,
//  damage, error, x, y, z)])], modes, groups, periods, damage, error,
//  governing, design_repetitions, life_repetitions, life_years, warnings)
py::tuple checkTuple(const design::DesignCheck& check) {
  py::list cells;
  for (const design::GroupPeriodDamage& cell : check.cells) {
    py::list modes;
    for (const design::ModeDamage& d : cell.modes) {
      modes.append(py::make_tuple(modeName(d.mode), d.layer, d.strain, d.allowable, d.damage,
                                  d.estimatedError, d.x, d.y, d.z));
    }
    cells.append(py::make_tuple(cell.group, cell.period, cell.repetitions, modes));
  }
  // One inner list per entry, in the order of check.groups and check.periods. The inner lists
  // carry no name, so the Python side can tell them apart only by their position.
  py::list groups, periods;
  for (const auto& g : check.groups) groups.append(totalsList(g));
  for (const auto& p : check.periods) periods.append(totalsList(p));
  py::list warnings;
  for (const std::string& w : check.warnings) warnings.append(messageText(w));
  return py::make_tuple(cells, totalsList(check.modes), groups, periods, check.damage,
                        check.estimatedError, check.governingMode, check.designRepetitions,
                        check.lifeRepetitions, check.lifeYears, warnings);
}

}  // namespace

// Called while the module is initialised. The case check, the thickness search and the critical
// responses release the GIL while they compute; the other functions here keep it.
void addDesign(py::module_& m) {
  m.def(
      "check_design",
      [](const CaseTuple& t) {
        const design::DesignCase c = caseOf(t);
        // The lambda is called at once to bound the life of released: its destructor takes the GIL
        // back on return, or when an exception leaves, before valueOrError touches Python. Without
        // that scope the tuples would be built without the GIL.
        const Result<design::DesignCheck> check = [&] {
          py::gil_scoped_release released;
          return design::checkDesign(c);
        }();
        return valueOrError(check, [](const design::DesignCheck& d) { return checkTuple(d); });
      },
      py::arg("case"), "The damage of a design case, or an Error.");
  // No py::arg names are given, so Python has to pass all seven arguments by position.
  m.def(
      "thickness_that_lasts",
      [](const CaseTuple& t, int layer, double lower, double upper, double resolution,
         double target, int curvePoints) {
        const design::DesignCase c = caseOf(t);
        const Result<design::ThicknessFound> found = [&] {
          py::gil_scoped_release released;
          // The braces fill the search's settings by position, in the order of the lambda's
          // parameters. This resolution belongs to the search and is separate from the optional
          // one inside the case tuple.
          return design::thicknessThatLasts(c,
                                            {layer, lower, upper, resolution, target, curvePoints});
        }();
        return valueOrError(found, [](const design::ThicknessFound& f) {
          py::list curve;
          for (const design::ThicknessPoint& p : f.curve) {
            curve.append(py::make_tuple(p.thickness, p.damage));
          }
          return py::make_tuple(f.thickness, f.damage, f.monotone, curve, messageText(f.note));
        });
      },
      "(thickness or None, damage, monotone, [(thickness, damage)], note), or an Error.");
  m.def("transfer_function_names", &design::transferFunctionNames);
  m.def(
      "transfer_function",
      [](const std::string& name) {
        // The Result is a temporary that lives to the end of this statement, so the reference
        // given to the lambda is valid while tupleOf copies the fields out.
        return valueOrError(design::transferFunction(name),
                            [](const design::TransferFunction& f) { return tupleOf(f); });
      },
      py::arg("name"), "(name, mode, k1, k2, k3, c) of a named model, or an Error.");
  m.def(
      "power_law",
      [](const std::string& name, const std::string& mode, double k1, double k2, double k3,
         double c) {
        // The mode string is mapped before powerLaw sees it, so powerLaw cannot refuse an unknown
        // spelling; the returned tuple shows the mode that was used.
        return valueOrError(design::powerLaw(name, modeOfName(mode), k1, k2, k3, c),
                            [](const design::TransferFunction& f) { return tupleOf(f); });
      },
      "(name, mode, k1, k2, k3, c) of a user's power law, or an Error.");
  m.def(
      "allowable",
      [](const FunctionTuple& f, double strain, std::optional<double> modulus) {
        // Takes the tuple that transfer_function or power_law returned, field by field in the same
        // order as functionOf.
        const design::TransferFunction function{std::get<0>(f), modeOfName(std::get<1>(f)),
                                                std::get<2>(f), std::get<3>(f),
                                                std::get<4>(f), std::get<5>(f)};
        // A modulus of None arrives as an empty optional. The lambda hands the number on unchanged
        // because valueOrError needs a convert; py::cast then makes it a float.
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
         std::optional<int> subgradeLayer, const std::vector<int>& unboundLayers) {
        const LayeredProblem converted = layeredOf(problem);
        const Result<std::vector<design::CriticalResponse>> found = [&] {
          py::gil_scoped_release released;
          // The vectors are C++ copies that pybind11 made from the Python lists and keeps for the
          // length of the call, so they can be read here without the GIL.
          return design::criticalResponses(converted, {.boundLayers = boundLayers,
                                                       .subgradeLayer = subgradeLayer,
                                                       .unboundLayers = unboundLayers});
        }();
        return valueOrError(found, [](const std::vector<design::CriticalResponse>& responses) {
          py::list list;
          for (const design::CriticalResponse& r : responses) {
            // A two-way choice like modeName: a kind other than horizontalTensile is reported as
            // "vertical_compressive". With no responses the list is empty, not None.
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
