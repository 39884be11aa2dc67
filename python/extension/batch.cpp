/*
 * Runs analyseMany for Python in two ways. For a list, a second thread drives the analysis while
 * the calling thread, which holds the GIL, feeds it converted problems and then collects results
 * in order; ListInFlight is the meeting point of the two. For a sweep, the calling thread waits
 * without the GIL while the analysing threads build each variant from a base problem and write its
 * numbers straight into NumPy memory. In both, the analysing threads work on C++ data only, and
 * Python objects are made by the calling thread.
 */
#include "batch.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "conversions.hpp"
#include "korvan/korvan.hpp"

namespace py = pybind11;

namespace korvan::python {

namespace {

using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;

// One array of a sweep's layer values: (variants, width), or None.
struct SweepColumn {
  const double* data = nullptr;  // nullptr: the template's values
  py::ssize_t width = 0;
};

// Checks one array and sets or compares the shared variant count. A negative count means no array
// has been seen yet: moduli of shape (200, 5) set it to 200, and thicknesses of shape (150, 4) are
// then refused. The pointer returned belongs to the given array, which must outlive the column.
SweepColumn sweepColumn(const std::optional<Column>& given, const char* name, py::ssize_t width,
                        py::ssize_t& variants) {
  if (!given) return {};
  if (given->ndim() != 2 || given->shape(1) != width) {
    throw py::value_error(std::string(name) + ": give an array of shape (variants, " +
                          std::to_string(width) + ")");
  }
  if (variants >= 0 && given->shape(0) != variants) {
    throw py::value_error(std::string(name) + " holds " + std::to_string(given->shape(0)) +
                          " variants, the arrays before it " + std::to_string(variants));
  }
  variants = given->shape(0);
  return {given->data(), width};
}

// The problems of a list as the calling thread converts them, with the GIL,
// and their Results as the analysing threads leave them: the threads
// start on the first problems while the later ones are converted, and the
// calling thread makes the first results tuples while the later problems
// are analysed, so that its Python work is not added to the analysis.
class ListInFlight {
 public:
  // Both vectors get their full size here and are never resized, so threads can work on different
  // elements and result can hand out a pointer.
  explicit ListInFlight(std::size_t count) : problems_(count), results_(count) {}

  // The calling thread: problem i is ready (all before it are too).
  void converted(std::size_t i, PavementProblem problem) {
    // Stored before the lock is taken: no maker reads element i until it has seen the raised count
    // under the mutex, which also makes the stored problem visible to it.
    problems_[i] = std::move(problem);
    const std::lock_guard lock(mutex_);
    convertedCount_ = i + 1;
    // Wakes all makers because they wait for different problems; a single wake-up could reach one
    // whose problem is still to come. No wake-up is lost by testing the counter, since a maker
    // raises it under the same lock in which it tests its condition.
    if (waitingMakers_ > 0) problemReady_.notify_all();
  }
  // The calling thread, when a conversion failed: no more problems come.
  void abandon() {
    const std::lock_guard lock(mutex_);
    abandoned_ = true;
    problemReady_.notify_all();
  }
  // The threads' ProblemMaker: waits for problem i.
  PavementProblem take(std::size_t i) {
    std::unique_lock lock(mutex_);
    ++waitingMakers_;
    problemReady_.wait(lock, [&] { return abandoned_ || convertedCount_ > i; });
    --waitingMakers_;
    // After abandon, problems already converted are still handed out; only those that will never
    // come end in this exception.
    if (convertedCount_ <= i) throw std::runtime_error("the problems were not converted");
    lock.unlock();
    return std::move(problems_[i]);
  }
  // The threads' ResultTaker.
  void leave(std::size_t i, Result<Results>&& result) {
    const std::lock_guard lock(mutex_);
    results_[i].emplace(std::move(result));
    // Only the calling thread waits on this condition, and for one result at a time, so other
    // results need not wake it.
    if (i == nextWanted_) resultReady_.notify_one();
  }
  // The run of the threads has ended.
  void ended() {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    resultReady_.notify_one();
  }
  // The calling thread: waits, the GIL released, for result i (or the end
  // of the run); nullptr when the run ended without it.
  const Result<Results>* result(std::size_t i) {
    std::unique_lock lock(mutex_);
    // Set under the lock before the test below: a result left earlier is found by the test, and
    // one left later sees the index and notifies.
    nextWanted_ = i;
    if (!results_[i] && !ended_) {
      // The mutex is let go while the GIL is given up, and the wait tests its condition again, so
      // a result arriving in between is not missed. At the end of this block the GIL is taken back
      // with the mutex still held, which works only because the threads never ask for the GIL
      // inside this class.
      lock.unlock();
      py::gil_scoped_release released;
      lock.lock();
      resultReady_.wait(lock, [&] { return ended_ || results_[i].has_value(); });
    }
    // Written once, under the lock, and not touched again by the threads.
    return results_[i] ? &*results_[i] : nullptr;
  }

