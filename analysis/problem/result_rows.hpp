#pragma once
// The reported rows of a problem: stresses and displacements from the
// integrals, the normal strains by Hooke's law with the constants of the
// position's layer, and the problem's initial integration step.

#include <array>
#include <string_view>

#include "analysis/problem.hpp"
#include "analysis/response_table.hpp"

namespace korvan {

// Writes results[0 .. positionCount-1] from the integral table (after the
// lengths have been restored, so displacements are in inches). With no
// positions, results[0] still receives the initial step, which the report
// prints. Rows beyond positionCount are left as they are.
void fillResults(Problem& problem, const ResponseTable& integralTable, double initialStep);

// Whether every stress, shear, displacement and strain of rows[0 ..
// positionCount-1] is a finite number; a problem whose rows are not is
// refused with responsesNotFinite.
bool resultsAreFinite(const std::array<ResponseRow, maxPositions>& rows, int positionCount);

inline constexpr std::string_view responsesNotFinite =
    "THE COMPUTED RESPONSES ARE NOT FINITE NUMBERS";

}  // namespace korvan
