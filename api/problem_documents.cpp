// Problem documents through the public API: input/'s reader and writer,
// with the files opened and created as for data files.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <variant>

#include "analysis/input/problem_document.hpp"
#include "analysis/report/output_file.hpp"
#include "korvan/files.hpp"

namespace korvan {

namespace {

Error readError(std::string message) {
  return Error{ErrorKind::cannotReadFile, std::move(message), "", 0};
}

Error writeError(std::string message) {
  return Error{ErrorKind::cannotWriteFile, std::move(message), "", 0};
}

// The generic category reads the number as an errno value, which is what both callers pass.
std::string systemReason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

}  // namespace

Result<std::vector<LayeredProblem>> readProblemDocument(const std::string& path) {
  // The system would end the name at the NUL and open another file. The message leaves the name
  // out for the same reason it is refused.
  if (path.find('\0') != std::string::npos) {
    return readError("cannot open the problem document: its name holds a NUL character");
  }
  const std::string opening = "cannot open the problem document \"" + path + "\": ";
  std::error_code ignored;
  // On some systems a directory opens as a stream and fails only when read, so it is refused by
  // name here. An error of this query itself is ignored, because the open below then reports the
  // reason.
  if (std::filesystem::is_directory(path, ignored))
    return readError(opening + systemReason(EISDIR));
  // A stream need not set errno when it fails to open. Clearing it first keeps an old error out of
  // the message, and EIO stands in when no reason was left.
  errno = 0;
  std::ifstream in(path, std::ios::in | std::ios::binary);
  if (!in.is_open()) return readError(opening + systemReason(errno != 0 ? errno : EIO));
  const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return readError("cannot read the problem document \"" + path + "\"");
  return parseProblemDocument(contents, path);
}

Result<std::vector<LayeredProblem>> parseProblemDocument(std::string_view contents,
                                                         const std::string& name) {
  auto read = input::parseProblemDocument(contents, name);
  // The failure's pointer into the document becomes the Error's field, so the caller can find the
  // value at fault.
  if (auto* failure = std::get_if<input::DocumentFailure>(&read)) {
    return Error{ErrorKind::badDataFile, std::move(failure->message), std::move(failure->pointer),
                 0};
  }
  return std::get<std::vector<LayeredProblem>>(std::move(read));
}

Result<std::string> formatProblemDocument(const std::vector<LayeredProblem>& problems) {
  auto written = input::formatProblemDocument(problems);
  if (auto* failure = std::get_if<input::DocumentFailure>(&written)) {
    return Error{ErrorKind::valueNotWritable, std::move(failure->message),
                 std::move(failure->pointer), 0};
  }
  return std::get<std::string>(std::move(written));
}

Result<void> writeProblemDocument(const std::string& path,
                                  const std::vector<LayeredProblem>& problems) {
  if (path.find('\0') != std::string::npos) {
    return writeError("cannot create the problem document: its name holds a NUL character");
  }
  // The text is made in full before the file is created, so a problem that cannot be written never
  // touches the file at path.
  Result<std::string> text = formatProblemDocument(problems);
  if (!text) return text.error();
  std::error_code error;
  const std::unique_ptr<OutputFile> file = OutputFile::create(path, error);
  if (file == nullptr) {
    return writeError("cannot create the problem document \"" + path + "\": " + error.message());
  }
  file->stream() << *text;
  // The insertion above is not checked by itself; a failed write is reported through the result of
  // close.
  if (!file->close()) return writeError("cannot write the problem document \"" + path + "\"");
  return {};
}

}  // namespace korvan