 private:
  std::vector<PavementProblem> problems_;
  // An empty element means that the problem has no result yet.
  std::vector<std::optional<Result<Results>>> results_;
  std::mutex mutex_;
  std::condition_variable problemReady_, resultReady_;
  // Problems with an index below this count are ready to be taken.
  std::size_t convertedCount_ = 0;
  std::size_t nextWanted_ = 0;
  int waitingMakers_ = 0;
  bool abandoned_ = false;
  bool ended_ = false;
};

py::object analyseList(const py::list& problems, const py::function& native, int mode,
                       double tolerance, int jobs) {
  const auto count = static_cast<std::size_t>(problems.size());
  ListInFlight flight(count);
  std::optional<Result<void>> ran;
  std::exception_ptr fault;
  // Declared after flight, ran and fault, which it uses by reference: its destructor joins before
  // they are destroyed, even when an exception leaves this function.
  std::jthread analysis([&] {
    try {
      ran.emplace(analyseMany(
          count, [&](std::size_t i) { return flight.take(i); },
          [&](std::size_t i, Result<Results>&& result) { flight.leave(i, std::move(result)); },
          {.choice = {modeOf(mode), tolerance}, .jobs = jobs}));
    } catch (...) {
      // An exception leaving the thread's function would end the process, so it is kept and thrown
      // again by the calling thread.
      fault = std::current_exception();
    }
    // Reached after success and failure alike; without it the calling thread could wait forever
    // for a result that no thread will leave.
    flight.ended();
  });
  const auto waitForTheThreads = [&] {
    py::gil_scoped_release released;
    analysis.join();
  };
  try {
    for (std::size_t i = 0; i < count; ++i) {
      flight.converted(i, problemOf(native(problems[i]).cast<ProblemTuple>()));
    }
  } catch (...) {
    // Must come before the join, or a maker waiting for a problem that will not be converted would
    // keep the thread from ending. The conversion's own exception is what the caller gets; fault
    // is not looked at on this path.
    flight.abandon();
    waitForTheThreads();
    throw;
  }
  py::list objects;
  for (std::size_t i = 0; i < count; ++i) {
    const Result<Results>* result = flight.result(i);
    if (result == nullptr) break;  // the choice was refused, or a thread failed
    // A refused problem puts its Error in its own place in the list, and the loop goes on with the
    // next.
    objects.append(*result ? py::object(tupleOf(**result)) : py::cast(result->error()));
  }
  // The join comes before fault and ran are read, since the other thread writes them. When there
  // is no fault, ran holds a value.
  waitForTheThreads();
  if (fault) std::rethrow_exception(fault);
  if (!ran->ok()) return py::cast(ran->error());
  return objects;
}

// What a variant leaves besides its rows of values.
struct VariantNotes {
  std::vector<Warning> warnings;
  std::optional<Error> refusal;
};

py::object analyseSweep(const ProblemTuple& templateTuple, const std::optional<Column>& moduli,
                        const std::optional<Column>& poissonRatios,
                        const std::optional<Column>& thicknesses, int mode, double tolerance,
                        int jobs) {
  const PavementProblem base = problemOf(templateTuple);
  // Stays negative until an array is given; 0 is a valid count and gives empty results.
  py::ssize_t variants = -1;
  const SweepColumn e = sweepColumn(moduli, "moduli", Limits::layers, variants);
  const SweepColumn nu = sweepColumn(poissonRatios, "poisson_ratios", Limits::layers, variants);
  const SweepColumn h = sweepColumn(thicknesses, "thicknesses", Limits::layers - 1, variants);
  if (variants < 0) throw py::value_error("give moduli, poisson_ratios or thicknesses");

  const auto positions = static_cast<py::ssize_t>(base.positions.size());
  py::array_t<double> values({variants, positions, static_cast<py::ssize_t>(valueColumns)});
  py::array_t<std::int32_t> layers({variants, positions});
  py::array_t<double> estimates({variants, positions});
  // The raw pointers are fetched while the GIL is held, so that the threads can fill the arrays
  // without calling into Python.
  double* valueCells = values.mutable_data();
  std::int32_t* layerCells = layers.mutable_data();
  double* estimateCells = estimates.mutable_data();
  const auto count = static_cast<std::size_t>(variants);
  const auto rows = static_cast<std::size_t>(positions);
  std::vector<VariantNotes> notes(count);

  // Runs on the analysing threads. Each variant starts as a copy of the base, so whatever is not
  // swept keeps the template's value. Rows lie one after another: for variant 2 and k = 1 the
  // modulus is element 2 * 5 + 1 = 11 and the thickness, with four to a row, element 2 * 4 + 1 =
  // 9.
  const auto make = [&](std::size_t i) {
    PavementProblem problem = base;
    for (int k = 0; k < Limits::layers; ++k) {
      if (e.data) problem.layers[k].modulus = e.data[i * Limits::layers + k];
      if (nu.data) problem.layers[k].poissonRatio = nu.data[i * Limits::layers + k];
      if (h.data && k < Limits::layers - 1) {
        problem.layers[k].thickness = h.data[i * (Limits::layers - 1) + k];
      }
    }
    return problem;
  };
  // Each variant writes only its own block of cells and its own notes, so no lock is needed. With
  // 3 positions of 24 values, variant 2 starts at cell 2 * 3 * 24 = 144.
  const auto take = [&](std::size_t i, Result<Results>&& result) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    double* cell = valueCells + i * rows * valueColumns;
    if (!result) {
      notes[i].refusal = result.error();
      // The arrays are created without initial values, so a refused variant must fill its rows
      // too: NaN for the numbers and 0 for the layer.
      for (std::size_t n = 0; n < rows; ++n) {
        for (int c = 0; c < valueColumns; ++c) *cell++ = none;
        layerCells[i * rows + n] = 0;
        estimateCells[i * rows + n] = none;
      }
      return;
    }
    for (std::size_t n = 0; n < rows; ++n) {
      const PositionResult& p = result->positions[n];
      const auto values = valuesOf(p);
      std::copy(values.begin(), values.end(), cell + n * valueColumns);
      layerCells[i * rows + n] = p.layer;
      estimateCells[i * rows + n] = p.estimatedRelativeError.value_or(none);
    }
    // Kept as C++ values here, because Python tuples cannot be made without the GIL.
    notes[i].warnings = std::move(result->warnings);
  };
  Result<void> ran = [&] {
    py::gil_scoped_release released;
    return analyseMany(count, make, take, {.choice = {modeOf(mode), tolerance}, .jobs = jobs});
  }();
  if (!ran) return py::cast(ran.error());

