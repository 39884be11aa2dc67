#pragma once
// What the build of korvan._korvan for the tests adds to the module: a
// count of the threads inside the analysis, for the test that the module
// releases the GIL while a problem is analysed (with the GIL held no second
// thread could enter), and the two functions that read and reset it.

#include <pybind11/pybind11.h>

#include "concurrency.hpp"

namespace korvan::python {

inline Concurrency& analysesInside() {
  static Concurrency counter;
  return counter;
}

// Marks the calling thread inside the analysis for its lifetime.
struct InsideTheAnalysis {
  Concurrency::Inside inside{analysesInside()};
};

inline void addTestHooks(pybind11::module_& m) {
  m.def(
      "_concurrency_for_tests",
      [] { return pybind11::make_tuple(analysesInside().inside(), analysesInside().most()); },
      "(threads inside the analysis now, most inside at once since the reset).");
  m.def(
      "_reset_concurrency_for_tests", [] { analysesInside().reset(); },
      "Starts counting the most threads inside at once anew.");
}

}  // namespace korvan::python
