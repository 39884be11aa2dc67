#pragma once
// korvan's run from start to end: the files, the file header, then for each
// problem its progress line, reading, analysis and report section.

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/report/local_time.hpp"
#include "common/interrupts.hpp"

namespace korvan {

// arguments: the command-line arguments after the program name. Returns the
// exit status: 0 when every problem was analysed and reported; 1 when a
// problem could not be analysed, the problem data file could not be read,
// the report could not be written, or the keyboard input ended before both
// files were open; 130 or 143 when an interrupt (SIGINT, SIGTERM) stopped
// the run between two problems. A screen that cannot be written does not
// change the status: the report is the product, the screen its echo.
int runAnalysis(const std::vector<std::string>& arguments, std::istream& keyboard,
                std::ostream& screen, std::ostream& errors, const Clock& clock,
                Interrupts& interrupts);

// The same, never interrupted (a run inside a test).
int runAnalysis(const std::vector<std::string>& arguments, std::istream& keyboard,
                std::ostream& screen, std::ostream& errors, const Clock& clock);

}  // namespace korvan
