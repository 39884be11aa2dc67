/*
 * Steps forward through the records and returns to the caller only for one inside the range or for
 * the first failure anywhere, after which no further record is read.
 */
#include "analysis/program/problem_source.hpp"

#include "analysis/data_file/data_file_messages.hpp"
#include "analysis/data_file/problem_reader.hpp"

namespace korvan {

bool ProblemSource::read(ReadProblem& next) {
  while (!ended_ && nextNumber_ <= problemCount_) {
    const std::int32_t number = nextNumber_++;
    const bool analysed = number >= range_.first && number <= range_.last;
    // With a range of 2 to 3 in a file of 5, records 1, 4 and 5 go to checked_ and leave
    // next.problem alone; 4 and 5 are read by the call after the one that returned 3.
    Problem& into = analysed ? next.problem : checked_;
    std::optional<std::string> failure;
    ProblemReading reading;
    try {
      reading = readProblem(reader_, into);
      if (reading.failure) failure = readFailureMessage(inputName_, number, *reading.failure);
    } catch (const freeform::LineTooLong& tooLong) {
      failure = lineTooLongMessage(inputName_, number, tooLong);
    }
    if (!analysed && !failure) continue;
    next.number = number;
    next.analysed = analysed;
    next.failure = std::move(failure);
    next.unanalysable = std::move(reading.unanalysable);
    ended_ = next.failure.has_value();
    return true;
  }
  ended_ = true;
  return false;
}

}  // namespace korvan
