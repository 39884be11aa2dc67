#pragma once
// The standard descriptors and the screen pipe, made safe before a program
// opens anything.

namespace korvan {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed at
// start. Otherwise the next file opened would take the free number: a
// report would receive the banner and the progress lines, a data file the
// error messages. False when one could not be opened; nothing should then
// be opened at all.
bool openClosedStandardDescriptors();

// A write to a pipe whose reader has gone fails (EPIPE) instead of ending
// the program, so that the files are completed when the screen is closed.
void ignoreBrokenPipes();

}  // namespace korvan
