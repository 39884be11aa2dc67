#pragma once
// Closed-form responses of a homogeneous half-space of layer 1's material,
// added after the integration to the rows of the surface positions and of
// the positions inside layer 1. The problem's lengths are normalised.

#include <span>

#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/response_table.hpp"

namespace korvan {

// 2F1(alpha, 1/2; c; x) by its series, for |x| < 1.
double hypergeometricHalf(double alpha, double c, double x);

// Positions with depth exactly 0.
void addSurfaceHalfSpaceResponse(const NormalisedProblem& problem, ResponseTable& integralTable);

// The same for the listed positions (0-based) only.
void addSurfaceHalfSpaceResponse(const NormalisedProblem& problem, std::span<const int> positions,
                                 ResponseTable& integralTable);

// Positions in layer 1 with depth not 0.
void addBuriedHalfSpaceResponse(const NormalisedProblem& problem, ResponseTable& integralTable);

}  // namespace korvan
