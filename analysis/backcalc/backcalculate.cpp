/*
 * Runs a back-calculation from input to result: the problem is checked and converted, the moduli
 * fitted, the outcome summarised. A refused input ends it before any analysis. The model refers to
 * the fit problem, which must outlive it.
 */
#include "analysis/backcalc/backcalculate.hpp"

#include "analysis/backcalc/basin_model.hpp"
#include "analysis/backcalc/fit_problem.hpp"
#include "analysis/backcalc/fit_summary.hpp"
#include "analysis/backcalc/modulus_fit.hpp"

namespace korvan::backcalc {

Result<Backcalculation> backcalculate(const LayeredProblem& structure,
                                      const std::vector<Drop>& drops,
                                      const BackcalcOptions& options) {
  Result<FitProblem> fit = fitProblemOf(structure, drops, options);
  if (!fit) return fit.error();
  BasinModel model(*fit);
  const ModulusFit fitted = fitModuli(*fit, model, options.maxIterations);
  return summaryOf(*fit, model, fitted, options);
}

}  // namespace korvan::backcalc
