#pragma once
// Data that the layered solution cannot take: the analysis refuses them
// before it starts instead of computing meaningless or non-finite numbers.

#include <optional>
#include <string_view>

#include "analysis/problem/normalisation.hpp"
#include "analysis/problem/problem.hpp"

namespace korvan {

// The Poisson's ratios analysed: above -1 (where the shear modulus
// E / (2 (1 + nu)) would be infinite) and at most .5. Above .5 the bulk
// modulus is negative: no material behaves so, and the layered solution then
// gives results without meaning; .5 itself, the incompressible limit, is
// analysed.
inline constexpr double lowestPoissonRatio = -1.0;  // excluded
inline constexpr double highestPoissonRatio = 0.5;  // included

// The reason why the problem cannot be analysed, or nullopt. Checks the
// layer data (thicknesses of layers 1 to 4 and moduli above 0, Poisson's
// ratios above -1 and at most .5, slip values not negative) and that every
// value the analysis reads is a finite number.
std::optional<std::string_view> findInvalidProblemData(const Problem& problem);

// The same reason when a length of the normalised problem is not a finite
// number (valid lengths divided by a thin layer 1 may overflow), or nullopt.
std::optional<std::string_view> findInvalidNormalisedData(const NormalisedProblem& normalised);

// The reason why the problem cannot be analysed because a loaded area lies
// more than 25000 thicknesses of layer 1 from a position, or nullopt. Only
// the fixed stepping's Weddle scheme meets this limit (its step never
// exceeds 0.5 / R); a problem with full slip passes. Both engines refuse
// it, so that a data file gives the same problems in every mode.
std::optional<std::string_view> findLoadTooFar(const NormalisedProblem& normalised);

}  // namespace korvan
