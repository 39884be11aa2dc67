#pragma once
// The whole dialogue of korvan-prep: the data file named and created, the
// problem count, then for every problem its layers, loaded areas and
// positions, each group reviewed and saved. The data file and the aircraft
// data file are looked up in the given directory.
//
// Returns the exit status: 0 at the normal end, 1 when the keyboard input
// ended, the screen could not be written, or the data file could not be
// created or written; 130 or 143 when an interrupt (SIGINT, SIGTERM) ended
// a wait for an answer. Each comes with a message on the error stream; what
// was saved before stays in the file.

#include <filesystem>
#include <istream>
#include <ostream>

#include "common/interrupts.hpp"

namespace korvan::prep {

int runPrep(std::istream& keyboard, std::ostream& screen, std::ostream& errors,
            const std::filesystem::path& directory, Interrupts& interrupts);

// The same, never interrupted (a run inside a test).
int runPrep(std::istream& keyboard, std::ostream& screen, std::ostream& errors,
            const std::filesystem::path& directory);

}  // namespace korvan::prep
