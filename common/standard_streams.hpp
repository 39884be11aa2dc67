#pragma once
// A program started with standard input, output or error closed would hand
// that descriptor to the first file it opens: the problem data file would
// then be read as the keyboard, a report written as the screen. Each
// program first puts /dev/null in place of a closed one.

namespace korvan {

void openClosedStandardStreams();

}  // namespace korvan
