/*
 * Presents one solved problem as a view for the output writers and works out the figures they
 * print. The resultsOf overloads tie the problem to its solution by reference, pointer and span
 * instead of copying the rows, so both must outlive the view. The other functions read from that
 * view or from the problem alone, and a position's derived values are computed afresh on each
 * call.
 */
#include "analysis/results/problem_results.hpp"

#include <algorithm>

#include "analysis/results/derived_values.hpp"

namespace korvan {

// A refused problem counts as having no positions, so a loop up to this count never touches rows
// that hold no results. The clamp keeps a stored count outside 0 to maxPositions from indexing
// past the arrays.
int ProblemResults::positionCount() const {
  return analysed() ? std::clamp(problem.positionCount, 0, maxPositions) : 0;
}

int ProblemResults::loadedAreaCount() const {
  return std::clamp(problem.loadedAreaCount, 0, maxLoadedAreas);
}

ProblemResults resultsOf(std::int32_t number, const Problem& problem, const SolvedProblem& solved) {
  // The stepping summary is handed on only when the mode is not accurate; otherwise the null
  // pointer tells the outputs to leave it out.
  const bool fixedStepping = solved.outcome.choice.mode != IntegrationMode::accurate;
  return ProblemResults{number,
                        problem,
                        solved.rows,
                        solved.refusal,
                        fixedStepping ? &solved.integration : nullptr,
                        solved.warnings,
                        &solved.outcome};
}

ProblemResults resultsOf(std::int32_t number, const GeneralProblem& problem,
                         const SolvedProblem& solved) {
  // The loading part serves as the view's problem, so counts, title and positions are read the
  // same way for both kinds; the layers must come from general instead.
  ProblemResults results = resultsOf(number, problem.loading, solved);
  results.general = &problem;
  results.generalStructure = solved.generalStructure;
  return results;
}

std::string_view titleOf(const Problem& problem) {
  const std::string_view title = problem.title;
  // A title of blanks only has no last character to keep and gives an empty view.
  const std::size_t last = title.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : title.substr(0, last + 1);
}

std::optional<double> estimatedErrorOf(const ProblemResults& results, int i) {
  if (results.outcome == nullptr || !results.outcome->adaptiveRan || !results.analysed()) {
    return std::nullopt;
  }
  return results.outcome->estimatedError[i];
}

PositionValues positionValuesOf(const ProblemResults& results, int i) {
  const Problem& problem = results.problem;
  const ResponseRow& row = results.rows[i];
  // As in the strains of the analysis: a layer outside the structure never
  // reaches it, and would get the last layer's constants.
  const int layer = problem.positionLayer[i];
  const int layers =
      results.general ? static_cast<int>(results.general->layers.size()) : layerCount;
  // Layer numbers are 1-based: with five layers, layer 2 gives k = 1, while 0 or 7 gives k = 4,
  // the last layer.
  const int k = (layer >= 1 && layer <= layers) ? layer - 1 : layers - 1;
  const DerivedValues derived =
      results.general ? deriveValues(row, results.general->layers[k].modulus,
                                     results.general->layers[k].poissonRatio)
                      : deriveValues(row, problem.modulus[k], problem.poissonRatio[k]);
  const auto& stress = row.normalStress;
  const auto& shear = row.shearStress;
  const auto& strain = row.normalStrain;
  const auto& moved = row.displacement;
  const auto& gamma = derived.shearStrain;
  const auto& sigma = derived.principalStress;
  const auto& eps = derived.principalStrain;
  // The initialisers are matched to column names and quantities by place alone, so a swapped pair
  // would still compile but print under the wrong headings.
  PositionValues values{results.problem.positionX[i],
                        results.problem.positionY[i],
                        results.problem.positionZ[i],
                        stress[0],
                        stress[1],
                        stress[2],
                        shear[0],
                        shear[1],
                        shear[2],
                        strain[0],
                        strain[1],
                        strain[2],
                        moved[0] * milsPerInch,
                        moved[1] * milsPerInch,
                        moved[2] * milsPerInch,
                        gamma[0],
                        gamma[1],
                        gamma[2],
                        sigma[0],
                        sigma[1],
                        sigma[2],
                        eps[0],
                        eps[1],
                        eps[2]};
  if (results.units != Units::us) {
    for (std::size_t c = 0; c < values.size(); ++c) {
      values[c] = fromUsUnits(values[c], positionValueQuantities[c], results.units);
    }
  }
  return values;
}

}  // namespace korvan
