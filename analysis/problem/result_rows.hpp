#pragma once
// The reported rows of a problem: stresses and displacements from the
// integrals, the normal strains by Hooke's law with the constants of the
// position's layer, and the problem's initial integration step.

#include <array>
#include <span>
#include <string_view>

#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/response_table.hpp"

namespace korvan {

// One row for each position, row i for position i + 1.
using ProblemRows = std::array<ResponseRow, maxPositions>;

// The rows of positions 0 .. positionCount-1 from the integral table of the
// normalised problem: its three displacement entries are multiplied by L,
// which turns them into inches. With no positions, row 0 still receives the
// initial step, which the report prints. The other rows are zero.
ProblemRows resultRowsOf(const NormalisedProblem& problem, const ResponseTable& integralTable,
                         double initialStep);

// The same with the layer constants given apart (a general structure's):
// modulus[k] and poissonRatio[k] are those of layer k + 1, and the layer
// fields of problem are not read.
ProblemRows resultRowsOf(const NormalisedProblem& problem, std::span<const double> modulus,
                         std::span<const double> poissonRatio, const ResponseTable& integralTable,
                         double initialStep);

// Whether every stress, shear, displacement and strain of rows[0 ..
// positionCount-1] is a finite number; a problem whose rows are not is
// refused with responsesNotFinite.
bool resultsAreFinite(const ProblemRows& rows, int positionCount);

inline constexpr std::string_view responsesNotFinite =
    "THE COMPUTED RESPONSES ARE NOT FINITE NUMBERS";

}  // namespace korvan
