// korvan._korvan: the public C++ API for the Python layer of the package
// korvan (python/korvan/). Problems come in and results go out as plain
// tuples and NumPy arrays (conversions.hpp); a refusal comes back as an
// Error object, which the Python layer raises as its own exception. The GIL
// is released while problems are analysed and files are read or written.
// The analysis goes through the API's Analyser, in any of korvan's
// integration modes.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backcalc_module.hpp"
#include "batch.hpp"
#include "conversions.hpp"
#include "design_module.hpp"
#include "korvan/korvan.hpp"

// The hooks of the tests, in a build of the module for them alone
// (tests/python/hooks/); the shipped module has none.
#ifdef KORVAN_PYTHON_TEST_HOOKS
#include "test_hooks.hpp"
#else
namespace korvan::python {
struct InsideTheAnalysis {};
inline void addTestHooks(pybind11::module_&) {}
}  // namespace korvan::python
#endif

namespace py = pybind11;

namespace korvan::python {

namespace {

const char* kindName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::invalidProblem:
      return "invalid problem";
    case ErrorKind::analysisFailed:
      return "analysis failed";
    case ErrorKind::cannotReadFile:
      return "cannot read file";
    case ErrorKind::badDataFile:
      return "bad data file";
    case ErrorKind::cannotWriteFile:
      return "cannot write file";
    case ErrorKind::valueNotWritable:
      return "value not writable";
    case ErrorKind::invalidChoice:
      return "invalid choice";
  }
  return "invalid problem";
}

// An Analyser that the Python layer holds (korvan.Analyser): one thread at
// a time uses it, the others wait for it with the GIL released.
class SharedAnalyser {
 public:
  explicit SharedAnalyser(Analyser analyser) : analyser_(std::move(analyser)) {}

  // The analyses of the problems, the GIL released around all of them: a
  // thread that took the GIL back after each problem could wait for it as
  // long as the interpreter's switch interval while other threads run
  // Python.
  std::vector<Result<Results>> analyse(const std::vector<LayeredProblem>& problems) {
    py::gil_scoped_release released;
    const std::lock_guard<std::mutex> only(mutex_);
    [[maybe_unused]] const InsideTheAnalysis inside;
    std::vector<Result<Results>> results;
    results.reserve(problems.size());
    for (const LayeredProblem& problem : problems) results.push_back(analyser_.analyse(problem));
    return results;
  }

  const AnalysisChoice& choice() const { return analyser_.choice(); }

 private:
  Analyser analyser_;
  std::mutex mutex_;
};

Result<std::unique_ptr<SharedAnalyser>> sharedAnalyser(int mode, double tolerance) {
  Result<Analyser> made = [&] {
    py::gil_scoped_release released;  // the workspace of the adaptive integration is made
    return Analyser::create({modeOf(mode), tolerance});
  }();
  if (!made) return made.error();
  return std::make_unique<SharedAnalyser>(std::move(*made));
}

py::object resultObject(const Result<Results>& result) {
  if (!result) return py::cast(result.error());
  return tupleOf(*result);
}

std::vector<PavementProblem> problemsOf(const std::vector<ProblemTuple>& problems) {
  std::vector<PavementProblem> converted;
  converted.reserve(problems.size());
  for (const ProblemTuple& problem : problems) converted.push_back(problemOf(problem));
  return converted;
}

std::vector<LayeredProblem> layeredProblemsOf(const std::vector<LayeredTuple>& problems) {
  std::vector<LayeredProblem> converted;
  converted.reserve(problems.size());
  for (const LayeredTuple& problem : problems) converted.push_back(layeredOf(problem));
  return converted;
}

// The bytes of a file's contents, or the Error of their making.
py::object bytesOrError(const Result<std::string>& contents) {
  if (!contents) return py::cast(contents.error());
  return py::bytes(*contents);
}

// Writes the problems with write (the GIL released): None, or the Error.
template <typename Problems, typename Write>
py::object written(const std::string& path, const Problems& problems, Write write) {
  Result<void> done = [&] {
    py::gil_scoped_release released;
    return write(path, problems);
  }();
  if (!done) return py::cast(done.error());
  return py::none();
}

py::list resultObjects(const std::vector<Result<Results>>& results) {
  py::list objects;
  for (const Result<Results>& result : results) objects.append(resultObject(result));
  return objects;
}

}  // namespace

