#include "analysis/program/progress.hpp"

namespace korvan {

void showProgress(Console& screen, int problemNumber) {
  // Free-form text, then the integer directly after it in 11 columns.
  static const notation::Layout progress(
      "1X 'KORVAN (RZT-07.90.18) EXECUTING PROBLEM NO. ===>' I11");
  screen.write(progress, {problemNumber});
}

}  // namespace korvan
