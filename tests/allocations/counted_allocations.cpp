// The replaced global operator new of the allocation tests.

#include "tests/allocations/counted_allocations.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Worker threads count here too.
std::atomic<std::size_t> allocationCalls = 0;
std::atomic<std::size_t> largestAllocation = 0;

void* counted(std::size_t size) noexcept {
  ++allocationCalls;
  std::size_t largest = largestAllocation.load();
  while (largest < size && !largestAllocation.compare_exchange_weak(largest, size)) {
  }
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace korvan::testing {

Allocations allocationsSoFar() {
  return {allocationCalls.load(), largestAllocation.load()};
}

void resetAllocations() {
  allocationCalls = 0;
  largestAllocation = 0;
}

}  // namespace korvan::testing

// Out of line, the new and the deletes: inlined into a caller, GCC takes
// the free of what the replaced operator new returned for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return counted(size);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
// The array forms too: the library makes its largest buffers with new[],
// and under the sanitizers their own new[] would not come here.
[[gnu::noinline]] void* operator new[](std::size_t size) {
  if (void* p = counted(size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return counted(size);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
