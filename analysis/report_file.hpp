#pragma once
// The report file: created exclusively, so that an existing file is never
// opened for writing (the test for existence and the creation are one
// atomic step), and written through an ordinary std::ostream.

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

namespace korvan {

class ReportFile {
 public:
  // Creates the file; nullptr when a file of that name exists or the file
  // cannot be created.
  static std::unique_ptr<ReportFile> create(const std::string& name);

  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  std::ostream& stream() { return stream_; }

  // Flushes and closes the file; false when either failed (a full disk, a
  // network file system that reports its errors only then).
  bool close();

 private:
  // Hands every character straight to the C stream, which buffers it.
  class Buffer final : public std::streambuf {
   public:
    explicit Buffer(std::FILE* file) : file_(file) {}

   protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    std::FILE* file_;
  };

  explicit ReportFile(std::FILE* file) : file_(file), buffer_(file), stream_(&buffer_) {}

  std::FILE* file_;  // nullptr once closed
  Buffer buffer_;
  std::ostream stream_;
};

}  // namespace korvan
