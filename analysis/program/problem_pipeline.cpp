#include "analysis/program/problem_pipeline.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace korvan {

namespace {

enum class SlotState { free, read, working, done };

// A batch ends once its problems hold this many positions: larger problems
// take long enough for a hand-over each, and the output in flight stays
// that of some 2 N problems of 32 positions however large the batch.
constexpr int positionsPerBatch = 32;

// A batch of up to batch consecutive problems, read, worked out and written
// together: one hand-over between the threads for the batch, not for each
// problem, which matters when a problem takes less time than the threads
// take to wake each other.
struct Slot {
  std::vector<ReadProblem> reads;
  std::vector<ProblemOutput> pieces;
  std::size_t count = 0;  // problems read into the slot
  SlotState state = SlotState::free;
  // Copied from reads when the batch is handed on, for the writer to take
  // under the lock while a worker has the problems.
  std::vector<std::int32_t> numbers;
  std::vector<char> analysed;
  std::exception_ptr readFault;  // after the count problems; set with the state, under the lock
  std::exception_ptr workFault;  // of problem workFaultAt; none after it was worked out
  std::size_t workFaultAt = 0;
};

// The shared state of a threaded run. Batch b (0-based, in reading order)
// lives in slot b % slots_.size() from the time it is read until it is
// written.
class Pipeline {
 public:
  Pipeline(int workers, const PipelineStages& stages, int batch)
      : stages_(stages), slots_(2 * static_cast<std::size_t>(workers)) {
    for (Slot& slot : slots_) {
      slot.reads.resize(static_cast<std::size_t>(batch));
      slot.pieces.resize(static_cast<std::size_t>(batch));
      slot.numbers.resize(static_cast<std::size_t>(batch));
      slot.analysed.resize(static_cast<std::size_t>(batch));
    }
  }

  void run(int workers);

 private:
  void readProblems();
  void workOnProblems(int worker);
  void stop();
  // Waits until ready() holds; false when the stages' abandon() said to
  // give up first.
  template <typename Ready>
  bool waitUnlessAbandoned(std::unique_lock<std::mutex>& lock, Ready ready);
  // Writes the pieces of the slot; false when the run ends there.
  bool writeBatch(Slot& slot);

