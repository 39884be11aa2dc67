// The pipeline on its own, with stages that only count: pieces are written
// in reading order however the work is spread over the workers and however
// long each takes; no more than 2 N problems are in flight; a write that
// ends the run, or an exception of a stage, stops it in that problem's
// place.

#include "analysis/program/problem_pipeline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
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
              return number != lastAnnounced;
            },
            [this](const ProblemOutput& piece) {
              written.push_back(piece.number);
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

class PipelineWorkers : public ::testing::TestWithParam<int> {};

TEST_P(PipelineWorkers, WritesInReadingOrderWithinAWindowOfTwoPerWorker) {
  const int workers = GetParam();
  CountingStages counting(150);
  runPipeline(workers, counting.stages());
  EXPECT_EQ(counting.written, oneTo(150));
  EXPECT_EQ(counting.announced, oneTo(150));
  EXPECT_LE(counting.mostInFlight(), workers == 1 ? 1 : 2 * workers);
  EXPECT_LE(counting.mostWorking(), workers);
}

TEST_P(PipelineWorkers, WriteThatEndsTheRunIsTheLast) {
  const int workers = GetParam();
  CountingStages counting(150);
  counting.lastWritten = 40;
  runPipeline(workers, counting.stages());
  EXPECT_EQ(counting.written, oneTo(40));
  EXPECT_EQ(counting.announced, oneTo(40));
  // The reader stops within the window.
  EXPECT_LE(counting.reads(), 40 + 2 * workers);
}

// As an interrupt seen between two problems ends the run.
TEST_P(PipelineWorkers, AnnouncementThatEndsTheRunLeavesItsProblemUnwritten) {
  const int workers = GetParam();
  CountingStages counting(150);
  counting.lastAnnounced = 40;
  runPipeline(workers, counting.stages());
  EXPECT_EQ(counting.written, oneTo(39));
  EXPECT_EQ(counting.announced, oneTo(40));
}

TEST_P(PipelineWorkers, ExceptionOfAWorkComesOutInItsProblemsPlace) {
  const int workers = GetParam();
  CountingStages counting(150);
  counting.throwInWork = 25;
  EXPECT_THROW(runPipeline(workers, counting.stages()), std::runtime_error);
  EXPECT_EQ(counting.written, oneTo(24));
}

TEST_P(PipelineWorkers, ExceptionOfTheReaderComesOutInItsProblemsPlace) {
  const int workers = GetParam();
  CountingStages counting(150);
  counting.throwInRead = 25;
  EXPECT_THROW(runPipeline(workers, counting.stages()), std::runtime_error);
  EXPECT_EQ(counting.written, oneTo(24));
  EXPECT_EQ(counting.reads(), 25);
}

INSTANTIATE_TEST_SUITE_P(Counts, PipelineWorkers, ::testing::Values(1, 2, 3, 8));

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
