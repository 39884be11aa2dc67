#pragma once
// How many threads are inside the analysis at once, for the test that the
// module releases the GIL while a problem is analysed: with the GIL held no
// second thread could enter. The only state of the tests' build of the
// module; it changes no result.

#include <atomic>

namespace korvan::python {

class Concurrency {
 public:
  // Marks one thread inside for the lifetime of the object.
  class Inside {
   public:
    explicit Inside(Concurrency& counter) : counter_(counter) { counter_.enter(); }
    ~Inside() { counter_.inside_.fetch_sub(1); }
    Inside(const Inside&) = delete;
    Inside& operator=(const Inside&) = delete;

   private:
    Concurrency& counter_;
  };

  int inside() const { return inside_.load(); }
  // The greatest number of threads that were inside at once since reset().
  int most() const { return most_.load(); }
  void reset() { most_.store(inside_.load()); }

 private:
  void enter() {
    const int now = inside_.fetch_add(1) + 1;
    int seen = most_.load();
    while (now > seen && !most_.compare_exchange_weak(seen, now)) {
    }
  }

  std::atomic<int> inside_{0};
  std::atomic<int> most_{0};
};

}  // namespace korvan::python
