#pragma once
// The reported rows of a problem: stresses and displacements from the
// integrals, the normal strains by Hooke's law with the constants of the
// position's layer, and the problem's initial integration step.

#include "analysis/problem.hpp"
#include "analysis/response_table.hpp"

namespace korvan {

// Writes results[0 .. positionCount-1] from the integral table (after the
// lengths have been restored, so displacements are in inches). With no
// positions, results[0] still receives the initial step, which the report
// prints. Rows beyond positionCount are left as they are.
void fillResults(Problem& problem, const ResponseTable& integralTable, double initialStep);

}  // namespace korvan
