#pragma once
// The module's calls over korvan::analyseMany: a list of problems, and a
// sweep of one problem's layer values given as NumPy arrays, analysed on
// several threads with the GIL released.

#include <pybind11/pybind11.h>

namespace korvan::python {

void addBatchCalls(pybind11::module_& module);

}  // namespace korvan::python
