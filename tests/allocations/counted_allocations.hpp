#pragma once
// What the global operator new has been asked for. A test binary linked
// with korvan_counted_allocations has operator new replaced by one that
// counts every call, on every thread and the nothrow form included, and
// keeps the largest size asked for.

#include <cstddef>

namespace korvan::testing {

struct Allocations {
  std::size_t count = 0;
  std::size_t largest = 0;  // bytes
};

// Since the program started or the last reset.
Allocations allocationsSoFar();
void resetAllocations();

inline std::size_t allocationCount() {
  return allocationsSoFar().count;
}

// The allocations of one call.
template <class Call>
Allocations allocationsOf(Call&& call) {
  resetAllocations();
  call();
  return allocationsSoFar();
}

}  // namespace korvan::testing
