#include "analysis/stepping/worker_set.hpp"

namespace korvan {

namespace {

// About 20 to 50 microseconds of watching before a waiting thread sleeps.
constexpr int watchRounds = 4000;

void pause() {
#if defined(__x86_64__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

template <typename Done>
bool watch(Done&& done) {
  for (int k = 0; k < watchRounds; ++k) {
    if (done()) return true;
    pause();
  }
  return done();
}

}  // namespace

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
    open_ = true;
    generation_.fetch_add(1);
  }
  started_.notify_all();
  function(context, 0);
  // No one joins any more; wait for those who did. A helper counts itself
  // in before it looks whether the run is open, so either this wait sees
  // it or it sees the run closed. (The count is never reset: a helper late
  // for an earlier run may be counted in at any time, and counts itself
  // out again.)
  open_ = false;
  if (watch([this] { return joined_.load() == 0; })) return;
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [this] { return joined_.load() == 0; });
}

void WorkerSet::serve(int worker) {
  std::uint64_t seen = 0;
  for (;;) {
    const auto news = [&] { return stopping_.load() || generation_.load() != seen; };
    if (!watch(news)) {
      std::unique_lock lock(mutex_);
      started_.wait(lock, news);
    }
    if (stopping_) return;
    joined_.fetch_add(1);
    TaskFunction function = nullptr;
    void* context = nullptr;
    {
      const std::lock_guard lock(mutex_);
      seen = generation_.load();
      if (open_.load()) {
        function = function_;
        context = context_;
      }
    }
    if (function != nullptr) function(context, worker);
    if (joined_.fetch_sub(1) == 1) {
      const std::lock_guard lock(mutex_);
      finished_.notify_one();
    }
  }
}

}  // namespace korvan
