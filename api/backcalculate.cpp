// backcalculate(): the library's entry to the back-calculation engine.

#include "analysis/backcalc/backcalculate.hpp"

namespace korvan {

Result<Backcalculation> backcalculate(const LayeredProblem& structure,
                                      const std::vector<Drop>& drops,
                                      const BackcalcOptions& options) {
  return backcalc::backcalculate(structure, drops, options);
}

}  // namespace korvan
