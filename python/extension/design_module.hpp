#pragma once
// The design functions of the C++ API (korvan/design*.hpp) for the Python
// module korvan.design: plain tuples in and out, a refusal as an Error.

#include <pybind11/pybind11.h>

namespace korvan::python {

void addDesign(pybind11::module_& m);

}  // namespace korvan::python
