/*
 * Rounds the four finite thicknesses to the form the data file holds, then adds them up in one
 * fixed grouping.
 */
#include "prep/layer_depths.hpp"

#include "prep/written_value.hpp"

namespace korvan::prep {

std::array<float, layerCount - 1> savedInterfaceDepths(const WorkingProblem& problem) {
  std::array<float, layerCount - 1> thickness{};
  for (int layer = 0; layer < layerCount - 1; ++layer) {
    thickness[layer] = heldAsWritten(problem.thickness[layer], thicknessField);
  }
  const float t1 = thickness[0];
  const float t2 = thickness[1];
  const float t3 = thickness[2];
  const float t4 = thickness[3];
  // Float sums depend on their grouping, so reordering these additions can shift a depth by its
  // last bit.
  const float middle = t2 + t3;
  return {t1, t2 + t1, middle + t1, (t4 + middle) + t1};
}

}  // namespace korvan::prep
