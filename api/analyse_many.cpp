// analyseMany(): the problems handed out one at a time from a shared
// counter to threads that each hold an Analyser, so that a slow problem
// holds up no other thread.

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "common/available_cores.hpp"
#include "korvan/batch.hpp"

namespace korvan {

namespace {

// The first exception of any thread, kept until every thread has ended.
class FirstFault {
 public:
  void keep(std::exception_ptr fault) {
    const std::lock_guard lock(mutex_);
    if (!fault_) fault_ = std::move(fault);
  }
  void rethrow() const {
    if (fault_) std::rethrow_exception(fault_);
  }

 private:
  std::mutex mutex_;
  std::exception_ptr fault_;
};

void numbered(Result<Results>& result, std::size_t index) {
  if (!result) {
    Error error = result.error();
    error.problem = static_cast<int>(std::min<std::size_t>(index + 1, 2147483647));
    result = std::move(error);
  }
}

}  // namespace

Result<void> analyseMany(std::size_t count, const ProblemMaker& problem, const ResultTaker& take,
                         const BatchOptions& options) {
  if (options.jobs < 0) {
    return Error{ErrorKind::invalidChoice,
                 "THE NUMBER OF JOBS " + std::to_string(options.jobs) + " IS NEGATIVE", "jobs", 0};
  }
  // The choice is refused before any problem is made.
  Result<Analyser> first = Analyser::create(options.choice);
  if (!first) return first.error();
  if (count == 0) return {};
  const int cores = availableCores();
  const std::size_t threads = std::min<std::size_t>(
      count, static_cast<std::size_t>(options.jobs == 0 ? cores : std::min(options.jobs, cores)));

  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopping{false};
  FirstFault fault;
  const auto work = [&](Analyser& analyser) {
    try {
      while (!stopping.load(std::memory_order_relaxed)) {
        const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
        if (index >= count) return;
        Result<Results> result = analyser.analyse(problem(index));
        numbered(result, index);
        take(index, std::move(result));
      }
    } catch (...) {
      stopping.store(true);
      fault.keep(std::current_exception());
    }
  };
  {
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
      helpers.emplace_back([&] {
        // Made on the thread that uses it: its workspace is touched first
        // there, in that thread's memory.
        try {
          Result<Analyser> own = Analyser::create(options.choice);
          if (own) work(*own);
        } catch (...) {
          stopping.store(true);
          fault.keep(std::current_exception());
        }
      });
    }
    work(*first);
  }
  fault.rethrow();
  return {};
}

Result<std::vector<Result<Results>>> analyseMany(const std::vector<PavementProblem>& problems,
                                                 const BatchOptions& options) {
  // Every slot is written once by the thread that analysed its problem.
  std::vector<std::optional<Result<Results>>> found(problems.size());
  const Result<void> ran = analyseMany(
      problems.size(), [&](std::size_t i) { return problems[i]; },
      [&](std::size_t i, Result<Results>&& result) { found[i].emplace(std::move(result)); },
      options);
  if (!ran) return ran.error();
  std::vector<Result<Results>> results;
  results.reserve(problems.size());
  for (std::optional<Result<Results>>& result : found) results.push_back(std::move(*result));
  return results;
}

}  // namespace korvan