  const PipelineStages& stages_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable slotFreed_;     // the reader waits on it
  std::condition_variable problemRead_;   // the workers wait on it
  std::condition_variable stateChanged_;  // the writer waits on it
  std::int64_t readCount_ = 0;            // batches handed on by the reader
  std::int64_t takenCount_ = 0;           // batches taken by a worker
  std::int64_t writtenCount_ = 0;         // batches written and their slots free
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
    std::size_t count = 0;
    int positions = 0;  // of the batch: its output grows with them
    while (more && !fault && count < slot->reads.size() && positions < positionsPerBatch) {
      try {
        more = stages_.read(slot->reads[count]);
      } catch (...) {
        fault = std::current_exception();
      }
      if (more && !fault) {
        slot->numbers[count] = slot->reads[count].number;
        slot->analysed[count] = static_cast<char>(slot->reads[count].analysed);
        positions += std::max<int>(slot->reads[count].problem.positionCount, 1);
        ++count;
      }
    }
    const std::lock_guard lock(mutex_);
    if (count > 0 || fault) {
      slot->count = count;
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
    // One worker for the batch; the writer only when it waits for it
    // (batches are read in order, so it waits for no later one).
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
    std::size_t k = 0;
    for (; k < slot->count && !fault; ++k) {
      try {
        slot->pieces[k] = stages_.work(slot->reads[k], worker);
      } catch (...) {
        fault = std::current_exception();
      }
    }
    const std::lock_guard lock(mutex_);
    slot->workFault = fault;
    slot->workFaultAt = fault ? k - 1 : slot->count;
    slot->state = SlotState::done;
    // The writer waits for the batch after the last one written only.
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

bool Pipeline::writeBatch(Slot& slot) {
  for (std::size_t k = 0; k < slot.count; ++k) {
    if (!stages_.announce(slot.numbers[k], slot.analysed[k] != 0)) return false;
    if (k == 0) {
      std::unique_lock lock(mutex_);
      if (!waitUnlessAbandoned(lock, [&] { return slot.state == SlotState::done; })) {
        stages_.giveUp();
      }
    }
    if (slot.workFault && k == slot.workFaultAt) std::rethrow_exception(slot.workFault);
    if (!stages_.write(slot.pieces[k])) return false;
  }
  if (slot.readFault) {
    // The problems before the failed read are written; the batch holds
    // nothing that a worker still has.
    std::unique_lock lock(mutex_);
    if (!waitUnlessAbandoned(lock, [&] { return slot.state == SlotState::done; })) {
      stages_.giveUp();
    }
    std::rethrow_exception(slot.readFault);
  }
  return true;
}

void Pipeline::run(int workers) {
  std::vector<std::jthread> threads;
  // Stops and joins the threads however the writer leaves: at the end, on
  // a write that ends the run, or by an exception. A worker finishes the
  // batch it has in hand first.
  struct Joiner {
    Pipeline& pipeline;
    std::vector<std::jthread>& threads;
    ~Joiner() {
      pipeline.stop();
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
        stages_.giveUp();
      }
      if (item == readCount_) return;
      slot = &slots_[static_cast<std::size_t>(item % window)];
    }
    const bool goOn = writeBatch(*slot);
    {
      const std::lock_guard lock(mutex_);
      slot->state = SlotState::free;
      slot->readFault = nullptr;
      slot->workFault = nullptr;
      ++writtenCount_;
      slotFreed_.notify_one();
    }
    if (!goOn) return;
  }
}

// One worker, on the calling thread, and a thread that watches it: while
// the calling thread reads or works out a problem, the watch may give the
// run up; while it announces or writes, it does not.
void runWatched(const PipelineStages& stages) {
  std::mutex mutex;
  std::condition_variable ended;
  bool writing = false;  // the calling thread announces or writes
  bool done = false;
  std::jthread watch([&] {
    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
      // Holding the lock, so the calling thread cannot start to write.
      if (!writing && stages.abandon()) stages.giveUp();
    }
  });
  const auto setWriting = [&](bool now) {
    const std::lock_guard lock(mutex);
    writing = now;
  };
  struct Stopper {
    std::mutex& mutex;
    std::condition_variable& ended;
    bool& done;
    ~Stopper() {
      const std::lock_guard lock(mutex);
      done = true;
      ended.notify_one();
    }
  } stopper{mutex, ended, done};
  ReadProblem read;
  while (stages.read(read)) {
    setWriting(true);
    if (!stages.announce(read.number, read.analysed)) return;
    setWriting(false);
    ProblemOutput piece = stages.work(read, 0);
    setWriting(true);
    if (!stages.write(piece)) return;
    setWriting(false);
  }
}

}  // namespace

int problemsPerBatch(std::int64_t problems, int workers) {
  // Some 16 batches for each worker keep the workers evenly busy to the
  // end of the run; 16 problems to a batch make the hand-overs a small
  // part of the smallest problems' time.
  constexpr std::int64_t batchesPerWorker = 16;
  constexpr std::int64_t most = 16;
  return static_cast<int>(
      std::clamp<std::int64_t>(problems / (batchesPerWorker * std::max(workers, 1)), 1, most));
}

void runPipeline(int workers, const PipelineStages& stages, int batch) {
  if (workers <= 1 && stages.abandon) {
    runWatched(stages);
    return;
  }
  if (workers <= 1) {
    ReadProblem read;
    while (stages.read(read)) {
      if (!stages.announce(read.number, read.analysed)) return;
      if (!stages.write(stages.work(read, 0))) return;
    }
    return;
  }
  Pipeline(workers, stages, std::max(batch, 1)).run(workers);
}

}  // namespace korvan
