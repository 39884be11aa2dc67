#include "common/keyboard_buffer.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace korvan {

namespace {

// Blocks SIGINT, SIGTERM and SIGHUP while it lives; `outside` is the mask before.
class InterruptsBlocked {
 public:
  InterruptsBlocked() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    sigaddset(&interrupts, SIGHUP);
    sigprocmask(SIG_BLOCK, &interrupts, &outside);
  }
  ~InterruptsBlocked() { sigprocmask(SIG_SETMASK, &outside, nullptr); }
  InterruptsBlocked(const InterruptsBlocked&) = delete;
  InterruptsBlocked& operator=(const InterruptsBlocked&) = delete;

  sigset_t outside;
};

}  // namespace

KeyboardBuffer::int_type KeyboardBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    {
      InterruptsBlocked blocked;
      if (interrupts_.caught() != 0) return traits_type::eof();
      // Waits with the mask from before, so the signals reach the handler
      // only here, and the wait then ends with EINTR.
      pollfd input{descriptor_, POLLIN, 0};
      if (ppoll(&input, 1, nullptr, &blocked.outside) < 0) {
        if (errno == EINTR) continue;
        return traits_type::eof();
      }
    }
    const ssize_t count = read(descriptor_, buffer_.data(), buffer_.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
    return traits_type::to_int_type(*gptr());
  }
}

}  // namespace korvan
