#pragma once
// The banner that korvan shows on the screen when it starts; it never
// enters the report file.

#include "common/console.hpp"

namespace korvan {

void showBanner(Console& screen);

}  // namespace korvan
