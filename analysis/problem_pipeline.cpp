#include "analysis/problem_pipeline.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace korvan {

namespace {

enum class SlotState { free, read, working, done };

struct Slot {
  ReadProblem read;
  ProblemPiece piece;
  SlotState state = SlotState::free;
  // Copied from read when it is handed on, for the writer to take under
  // the lock while a worker has the problem.
  std::int32_t number = 0;
  bool analysed = true;
  std::exception_ptr readFault;  // set with the state, under the lock
  std::exception_ptr workFault;
};

// The shared state of a threaded run. Item s (0-based, in reading order)
// lives in slot s % slots_.size() from the time it is read until it is
// written.
class Pipeline {
 public:
  Pipeline(int workers, const PipelineStages& stages)
      : stages_(stages), slots_(2 * static_cast<std::size_t>(workers)) {}

  PipelineEnd run(int workers);

 private:
  void readProblems();
  void workOnProblems(int worker);
  void stop();
  // Waits until ready() holds; false when the stages' abandon() said to
  // give up first.
  template <typename Ready>
  bool waitUnlessAbandoned(std::unique_lock<std::mutex>& lock, Ready ready);

  const PipelineStages& stages_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable slotFreed_;     // the reader waits on it
  std::condition_variable problemRead_;   // the workers wait on it
  std::condition_variable stateChanged_;  // the writer waits on it
  std::int64_t readCount_ = 0;            // items handed on by the reader
  std::int64_t takenCount_ = 0;           // items taken by a worker
  std::int64_t writtenCount_ = 0;         // items written and their slots free
  bool readingEnded_ = false;
  bool stopping_ = false;
};

void Pipeline::readProblems() {
  const auto window = static_cast<std::int64_t>(slots_.size());
  for (std::int64_t item = 0;; ++item) {
    Slot* slot = nullptr;
    {
      std::unique_lock lock(mutex_);
      slotFreed_.wait(lock, [&] { return stopping_ || item - writtenCount_ < window; });
      if (stopping_) return;
      slot = &slots_[static_cast<std::size_t>(item % window)];
    }
    bool more = true;
    std::exception_ptr fault;
    try {
      more = stages_.read(slot->read);
    } catch (...) {
      fault = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    if (more) {
      slot->number = slot->read.number;
      slot->analysed = slot->read.analysed;
      slot->readFault = fault;
      slot->state = SlotState::read;
      ++readCount_;
    }
    if (!more || fault) {
      readingEnded_ = true;
      problemRead_.notify_all();  // every worker that waits may end
      stateChanged_.notify_one();
      return;
    }
    // One worker for the problem; the writer only when it waits for it
    // (problems are read in order, so it waits for no later one).
    problemRead_.notify_one();
    if (item == writtenCount_) stateChanged_.notify_one();
  }
}

void Pipeline::workOnProblems(int worker) {
  const auto window = static_cast<std::int64_t>(slots_.size());
  for (;;) {
    Slot* slot = nullptr;
    std::int64_t item = 0;
    {
      std::unique_lock lock(mutex_);
      problemRead_.wait(lock,
                        [&] { return stopping_ || takenCount_ < readCount_ || readingEnded_; });
      if (stopping_ || takenCount_ == readCount_) return;
      item = takenCount_++;
      slot = &slots_[static_cast<std::size_t>(item % window)];
      slot->state = SlotState::working;
    }
    std::exception_ptr fault;
    if (!slot->readFault) {
      try {
        slot->piece = stages_.work(slot->read, worker);
      } catch (...) {
        fault = std::current_exception();
      }
    }
    const std::lock_guard lock(mutex_);
    slot->workFault = fault;
    slot->state = SlotState::done;
    // The writer waits for the problem after the last one written only.
    if (item == writtenCount_) stateChanged_.notify_one();
  }
}

void Pipeline::stop() {
  const std::lock_guard lock(mutex_);
  stopping_ = true;
  slotFreed_.notify_all();
  problemRead_.notify_all();
}

template <typename Ready>
bool Pipeline::waitUnlessAbandoned(std::unique_lock<std::mutex>& lock, Ready ready) {
  if (!stages_.abandon) {
    stateChanged_.wait(lock, ready);
    return true;
  }
  constexpr auto look = std::chrono::milliseconds(50);
  while (!stateChanged_.wait_for(lock, look, ready)) {
    if (stages_.abandon()) return false;
  }
  return true;
}

PipelineEnd Pipeline::run(int workers) {
  std::vector<std::jthread> threads;
  // Stops and joins the threads however the writer leaves: at the end, on
  // a write that ends the run, or by an exception. A worker finishes the
  // problem it has in hand first. An abandoned run leaves them running.
  struct Joiner {
    Pipeline& pipeline;
    std::vector<std::jthread>& threads;
    bool abandoned = false;
    ~Joiner() {
      pipeline.stop();
      if (abandoned) {
        for (std::jthread& thread : threads) thread.detach();
      }
      threads.clear();
    }
  } joiner{*this, threads};
  threads.reserve(static_cast<std::size_t>(workers) + 1);
  threads.emplace_back([this] { readProblems(); });
  for (int w = 0; w < workers; ++w) threads.emplace_back([this, w] { workOnProblems(w); });

  const auto window = static_cast<std::int64_t>(slots_.size());
  for (std::int64_t item = 0;; ++item) {
    Slot* slot = nullptr;
    {
      std::unique_lock lock(mutex_);
      if (!waitUnlessAbandoned(lock, [&] { return item < readCount_ || readingEnded_; })) {
        joiner.abandoned = true;
        return PipelineEnd::abandoned;
      }
      if (item == readCount_) return PipelineEnd::finished;
      slot = &slots_[static_cast<std::size_t>(item % window)];
    }
    if (!slot->readFault && !stages_.announce(slot->number, slot->analysed)) {
      return PipelineEnd::finished;
    }
    {
      std::unique_lock lock(mutex_);
      if (!waitUnlessAbandoned(lock, [&] { return slot->state == SlotState::done; })) {
        joiner.abandoned = true;
        return PipelineEnd::abandoned;
      }
    }
    if (slot->readFault) std::rethrow_exception(slot->readFault);
    if (slot->workFault) std::rethrow_exception(slot->workFault);
    const bool goOn = stages_.write(slot->piece);
    {
      const std::lock_guard lock(mutex_);
      slot->state = SlotState::free;
      slot->readFault = nullptr;
      slot->workFault = nullptr;
      ++writtenCount_;
      slotFreed_.notify_one();
    }
    if (!goOn) return PipelineEnd::finished;
  }
}

}  // namespace

PipelineEnd runPipeline(int workers, const PipelineStages& stages) {
  if (workers <= 1 && !stages.abandon) {
    ReadProblem read;
    while (stages.read(read)) {
      if (!stages.announce(read.number, read.analysed)) return PipelineEnd::finished;
      if (!stages.write(stages.work(read, 0))) return PipelineEnd::finished;
    }
    return PipelineEnd::finished;
  }
  const int threads = std::max(workers, 1);
  auto pipeline = std::make_unique<Pipeline>(threads, stages);
  const PipelineEnd end = pipeline->run(threads);
  // The threads left running use the pipeline's state until the process
  // ends: it stays.
  if (end == PipelineEnd::abandoned) static_cast<void>(pipeline.release());
  return end;
}

}  // namespace korvan
