#pragma once
// The one reader of the problem data file: after the file header, each
// problem record in turn, strictly forward. It hands on the problems to be
// analysed and reads the others only to check them, so that a file that
// cannot be read is found wherever it fails.

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/problem/general_problem.hpp"
#include "analysis/problem/problem.hpp"
#include "analysis/program/job_options.hpp"
#include "common/free_form.hpp"
#include "korvan/units.hpp"

namespace korvan {

// One problem as the reader hands it on.
struct ReadProblem {
  std::int32_t number = 0;  // in the data file, from 1
  // False only for a read failure outside the problems analysed: it shows
  // no progress line.
  bool analysed = true;
  // The message that ends the run when the record could not be read
  // ("problem data file \"a.dat\", problem 3, line 49: ..."); then nothing
  // else of it holds.
  std::optional<std::string> failure;
  std::string unanalysable;  // why the record cannot be analysed, as read
  Problem problem;
  // A problem of a problem document: its structure (then problem is not
  // read), given in units.
  std::optional<GeneralProblem> general;
  Units units = Units::us;
};

class ProblemSource {
 public:
  // The file header has been read: problemCount records follow. Problems
  // range.first to range.last are handed on (none when range.first is past
  // the count); range.last is at most problemCount.
  ProblemSource(freeform::Reader& reader, const std::string& inputName, std::int32_t problemCount,
                ProblemRange range)
      : reader_(reader), inputName_(inputName), problemCount_(problemCount), range_(range) {}

  // Reads on to the next problem to analyse and fills next with it, or
  // with the read failure met on the way. False when nothing is left to
  // hand on: every record has been read, or a failure was handed on.
  bool read(ReadProblem& next);

 private:
  freeform::Reader& reader_;
  const std::string& inputName_;
  std::int32_t problemCount_;
  ProblemRange range_;
  std::int32_t nextNumber_ = 1;
  bool ended_ = false;
  Problem checked_;  // the records outside the range are read into it
};

}  // namespace korvan
