/*
 * Hands out the problems of a data file one at a time and words the messages for input that cannot
 * be read. Each call of read goes on from where the reader stands, so a problem outside the chosen
 * range is still parsed, into checked_, before it is passed over. A failure to read travels as
 * text in the returned item, and no later problem is read after it.
 */
#include "analysis/problem_source.hpp"

#include <sstream>

#include "analysis/problem_reader.hpp"
#include "common/visible_text.hpp"

namespace korvan {

namespace {

std::string dataFileError(const std::string& inputName, std::int32_t problemNumber) {
  std::string message = "problem data file \"" + visibleText(inputName) + "\", ";
  if (problemNumber > 0) {
    message += "problem " + std::to_string(problemNumber) + ", ";
  } else {
    message += "file header, ";
  }
  return message;
}

}  // namespace

std::string readFailureMessage(const std::string& inputName, std::int32_t problemNumber,
                               const freeform::ReadFailure& failure) {
  std::ostringstream message;
  message << dataFileError(inputName, problemNumber);
  if (failure.kind == freeform::ReadFailure::Kind::endOfInput) {
    message << "after line " << failure.lineNumber << ": the file ends where the " << failure.item
            << " was expected";
  } else if (failure.kind == freeform::ReadFailure::Kind::outOfRange) {
    message << "line " << failure.lineNumber << ": the " << failure.item << " is "
            << visibleText(failure.found) << "; it must be " << failure.allowed;
  } else {
    message << "line " << failure.lineNumber << ": cannot read the " << failure.item << " from \""
            << visibleText(failure.found) << "\"";
  }
  return message.str();
}

std::string lineTooLongMessage(const std::string& inputName, std::int32_t problemNumber,
                               const freeform::LineTooLong& tooLong) {
  return dataFileError(inputName, problemNumber) + "line " + std::to_string(tooLong.lineNumber()) +
         ": " + tooLong.what();
}

bool ProblemSource::read(ReadProblem& next) {
  while (!ended_ && nextNumber_ <= problemCount_) {
    const std::int32_t number = nextNumber_++;
    // Both ends belong to the range: with 2 to 4, problems 2, 3 and 4 are handed on, while 1 and 5
    // are parsed and dropped.
    const bool analysed = number >= range_.first && number <= range_.last;
    Problem& into = analysed ? next.problem : checked_;
    std::optional<std::string> failure;
    ProblemReading reading;
    try {
      reading = readProblem(reader_, into);
      if (reading.failure) failure = readFailureMessage(inputName_, number, *reading.failure);
    } catch (const freeform::LineTooLong& tooLong) {
      failure = lineTooLongMessage(inputName_, number, tooLong);
    }
    // A passed-over problem that fails to read is still returned, with analysed false, because the
    // reading ends there.
    if (!analysed && !failure) continue;
    next.number = number;
    next.analysed = analysed;
    next.failure = std::move(failure);
    next.unanalysable = std::move(reading.unanalysable);
    // The failing item itself is delivered with true; the call after it returns false.
    ended_ = next.failure.has_value();
    return true;
  }
  ended_ = true;
  return false;
}

}  // namespace korvan