PYBIND11_MODULE(_korvan, m) {
  m.doc() = "The compiled part of korvan: the public C++ API over plain tuples. Use korvan.";

  py::class_<Error>(m, "Error", "Why a call was refused: korvan::Error of the C++ API.")
      .def_property_readonly("kind", [](const Error& e) { return kindName(e.kind); })
      .def_property_readonly("message", [](const Error& e) { return messageText(e.message); })
      .def_property_readonly("field", [](const Error& e) { return messageText(e.field); })
      .def_readonly("problem", &Error::problem)
      .def("__repr__", [](const Error& e) {
        return py::str("Error({!r}, {!r})").format(kindName(e.kind), messageText(e.message));
      });

  py::class_<SharedAnalyser>(m, "Analyser",
                             "korvan::Analyser of the C++ API, for one thread at a time.")
      .def_property_readonly(
          "mode", [](const SharedAnalyser& a) { return static_cast<int>(a.choice().mode); })
      .def_property_readonly("tolerance",
                             [](const SharedAnalyser& a) { return a.choice().tolerance; })
      .def(
          "analyse_all",
          [](SharedAnalyser& analyser, const std::vector<LayeredTuple>& problems) {
            return resultObjects(analyser.analyse(layeredProblemsOf(problems)));
          },
          py::arg("problems"), "The results tuple or the Error of each problem, in their order.");
  m.def(
      "analyser",
      [](int mode, double tolerance) -> py::object {
        Result<std::unique_ptr<SharedAnalyser>> made = sharedAnalyser(mode, tolerance);
        if (!made) return py::cast(made.error());
        return py::cast(std::move(*made));
      },
      py::arg("mode"), py::arg("tolerance"),
      "An Analyser for the mode (0 fixed stepping, 1 checked, 2 accurate) and the tolerance of "
      "accurate mode, or an Error.");
  m.def(
      "analyse_all",
      [](const std::vector<LayeredTuple>& problems, int mode, double tolerance) -> py::object {
        Result<std::unique_ptr<SharedAnalyser>> made = sharedAnalyser(mode, tolerance);
        if (!made) return py::cast(made.error());
        return resultObjects((*made)->analyse(layeredProblemsOf(problems)));
      },
      py::arg("problems"), py::arg("mode") = 0, py::arg("tolerance") = 0.0,
      "The results tuple or the Error of each problem, with an Analyser made for the call; or "
      "the Error of the Analyser.");

  m.def(
      "read_data_file",
      [](const std::string& path) -> py::object {
        Result<std::vector<ProblemRecord>> records = [&path] {
          py::gil_scoped_release released;
          return readDataFile(path);
        }();
        if (!records) return py::cast(records.error());
        py::list list;
        for (const ProblemRecord& record : *records) {
          list.append(py::make_tuple(tupleOf(record.problem), messageText(record.refusal)));
        }
        return list;
      },
      py::arg("path"), "[(problem, refusal)] of every problem record, or an Error.");
  m.def(
      "format_data_file",
      [](const std::vector<ProblemTuple>& problems) {
        return bytesOrError(formatDataFile(problemsOf(problems)));
      },
      py::arg("problems"), "The data file's bytes, or an Error.");
  m.def(
      "write_data_file",
      [](const std::string& path, const std::vector<ProblemTuple>& problems) {
        return written(path, problemsOf(problems), writeDataFile);
      },
      py::arg("path"), py::arg("problems"), "None, or an Error.");

  m.def(
      "data_file_form",
      [](const LayeredTuple& problem) -> py::object {
        const Result<PavementProblem> five = pavementProblemOf(layeredOf(problem));
        if (!five) return py::cast(five.error());
        return tupleOf(*five);
      },
      py::arg("problem"),
      "The problem tuple of the layered problem as a data file holds it, or the Error that says "
      "why a data file cannot.");
  m.def(
      "read_problem_document",
      [](const std::string& path) -> py::object {
        Result<std::vector<LayeredProblem>> problems = [&path] {
          py::gil_scoped_release released;
          return readProblemDocument(path);
        }();
        if (!problems) return py::cast(problems.error());
        py::list list;
        for (const LayeredProblem& problem : *problems) list.append(tupleOf(problem));
        return list;
      },
      py::arg("path"), "[layered tuple] of every problem of the document, or an Error.");
  m.def(
      "format_problem_document",
      [](const std::vector<LayeredTuple>& problems) {
        return bytesOrError(formatProblemDocument(layeredProblemsOf(problems)));
      },
      py::arg("problems"), "The document's bytes, or an Error.");
  m.def(
      "write_problem_document",
      [](const std::string& path, const std::vector<LayeredTuple>& problems) {
        return written(path, layeredProblemsOf(problems), writeProblemDocument);
      },
      py::arg("path"), py::arg("problems"), "None, or an Error.");

  addBatchCalls(m);
  m.def("version", &version, "The library's version.");
  m.attr("DEFAULT_TOLERANCE") = AnalysisChoice::defaultTolerance;
  m.attr("SMALLEST_TOLERANCE") = AnalysisChoice::smallestTolerance;
  m.attr("LARGEST_TOLERANCE") = AnalysisChoice::largestTolerance;
  m.attr("CHECK_TOLERANCE") = AnalysisChoice::checkTolerance;
  py::list modes;
  for (const AnalysisMode mode : analysisModes) {
    modes.append(py::make_tuple(std::string(analysisModeName(mode)), static_cast<int>(mode)));
  }
  m.attr("MODES") = modes;
  m.attr("LAYERS") = Limits::layers;
  m.attr("MAX_LAYERS") = Limits::maxLayers;
  m.attr("INTERFACES") = Limits::interfaces;
  m.attr("LOADED_AREAS") = Limits::loadedAreas;
  m.attr("POSITIONS") = Limits::positions;
  m.attr("TITLE_LENGTH") = Limits::titleLength;
  m.attr("VALUE_COLUMNS") = valueColumns;
  py::tuple valueNames(positionValueNames.size());
  for (std::size_t c = 0; c < positionValueNames.size(); ++c) {
    valueNames[c] = std::string(positionValueNames[c]);
  }
  m.attr("VALUE_NAMES") = valueNames;

  addDesign(m);
  addBackcalc(m);
  addTestHooks(m);
}

}  // namespace korvan::python
