#pragma once
// The problem data file, read through its descriptor so that no wait on it
// outlasts an interrupt: opening a FIFO that has no writer yet ends once an
// interrupt has been caught (the wait is a poll that looks at the flag a
// few times a second), and a read that waits for a slow writer ends as the
// keyboard's does. A regular file reads as through any stream.

#include <istream>
#include <memory>
#include <string>
#include <system_error>

#include "common/interrupts.hpp"
#include "common/keyboard_buffer.hpp"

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
  InputFile(int descriptor, const Interrupts& interrupts)
      : descriptor_(descriptor), buffer_(descriptor, interrupts), stream_(&buffer_) {}

  int descriptor_;
  // Its waits end at an interrupt, as the keyboard's do.
  KeyboardBuffer buffer_;
  std::istream stream_;
};

}  // namespace korvan
