// The worker set: every item of a run's work is done exactly once whichever
// threads join, runs follow one another without end, and a thread late for
// one run neither loses nor blocks the next (a fault there once hung the
// set after some hundreds of short runs).

#include "analysis/stepping/worker_set.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

namespace korvan {
namespace {

// Runs `runs` runs of `items` items each on threadCount threads; false when
// an item was done twice or not at all.
bool manyRuns(int threadCount, int runs, int items) {
  WorkerSet workers(threadCount);
  std::array<std::atomic<int>, 64> done{};
  for (int run = 0; run < runs; ++run) {
    for (auto& d : done) d = 0;
    std::atomic<int> next = 0;
    auto task = [&](int worker) {
      for (int k = next.fetch_add(1); k < items; k = next.fetch_add(1)) {
        done[k].fetch_add(1);
        // Now and then a thread falls behind, as on a busy machine.
        if ((k + run + worker) % 17 == 0) std::this_thread::yield();
      }
    };
    workers.run(task);
    for (int k = 0; k < items; ++k) {
      if (done[k] != 1) return false;
    }
  }
  return true;
}

TEST(WorkerSet, DoesEveryItemOnceOverManyShortRuns) {
  // On a watch: a hang fails here instead of holding the whole test run.
  auto result = std::async(std::launch::async, [] {
    return manyRuns(1, 200, 40) && manyRuns(3, 3000, 5) && manyRuns(8, 3000, 40) &&
           manyRuns(16, 500, 64);
  });
  if (result.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the worker set hangs";
    std::abort();
  }
  EXPECT_TRUE(result.get());
}

TEST(WorkerSet, CountsAtLeastOneThread) {
  EXPECT_EQ(WorkerSet(0).threadCount(), 1);
  EXPECT_EQ(WorkerSet(-3).threadCount(), 1);
  EXPECT_EQ(WorkerSet(4).threadCount(), 4);
}

}  // namespace
}  // namespace korvan
