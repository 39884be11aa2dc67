#pragma once
// The end point m = 0 of the vertical-displacement integral, added once
// before the stepping. It is the only end point that is known in closed
// form: at m = 0 the layered solution reduces to the ratios of the layers'
// compliances.

#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/response_table.hpp"

namespace korvan {

// Adds, with the end weight 3*step/10 of both schemes, the m = 0 value of
// u_z of every position in layers 1 to 5 into the integral table. The
// problem's lengths are normalised. Layer-1 values carry no 1/E1: the
// half-space routines apply layer 1's factor after the stepping.
void addZeroTerm(const NormalisedProblem& normalised, double step, ResponseTable& integralTable);

}  // namespace korvan
