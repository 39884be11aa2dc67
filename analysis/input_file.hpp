#pragma once
// The problem data file, read through its descriptor so that no wait on it
// outlasts an interrupt: opening a FIFO that has no writer yet, or reading
// one whose writer is slow, ends once an interrupt has been caught (the
// wait is a poll that looks at the flag a few times a second). A regular
// file reads as through any stream.

#include <array>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <system_error>

#include "common/interrupts.hpp"

namespace korvan {

class InputFile {
 public:
  // Opens the file for reading; nullptr with the system's reason in error
  // (std::errc::interrupted when an interrupt ended the wait for a FIFO's
  // writer). A directory is refused (is_a_directory).
  static std::unique_ptr<InputFile> open(const std::string& name, const Interrupts& interrupts,
                                         std::error_code& error);

  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Ends as at the end of the file when an interrupt ends a wait.
  std::istream& stream() { return stream_; }

 private:
  class Buffer final : public std::streambuf {
   public:
    Buffer(int descriptor, const Interrupts& interrupts)
        : descriptor_(descriptor), interrupts_(interrupts) {}

   protected:
    int_type underflow() override;

   private:
    int descriptor_;
    const Interrupts& interrupts_;
    std::array<char, 65536> buffer_{};
  };

  InputFile(int descriptor, const Interrupts& interrupts)
      : descriptor_(descriptor), buffer_(descriptor, interrupts), stream_(&buffer_) {}

  int descriptor_;
  Buffer buffer_;
  std::istream stream_;
};

}  // namespace korvan
