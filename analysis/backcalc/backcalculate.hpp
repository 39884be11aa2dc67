#pragma once
// korvan::backcalculate's work (include/korvan/backcalc.hpp): the drops and
// roles checked and converted, the fit, and what it says of itself.

#include <vector>

#include "korvan/backcalc.hpp"

namespace korvan::backcalc {

Result<Backcalculation> backcalculate(const LayeredProblem& structure,
                                      const std::vector<Drop>& drops,
                                      const BackcalcOptions& options);

}  // namespace korvan::backcalc
