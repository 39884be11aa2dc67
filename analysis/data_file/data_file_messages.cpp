/*
 * Builds the sentences for a data file that could not be read, from a file name, a problem number
 * and what the reader reported. Both public functions start with the same location prefix and then
 * add the line and the cause. The file name and the text found in the file pass through
 * visibleText before they enter a message.
 */
#include "analysis/data_file/data_file_messages.hpp"

#include <sstream>

#include "common/visible_text.hpp"

namespace korvan {

namespace {

std::string dataFileError(const std::string& fileName, int problemNumber) {
  std::string message = "problem data file \"" + visibleText(fileName) + "\", ";
  if (problemNumber > 0) {
    message += "problem " + std::to_string(problemNumber) + ", ";
  } else {
    message += "file header, ";
  }
  return message;
}

}  // namespace

std::string readFailureMessage(const std::string& fileName, int problemNumber,
                               const freeform::ReadFailure& failure) {
  std::ostringstream message;
  message << dataFileError(fileName, problemNumber);
  if (failure.kind == freeform::ReadFailure::Kind::endOfInput) {
    message << "after line " << failure.lineNumber << ": the file ends where the " << failure.item
            << " was expected";
  } else if (failure.kind == freeform::ReadFailure::Kind::outOfRange) {
    // The allowed text completes "it must be": a header count of -2 gives "the number of problems
    // is -2; it must be 0 or more".
    message << "line " << failure.lineNumber << ": the " << failure.item << " is "
            << visibleText(failure.found) << "; it must be " << failure.allowed;
  } else {
    message << "line " << failure.lineNumber << ": cannot read the " << failure.item << " from \""
            << visibleText(failure.found) << "\"";
  }
  return message.str();
}

std::string lineTooLongMessage(const std::string& fileName, int problemNumber,
                               const freeform::LineTooLong& tooLong) {
  return dataFileError(fileName, problemNumber) + "line " + std::to_string(tooLong.lineNumber()) +
         ": " + tooLong.what();
}

}  // namespace korvan
