#pragma once

#include "common/console.hpp"

namespace korvan {

// The screen line shown before each problem is read, so that a fault in
// reading or solving problem k shows after the line for k.
void showProgress(Console& screen, int problemNumber);

}  // namespace korvan
