// The initial step with the bonded and partial-slip solver behind the scan.
#include "analysis/stepping/initial_step.hpp"

namespace korvan {

InitialStep chooseInitialStep(const LayerData& layers, const SlipValues& slip, double largestRadius,
                              double stepLimit, double minModulus) {
  return chooseInitialStepWith(layers, slip, largestRadius, stepLimit, minModulus,
                               [&](double m, double tolerance) {
                                 return solveCoefficients(m, layers, tolerance, slip).checkValue;
                               });
}

}  // namespace korvan
