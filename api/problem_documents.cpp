// Problem documents: JSON of schema version 1, read and written.

#include "korvan/files.hpp"

namespace korvan {

namespace {

Error notYet() {
  return Error{ErrorKind::cannotReadFile, "PROBLEM DOCUMENTS ARE NOT YET AVAILABLE", "", 0};
}

}  // namespace

Result<std::vector<LayeredProblem>> readProblemDocument(const std::string&) {
  return notYet();
}

Result<std::vector<LayeredProblem>> parseProblemDocument(std::string_view, const std::string&) {
  return notYet();
}

Result<std::string> formatProblemDocument(const std::vector<LayeredProblem>&) {
  return notYet();
}

Result<void> writeProblemDocument(const std::string&, const std::vector<LayeredProblem>&) {
  return notYet();
}

}  // namespace korvan
