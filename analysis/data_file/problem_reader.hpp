#pragma once
// Reading the problem data file: the file header, then one problem record at
// a time, free-form, strictly forward.

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/problem/problem.hpp"
#include "common/free_form.hpp"

namespace korvan {

// Two heading lines, then the number of problems; a negative number is a
// failure of kind outOfRange.
std::optional<freeform::ReadFailure> readFileHeader(freeform::Reader& reader,
                                                    std::int32_t& problemCount);

// After the last problem: the number of the first line that holds more than
// blanks, or nullopt when nothing but blank lines follows.
std::optional<long> firstLineAfterTheProblems(freeform::Reader& reader);

struct ProblemReading {
  // Set when the file could not be read (a value that is not a number, the
  // end of the file inside the record): the run cannot go on.
  std::optional<freeform::ReadFailure> failure;
  // Not empty when the record was read to its end but the problem cannot be
  // analysed (a count beyond the tables, a radius of 0 or less, a layer
  // outside 1 to 5); says why.
  std::string unanalysable;
};

// Reads the next problem record into problem and derives the pressures.
// Nothing beyond the tables' capacity is stored: surplus loaded areas and
// positions are read and discarded. Entries beyond the counts are cleared.
ProblemReading readProblem(freeform::Reader& reader, Problem& problem);

}  // namespace korvan
