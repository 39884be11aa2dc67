/*
 * Writes records to the data file by laying them out as text in memory and handing that over in a
 * single fwrite. Failures to create, write or flush go through fail, which adds the system's
 * reason when errno holds one.
 */
#include "prep/data_file.hpp"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "common/visible_text.hpp"

namespace korvan::prep {

DataFile::DataFile(const std::filesystem::path& path) : path_(path) {
  // "x": fail if the file exists, so nothing is ever overwritten.
  file_ = std::fopen(path.c_str(), "wx");
  if (file_ == nullptr) fail("cannot create the data file");
}

DataFile::~DataFile() {
  // The result of closing is not looked at, so a caller who must know that the text arrived calls
  // flush first.
  if (file_ != nullptr) std::fclose(file_);
}

void DataFile::write(const notation::Records& records) {
  std::ostringstream lines;
  notation::writeRecords(lines, records);
  const std::string text = lines.str();
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    fail("cannot write to the data file");
  }
}

void DataFile::flush() {
  errno = 0;
  if (std::fflush(file_) != 0) fail("cannot write to the data file");
}

void DataFile::fail(const std::string& what) const {
  std::string message = what + " \"" + visibleText(path_.lexically_normal().string()) + "\"";
  if (errno != 0) message += ": " + std::string(std::strerror(errno));
  throw DataFileError(message);
}

}  // namespace korvan::prep
