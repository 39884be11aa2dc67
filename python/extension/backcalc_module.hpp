#pragma once

#include <pybind11/pybind11.h>

namespace korvan::python {

// _korvan.backcalculate: korvan::backcalculate over plain tuples.
void addBackcalc(pybind11::module_& m);

}  // namespace korvan::python
