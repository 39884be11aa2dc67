#pragma once
// The problem data file being written. It is created new (never over an
// existing file) and flushed after every saved group, so that what was saved
// stays on disk whatever ends the program later.

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "common/field_notation.hpp"

namespace korvan::prep {

class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataFile {
 public:
  // Throws DataFileError when the file exists or cannot be created.
  explicit DataFile(const std::filesystem::path& path);
  // Writes to a stream already open (a memory stream), which it closes at
  // the end; name stands for it in messages.
  DataFile(std::FILE* stream, const std::filesystem::path& name) : path_(name), file_(stream) {}
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  void write(const notation::Layout& layout, std::initializer_list<notation::Value> values = {}) {
    write(layout.format(values));
  }
  void write(const notation::Records& records);
  // Puts every line written so far on disk; throws DataFileError on failure.
  void flush();

  // The file's name as messages give it.
  std::string name() const { return path_.lexically_normal().string(); }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  [[noreturn]] void fail(const std::string& what) const;
};

}  // namespace korvan::prep
