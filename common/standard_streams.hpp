#pragma once
// The standard descriptors and the screen pipe, made safe before a program
// opens anything.

namespace korvan {

// A program started with standard input, output or error closed would hand
// that descriptor to the first file it opens: the problem data file would
// then be read as the keyboard, a report would receive the banner and the
// progress lines, a data file the error messages. Each program first puts
// /dev/null in place of a closed one.
void openClosedStandardStreams();

// A write to a pipe whose reader has gone fails (EPIPE) instead of ending
// the program, so that the files are completed when the screen is closed.
void ignoreBrokenPipes();

// A write beyond the limit on file sizes (ulimit -f) fails (EFBIG) instead
// of ending the program, so that the failed write is told and the other
// files are completed.
void ignoreFileSizeLimitSignal();

}  // namespace korvan
