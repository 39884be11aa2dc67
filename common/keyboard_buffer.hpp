#pragma once
// The keyboard as a stream buffer over a descriptor, for programs that
// catch interrupts: a wait for input ends, as the end of the input, once
// an interrupt has been caught. The signals are blocked from the check of
// the flag to the start of the wait, which unblocks them atomically, so a
// signal cannot slip in between and leave the program waiting. korvan
// reads its problem data file through one too, for a FIFO whose writer is
// slow.

#include <array>
#include <streambuf>

#include "common/interrupts.hpp"

namespace korvan {

class KeyboardBuffer final : public std::streambuf {
 public:
  KeyboardBuffer(int descriptor, const Interrupts& interrupts)
      : descriptor_(descriptor), interrupts_(interrupts) {}

 protected:
  int_type underflow() override;

 private:
  int descriptor_;
  const Interrupts& interrupts_;
  std::array<char, 4096> buffer_{};
};

}  // namespace korvan
