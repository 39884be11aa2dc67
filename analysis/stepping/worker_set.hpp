#pragma once
// A fixed set of threads that one large problem is split over. The threads
// are started when the set is made and joined when it is destroyed, so that
// solving a problem with it starts no thread and allocates nothing.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace korvan {

class WorkerSet {
 public:
  // threadCount threads in all (at least 1): the caller's own and
  // threadCount - 1 started here.
  explicit WorkerSet(int threadCount);
  ~WorkerSet();
  WorkerSet(const WorkerSet&) = delete;
  WorkerSet& operator=(const WorkerSet&) = delete;

  int threadCount() const { return threadCount_; }

  // Calls task(0) on the calling thread and task(worker) on every other
  // worker that joins before task(0) has returned, and returns when every
  // call has returned. A busy machine may keep a thread from joining in
  // time, so a task claims its work as it goes (nothing may wait for a
  // given worker) and task(0) leaves none unclaimed. The task must not
  // throw. One run at a time.
  template <typename Task>
  void run(Task& task) {
    runTask([](void* context, int worker) { (*static_cast<Task*>(context))(worker); }, &task);
  }

 private:
  using TaskFunction = void (*)(void*, int);
  void runTask(TaskFunction function, void* context);
  void serve(int worker);

  int threadCount_ = 1;
  std::vector<std::thread> threads_;
  // A run is short (a problem makes a few dozen), so a waiting thread
  // first watches the atomics for a while before it sleeps on the
  // condition variables; a change of state that a sleeper waits for is
  // made under the mutex.
  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable finished_;
  std::atomic<std::uint64_t> generation_ = 0;  // counts the runs
  std::atomic<bool> open_ = false;             // helper threads may still join the run
  std::atomic<int> joined_ = 0;                // helper threads in the current run
  std::atomic<bool> stopping_ = false;
  TaskFunction function_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace korvan
