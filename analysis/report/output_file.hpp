#pragma once
// A file that korvan writes (the report, the CSV and the JSON file): created
// exclusively, so that an existing file is never opened for writing (the
// test for existence and the creation are one atomic step), and written
// through an ordinary std::ostream.

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>

namespace korvan {

class OutputFile {
 public:
  // Creates the file; nullptr when a file of that name exists or the file
  // cannot be created, with the system's reason in error.
  static std::unique_ptr<OutputFile> create(const std::string& name, std::error_code& error);

  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& name() const { return name_; }
  std::ostream& stream() { return stream_; }

  // Pushes what the stream holds to the file, and marks its end as the end
  // of a whole piece (a problem's section or rows). False when it cannot be
  // written (a full disk, the limit on file sizes): the file is then cut
  // back to the end of the last whole piece, so that it holds no part of a
  // section or a row, and the stream is ready for a line that says why.
  bool commit();

  // Flushes and closes the file; false when either failed (a full disk, a
  // network file system that reports its errors only then). What the last
  // flush could not write in full is cut back as by commit().
  bool close();

  // Closes the file and removes it, for a run that ends before it wrote
  // anything of use. A name that no longer leads to this file (replaced
  // since it was created) is left alone.
  void discard();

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

  OutputFile(std::FILE* file, std::string name)
      : name_(std::move(name)), file_(file), buffer_(file), stream_(&buffer_) {}

  void cutBack();

  std::string name_;
  std::FILE* file_;      // nullptr once closed
  off_t committed_ = 0;  // the end of the last whole piece
  Buffer buffer_;
  std::ostream stream_;
};

}  // namespace korvan
