#include "analysis/report/output_file.hpp"

#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvan {

std::unique_ptr<OutputFile> OutputFile::create(const std::string& name, std::error_code& error) {
  // "x": fail if the file exists, checked and created in one step.
  errno = 0;
  std::FILE* file = std::fopen(name.c_str(), "wx");
  if (file == nullptr) {
    error = std::error_code(errno != 0 ? errno : EIO, std::generic_category());
    return nullptr;
  }
  error.clear();
  return std::unique_ptr<OutputFile>(new OutputFile(file, name));
}

OutputFile::~OutputFile() {
  close();
}

bool OutputFile::commit() {
  if (file_ == nullptr) return false;
  if (stream_.flush()) {
    committed_ = ftello(file_);
    return true;
  }
  cutBack();
  return false;
}

void OutputFile::cutBack() {
  // The part that did not fit is dropped, and the file ends where the last
  // whole piece did; the space freed may take the line that says why.
  __fpurge(file_);
  clearerr(file_);
  if (ftruncate(fileno(file_), committed_) == 0) fseeko(file_, committed_, SEEK_SET);
  stream_.clear();
}

bool OutputFile::close() {
  if (file_ == nullptr) return true;
  stream_.flush();
  const bool written = static_cast<bool>(stream_);
  if (!written) cutBack();
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return written && closed;
}

void OutputFile::discard() {
  if (file_ == nullptr) return;
  struct stat opened {};
  struct stat named {};
  const bool same = fstat(fileno(file_), &opened) == 0 && stat(name_.c_str(), &named) == 0 &&
                    opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
  std::fclose(file_);
  file_ = nullptr;
  if (same) unlink(name_.c_str());
}

OutputFile::Buffer::int_type OutputFile::Buffer::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof())) {
    return traits_type::not_eof(character);
  }
  if (std::fputc(traits_type::to_char_type(character), file_) == EOF) {
    return traits_type::eof();
  }
  return character;
}

std::streamsize OutputFile::Buffer::xsputn(const char* text, std::streamsize count) {
  return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<std::size_t>(count), file_));
}

int OutputFile::Buffer::sync() {
  return std::fflush(file_) == 0 ? 0 : -1;
}

}  // namespace korvan
