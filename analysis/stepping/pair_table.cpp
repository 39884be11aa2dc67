/*
 * Places every position of the problem against every loaded area; entries beyond the problem's two
 * counts are left as they were.
 */
#include "analysis/stepping/pair_table.hpp"

namespace korvan {

void fillPairTable(const NormalisedProblem& normalised, PairTable& pairs) {
  for (int i = 0; i < positionsOf(normalised); ++i) {
    for (int j = 0; j < loadedAreasOf(normalised); ++j) {
      const PairGeometry geometry = pairGeometry(normalised, i, j);
      pairs[i][j] = PairPlacement{geometry.distance, angleFactorsOf(geometry.angle)};
    }
  }
}

}  // namespace korvan
