// The pipeline on its own, with stages that only count: pieces are written
// in reading order however the work is spread over the workers and however
// long each takes, and whatever the batch size; no more than 2 N batches
// are in flight; a write that ends the run, or an exception of a stage,
// stops it in that problem's place, also in the middle of a batch.

#include "analysis/program/problem_pipeline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace korvan {
namespace {

// Stages over problems 1 to count. A work takes a few microseconds more or
// less by the problem's number, so that later problems are often finished
// before earlier ones.
class CountingStages {
 public:
  explicit CountingStages(int count) : count_(count) {}

  int throwInWork = 0;                    // the problem whose work throws; 0: none
  int throwInRead = 0;                    // the problem whose reading throws
  int lastWritten = 0;                    // the write of this problem ends the run; 0: none
  int lastAnnounced = 0;                  // the announcement of this problem ends the run; 0: none
  std::chrono::microseconds workTime{0};  // each work at least this long

  PipelineStages stages() {
    return {[this](ReadProblem& next) {
              if (read_ == count_) return false;
              next.number = ++read_;
              if (next.number == throwInRead) throw std::runtime_error("read");
              const int flying = ++inFlight_;
              const std::lock_guard lock(mutex_);
              mostInFlight_ = std::max(mostInFlight_, flying);
              return true;
            },
            [this](ReadProblem& problem, int) {
              const int working = ++working_;
              {
                const std::lock_guard lock(mutex_);
                mostWorking_ = std::max(mostWorking_, working);
              }
              std::this_thread::sleep_for(workTime +
                                          std::chrono::microseconds((problem.number * 37) % 200));
              --working_;
              if (problem.number == throwInWork) throw std::runtime_error("work");
              ProblemOutput piece;
              piece.number = problem.number;
              return piece;
            },
            [this](std::int32_t number, bool) {
              announced.push_back(number);
              order.push_back(number);
              return number != lastAnnounced;
            },
            [this](const ProblemOutput& piece) {
              written.push_back(piece.number);
              order.push_back(-piece.number);
              --inFlight_;
              return piece.number != lastWritten;
            },
            {},
            {}};
  }

  int reads() const { return read_; }
  int mostInFlight() const { return mostInFlight_; }
  int mostWorking() const { return mostWorking_; }

  // On the calling thread only.
  std::vector<int> announced;
  std::vector<int> written;
  std::vector<int> order;  // announcements n and writes -n as they came

  // Each announcement right before its write, for problems 1 to count.
  std::vector<int> announcedThenWritten() const {
    std::vector<int> both;
    for (int n = 1; n <= count_; ++n) both.insert(both.end(), {n, -n});
    return both;
  }

 private:
  int count_;
  std::atomic<int> read_ = 0;  // the reader's own; read by the test afterwards
  std::atomic<int> inFlight_ = 0;
  std::atomic<int> working_ = 0;
  std::mutex mutex_;
  int mostInFlight_ = 0;
  int mostWorking_ = 0;
};

std::vector<int> oneTo(int last) {
  std::vector<int> numbers;
  for (int n = 1; n <= last; ++n) numbers.push_back(n);
  return numbers;
}

// (workers, problems per batch)
class PipelineWorkers : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  int workers() const { return std::get<0>(GetParam()); }
  int batch() const { return std::get<1>(GetParam()); }
  // The most problems read and not yet written.
  int window() const { return workers() == 1 ? 1 : 2 * workers() * batch(); }
  void run(CountingStages& counting) { runPipeline(workers(), counting.stages(), batch()); }
};

TEST_P(PipelineWorkers, WritesInReadingOrderWithinAWindowOfTwoBatchesPerWorker) {
  CountingStages counting(150);
  run(counting);
  EXPECT_EQ(counting.written, oneTo(150));
  EXPECT_EQ(counting.announced, oneTo(150));
  EXPECT_EQ(counting.order, counting.announcedThenWritten());
  EXPECT_LE(counting.mostInFlight(), window());
  EXPECT_LE(counting.mostWorking(), workers());
}

TEST_P(PipelineWorkers, WriteThatEndsTheRunIsTheLast) {
  CountingStages counting(150);
  counting.lastWritten = 40;
  run(counting);
  EXPECT_EQ(counting.written, oneTo(40));
  EXPECT_EQ(counting.announced, oneTo(40));
  // The reader stops within the window.
  EXPECT_LE(counting.reads(), 40 + window());
}

// As an interrupt seen between two problems ends the run.
TEST_P(PipelineWorkers, AnnouncementThatEndsTheRunLeavesItsProblemUnwritten) {
  CountingStages counting(150);
  counting.lastAnnounced = 40;
  run(counting);
  EXPECT_EQ(counting.written, oneTo(39));
  EXPECT_EQ(counting.announced, oneTo(40));
}

TEST_P(PipelineWorkers, ExceptionOfAWorkComesOutInItsProblemsPlace) {
  for (const int failing : {1, 25, 27, 150}) {
    CountingStages counting(150);
    counting.throwInWork = failing;
    EXPECT_THROW(run(counting), std::runtime_error);
    EXPECT_EQ(counting.written, oneTo(failing - 1)) << failing;
  }
}

TEST_P(PipelineWorkers, ExceptionOfTheReaderComesOutInItsProblemsPlace) {
  for (const int failing : {1, 25, 27, 150}) {
    CountingStages counting(150);
    counting.throwInRead = failing;
    EXPECT_THROW(run(counting), std::runtime_error);
    EXPECT_EQ(counting.written, oneTo(failing - 1)) << failing;
    EXPECT_EQ(counting.reads(), failing);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, PipelineWorkers,
                         ::testing::Values(std::tuple{1, 1}, std::tuple{2, 1}, std::tuple{3, 1},
                                           std::tuple{8, 1}, std::tuple{2, 5}, std::tuple{3, 4},
                                           std::tuple{8, 16}),
                         [](const auto& info) {
                           return std::to_string(std::get<0>(info.param)) + "Workers" +
                                  std::to_string(std::get<1>(info.param)) + "PerBatch";
                         });

TEST(Pipeline, BatchesAreOneProblemForFewProblemsAndAtMostSixteen) {
  struct Case {
    std::int64_t problems;
    int workers, batch;
  };
  for (const Case c :
       {Case{0, 8, 1}, Case{100, 8, 1}, Case{255, 8, 1}, Case{256, 8, 2}, Case{1000, 4, 15},
        Case{10000, 8, 16}, Case{10000000, 15, 16}, Case{50, 1, 3}}) {
    EXPECT_EQ(problemsPerBatch(c.problems, c.workers), c.batch) << c.problems << " " << c.workers;
  }
}

TEST(Pipeline, NothingToReadWritesNothing) {
  for (const int workers : {1, 4}) {
    CountingStages counting(0);
    runPipeline(workers, counting.stages());
    EXPECT_TRUE(counting.written.empty());
    EXPECT_TRUE(counting.announced.empty());
  }
}

// Problems that each take a while are worked on at once.
TEST(Pipeline, WorkersWorkAtOnce) {
  CountingStages counting(24);
  counting.workTime = std::chrono::milliseconds(3);
  runPipeline(4, counting.stages());
  EXPECT_EQ(counting.written, oneTo(24));
  EXPECT_GE(counting.mostWorking(), 2);
}

}  // namespace
}  // namespace korvan