  py::list warnings, refusals;
  // Walks the variants by index, so the lists come out in variant order whatever order the threads
  // finished in.
  for (std::size_t i = 0; i < count; ++i) {
    for (const Warning& warning : notes[i].warnings) {
      warnings.append(py::make_tuple(i, subjectName(warning.subject), warning.number,
                                     messageText(warning.text)));
    }
    if (notes[i].refusal) refusals.append(py::make_tuple(i, py::cast(*notes[i].refusal)));
  }
  return py::make_tuple(values, layers, estimates, warnings, refusals);
}

}  // namespace

void addBatchCalls(py::module_& module) {
  module.def("analyse_many", &analyseList, py::arg("problems"), py::arg("native"), py::arg("mode"),
             py::arg("tolerance"), py::arg("jobs"),
             "The results tuple or the Error of each problem (native(problem) giving its tuple), "
             "in their order, analysed on jobs threads (0: every core); or the Error of the "
             "choice.");
  // The three arrays may be None but have no defaults, so a caller has to pass None for each one
  // that is not swept.
  module.def("analyse_sweep", &analyseSweep, py::arg("problem"), py::arg("moduli"),
             py::arg("poisson_ratios"), py::arg("thicknesses"), py::arg("mode"),
             py::arg("tolerance"), py::arg("jobs"),
             "(values, layers, estimated errors, [(variant, subject, number, text)], "
             "[(variant, Error)]) of the problem with each row of the arrays as its layers' "
             "values; or the Error of the choice.");
}

}  // namespace korvan::python
