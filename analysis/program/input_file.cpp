#include "analysis/program/input_file.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvan {

namespace {

// How long one poll waits before the interrupt flag is looked at again: a
// signal delivered to another thread does not end this thread's poll.
constexpr int pollMilliseconds = 50;

enum class Wait { ready, interrupted };

// Waits until the descriptor can be read (or its writer has gone).
Wait waitUntilReadable(int descriptor, const Interrupts& interrupts) {
  for (;;) {
    if (interrupts.caught() != 0) return Wait::interrupted;
    pollfd input{descriptor, POLLIN, 0};
    const int ready = poll(&input, 1, pollMilliseconds);
    if (ready > 0) return Wait::ready;
    if (ready < 0 && errno != EINTR) return Wait::ready;  // the read says what is wrong
  }
}

}  // namespace

std::unique_ptr<InputFile> InputFile::open(const std::string& name, const Interrupts& interrupts,
                                           std::error_code& error) {
  // Non-blocking: opening a FIFO does not wait for its writer here.
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = std::error_code(errno, std::generic_category());
    return nullptr;
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
    // A directory opens for reading but holds no lines.
    error = S_ISDIR(status.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                    : std::error_code(errno, std::generic_category());
    ::close(descriptor);
    return nullptr;
  }
  // A FIFO without a writer reads as ended at once; the file is there once
  // a writer has come (a poll of such a FIFO waits for one). The reads
  // then wait as the keyboard's do.
  if (S_ISFIFO(status.st_mode) && waitUntilReadable(descriptor, interrupts) == Wait::interrupted) {
    error = std::make_error_code(std::errc::interrupted);
    ::close(descriptor);
    return nullptr;
  }
  // Blocking again: a read waits for the writer's next lines.
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  error.clear();
  return std::unique_ptr<InputFile>(new InputFile(descriptor, interrupts));
}

InputFile::~InputFile() {
  ::close(descriptor_);
}

}  // namespace korvan
