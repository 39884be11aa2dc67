/*
 * Runs one task at a time on a fixed set of threads: runTask publishes the function and context
 * under the mutex, raises the generation, works as worker 0 itself and waits until the others have
 * counted running_ down to 0.
 */
#include "analysis/driver/worker_set.hpp"

namespace korvan {

WorkerSet::WorkerSet(int threadCount) : threadCount_(threadCount < 1 ? 1 : threadCount) {
  threads_.reserve(static_cast<std::size_t>(threadCount_ - 1));
  for (int worker = 1; worker < threadCount_; ++worker) {
    threads_.emplace_back([this, worker] { serve(worker); });
  }
}

WorkerSet::~WorkerSet() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  started_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerSet::runTask(TaskFunction function, void* context) {
  {
    const std::lock_guard lock(mutex_);
    function_ = function;
    context_ = context;
    running_ = threadCount_ - 1;
    ++generation_;
  }
  started_.notify_all();
  function(context, 0);
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return running_ == 0; });
}

void WorkerSet::serve(int worker) {
  std::uint64_t seen = 0;
  for (;;) {
    TaskFunction function = nullptr;
    void* context = nullptr;
    {
      std::unique_lock lock(mutex_);
      // The generation, not the notification, tells of a task: a worker that comes late to the
      // wait still sees that generation_ differs from seen.
      started_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      function = function_;
      context = context_;
    }
    function(context, worker);
    bool last = false;
    {
      const std::lock_guard lock(mutex_);
      last = --running_ == 0;
    }
    if (last) finished_.notify_one();
  }
}

}  // namespace korvan
