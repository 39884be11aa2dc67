// analyse(), Analysers and formatResults() keep no state between calls:
// many threads at once give, bit for bit, the results of one thread.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "api_fixtures.hpp"

namespace korvan::testing {
namespace {

// Problems of both integration rules, with warnings and a refusal among
// them, so that every path runs on several threads.
std::vector<PavementProblem> mixedProblems() {
  // The remainders overlap on purpose of coverage: problem 10 has full slip at the first interface
  // and partial slip of 20 at the second, and problem 13 has full slip and the additional
  // position. Index 17 meets none of the three conditions, so its zero modulus is its only change.
  // The tests below rely on that index and on there being just one refusal.
  std::vector<PavementProblem> problems;
  for (int i = 0; i < 24; ++i) {
    PavementProblem problem = dualWheelProblem(2.0 + 0.5 * i);
    if (i % 3 == 1) problem.interfaces[0] = Interface::fullSlip();
    if (i % 4 == 2) problem.interfaces[1] = Interface::partialSlip(10.0 + i);
    if (i % 5 == 3) problem.positions.push_back({0.0, 0.0, 100.0, 2});  // a warning
    if (i == 17) problem.layers[2].modulus = 0.0;                       // refused
    problems.push_back(problem);
  }
  return problems;
}

// The bytes are compared, so even a zero of the other sign counts as a difference.
bool sameBits(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::memcmp(a.data(), b.data(), sizeof(double) * 3) == 0;
}

// Two empty optionals are equal. The test of a comes before the memcmp because neither side may be
// dereferenced when empty.
bool sameBits(const std::optional<double>& a, const std::optional<double>& b) {
  return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(double)) == 0);
}

// The members are compared one by one, because a memcmp of the whole struct would also read
// padding bytes, which have no defined value.
bool sameBits(const std::optional<AdaptiveIntegration>& a,
              const std::optional<AdaptiveIntegration>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  return a->toleranceReached == b->toleranceReached &&
         sameBits(a->largestEstimatedError, b->largestEstimatedError) &&
         a->transformPoints == b->transformPoints && a->panels == b->panels &&
         a->checkFindings == b->checkFindings;
}

// The sizes are compared first, since the loops index b by the length of a. Of a warning only the
// text is compared, and of the fixed stepping only the number of transform points and the last
// transform parameter.
bool sameBits(const Results& a, const Results& b) {
  if (a.positions.size() != b.positions.size() || a.warnings.size() != b.warnings.size() ||
      a.mode != b.mode || !sameBits(a.tolerance, b.tolerance) ||
      !sameBits(a.adaptive, b.adaptive)) {
    return false;
  }
  for (std::size_t i = 0; i < a.positions.size(); ++i) {
    const PositionResult& p = a.positions[i];
    const PositionResult& q = b.positions[i];
    if (!sameBits(p.normalStress, q.normalStress) || !sameBits(p.shearStress, q.shearStress) ||
        !sameBits(p.normalStrain, q.normalStrain) ||
        !sameBits(p.displacementMils, q.displacementMils) ||
        !sameBits(p.shearStrain, q.shearStrain) ||
        !sameBits(p.principalStress, q.principalStress) ||
        !sameBits(p.principalStrain, q.principalStrain) ||
        !sameBits(p.estimatedRelativeError, q.estimatedRelativeError)) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.warnings.size(); ++i) {
    if (a.warnings[i].text != b.warnings[i].text) return false;
  }
  return a.integration.transformPoints == b.integration.transformPoints &&
         std::memcmp(&a.integration.lastTransformParameter, &b.integration.lastTransformParameter,
                     sizeof(double)) == 0;
}

// The reference results are computed on the main thread before the others start, and are only read
// after that.
TEST(Threads, AnalyseOnEightThreadsGivesTheSerialResultsBitForBit) {
  const std::vector<PavementProblem> problems = mixedProblems();
  std::vector<Result<Results>> serial;
  for (const PavementProblem& problem : problems) serial.push_back(analyse(problem));

  constexpr int threadCount = 8;
  constexpr int rounds = 3;
  // Each thread analyses every problem, starting at its own offset, so that
  // different problems run side by side.
  std::vector<std::vector<char>> agrees(threadCount, std::vector<char>(problems.size(), 0));
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t) {
    // t is captured by value because the loop changes it while the threads run. The rest is
    // captured by reference and outlives the threads, which are joined before the test ends.
    threads.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < problems.size(); ++k) {
          // With 24 problems, thread 2 starts at problem 6 and wraps round: k = 20 gives 26 % 24 =
          // 2. The eight starting points 0, 3, ... 21 are all different.
          const std::size_t n = (k + 3 * static_cast<std::size_t>(t)) % problems.size();
          const Result<Results> parallel = analyse(problems[n]);
          // If only one side succeeded, the first comparison ends the expression, so a value or an
          // error is read only where both sides have it.
          const bool same = parallel.ok() == serial[n].ok() &&
                            (parallel.ok() ? sameBits(*parallel, *serial[n])
                                           : parallel.error().message == serial[n].error().message);
          // The first round sets the flag and later rounds can only clear it, so one mismatch is
          // kept to the end.
          agrees[t][n] = static_cast<char>(round == 0 ? same : (agrees[t][n] && same));
        }
      }
    });
  }
  // The flags may be read only after the join, which also makes the threads' writes visible here.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < threadCount; ++t) {
    for (std::size_t n = 0; n < problems.size(); ++n) {
      EXPECT_TRUE(agrees[t][n]) << "thread " << t << ", problem " << n + 1;
    }
  }
  // Confirms that the comparison included a refusal, where the messages are compared in place of
  // values.
  EXPECT_FALSE(serial[17].ok());
}

// Two outcomes agree if both are values with the same bits or both are errors with the same
// message.
bool sameOutcome(const Result<Results>& a, const Result<Results>& b) {
  return a.ok() == b.ok() && (a.ok() ? sameBits(*a, *b) : a.error().message == b.error().message);
}

class AnalysersOnThreads : public ::testing::TestWithParam<AnalysisChoice> {};

// Each thread makes its own Analyser and analyses every problem in an order
// of its own, so that each workspace meets the problems after different
// ones: a result that hung on what the analyser did before, or on another
// thread's work, would differ from the serial one.
// mixedProblems() for the adaptive integration: the position outside its
// layer lies 1 in below layer 2, not 100 in down, where the adaptive
// integration takes long.
std::vector<PavementProblem> mixedProblemsNearby() {
  std::vector<PavementProblem> problems = mixedProblems();
  for (PavementProblem& problem : problems) {
    if (problem.positions.size() > 5) problem.positions[5].z = problem.layers[0].thickness + 9.0;
  }
  return problems;
}

std::vector<Result<Results>> serialResults(const std::vector<PavementProblem>& problems,
                                           const AnalysisChoice& choice) {
  std::vector<Result<Results>> serial;
  for (const PavementProblem& problem : problems) serial.push_back(analyse(problem, choice));
  return serial;
}

TEST_P(AnalysersOnThreads, GiveTheSerialResultsBitForBit) {
  const std::vector<PavementProblem> problems = mixedProblemsNearby();
  const std::vector<Result<Results>> serial = serialResults(problems, GetParam());
  ASSERT_TRUE(serial[0].ok() && serial[0]->adaptive.has_value());

  constexpr int threadCount = 4;
  std::vector<std::vector<char>> agrees(threadCount, std::vector<char>(problems.size(), 0));
  std::vector<std::thread> threads;
  for (int t = 0; t < threadCount; ++t) {
    threads.emplace_back([&, t] {
      Result<Analyser> analyser = Analyser::create(GetParam());
      if (!analyser) return;
      for (std::size_t k = 0; k < problems.size(); ++k) {
        const std::size_t n = t % 2 == 0 ? (k + 5 * static_cast<std::size_t>(t)) % problems.size()
                                         : problems.size() - 1 - k;
        agrees[t][n] = static_cast<char>(sameOutcome(analyser->analyse(problems[n]), serial[n]));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < threadCount; ++t) {
    for (std::size_t n = 0; n < problems.size(); ++n) {
      EXPECT_TRUE(agrees[t][n]) << "thread " << t << ", problem " << n + 1;
    }
  }
}

// The test name depends on the mode alone, so a second choice with the same mode would need
// another name: GoogleTest requires them to be unique.
INSTANTIATE_TEST_SUITE_P(Modes, AnalysersOnThreads,
                         ::testing::Values(AnalysisChoice{AnalysisMode::checkedFixedStepping},
                                           AnalysisChoice{AnalysisMode::accurate, 1e-7}),
                         [](const auto& info) {
                           return info.param.mode == AnalysisMode::accurate ? "Accurate"
                                                                            : "Checked";
                         });

// analyseMany on 1 to 8 threads: the serial Results bit for bit and in the
// problems' order, the refused problem's Error in its place with its
// number, in the checked and the accurate mode.
TEST_P(AnalysersOnThreads, AnalyseManyGivesTheSerialResultsInOrder) {
  const std::vector<PavementProblem> problems = mixedProblemsNearby();
  const std::vector<Result<Results>> serial = serialResults(problems, GetParam());
  for (const int jobs : {1, 2, 3, 8, 0}) {
    const Result<std::vector<Result<Results>>> all =
        analyseMany(problems, {.choice = GetParam(), .jobs = jobs});
    ASSERT_TRUE(all.ok()) << all.error().message;
    ASSERT_EQ(all->size(), problems.size());
    for (std::size_t n = 0; n < problems.size(); ++n) {
      EXPECT_TRUE(sameOutcome((*all)[n], serial[n])) << jobs << " jobs, problem " << n + 1;
    }
    ASSERT_FALSE((*all)[17].ok());
    EXPECT_EQ((*all)[17].error().problem, 18);
    EXPECT_EQ((*all)[17].error().kind, ErrorKind::invalidProblem);
  }
}

TEST(AnalyseMany, RefusesABadChoiceOrJobCountBeforeAnyProblem) {
  const std::vector<PavementProblem> problems = mixedProblems();
  struct Case {
    BatchOptions options;
    const char* field;
  };
  const Case cases[] = {
      {{.choice = {AnalysisMode::accurate, 0.5}}, "tolerance"},
      {{.choice = {static_cast<AnalysisMode>(9)}}, "mode"},
      {{.jobs = -1}, "jobs"},
  };
  for (const Case& c : cases) {
    int made = 0;
    const Result<void> ran = analyseMany(
        problems.size(),
        [&](std::size_t i) {
          ++made;
          return problems[i];
        },
        [](std::size_t, Result<Results>&&) {}, c.options);
    ASSERT_FALSE(ran.ok()) << c.field;
    EXPECT_EQ(ran.error().kind, ErrorKind::invalidChoice);
    EXPECT_EQ(ran.error().field, c.field);
    EXPECT_EQ(made, 0) << c.field;
  }
  const Result<std::vector<Result<Results>>> none = analyseMany({}, {.jobs = 4});
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());
}

// The general form: each index made and taken once, however many threads;
// an exception of the maker ends the call with it once the threads ended,
// with no problem handed out after it.
TEST(AnalyseMany, MakesAndTakesEachIndexOnceAndPassesOnAnException) {
  const std::vector<PavementProblem> problems = mixedProblems();
  constexpr std::size_t count = 200;
  std::vector<std::atomic<int>> made(count), taken(count);
  const Result<void> ran = analyseMany(
      count,
      [&](std::size_t i) {
        made[i].fetch_add(1);
        return problems[i % 4];
      },
      [&](std::size_t i, Result<Results>&& result) {
        if (result.ok()) taken[i].fetch_add(1);
      },
      {.choice = {AnalysisMode::fixedStepping}, .jobs = 6});
  ASSERT_TRUE(ran.ok());
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(made[i].load(), 1) << i;
    EXPECT_EQ(taken[i].load(), 1) << i;
  }

  for (const int jobs : {1, 4}) {
    std::atomic<std::size_t> after{0};  // problems made after the one that threw
    std::atomic<bool> thrown{false};
    const auto throwing = [&](std::size_t i) {
      if (i == 50) {
        thrown.store(true);
        throw std::runtime_error("no such variant");
      }
      if (thrown.load()) after.fetch_add(1);
      return problems[0];
    };
    const auto nothing = [](std::size_t, Result<Results>&&) {};
    EXPECT_THROW((void)analyseMany(count, throwing, nothing,
                                   {.choice = {AnalysisMode::fixedStepping}, .jobs = jobs}),
                 std::runtime_error)
        << jobs << " jobs";
    // The other threads stop at their next problem (one or two more each,
    // not the 149 left).
    EXPECT_LT(after.load(), 50u) << jobs << " jobs";
  }
}

TEST(Threads, DocumentsOnFourThreadsAreTheSerialDocuments) {
  const std::vector<PavementProblem> problems = mixedProblems();
  // The time is fixed because the reports are compared as whole texts, execution time included.
  const ResultsOptions options{.executed = ReportTime{2026, 11, 1, 12, 0}, .inputName = "x.dat"};
  const ResultsDocuments serial = formatResults(problems, options);
  // The vector has its full size before the threads start; growing it later would move the
  // elements that they write to.
  std::vector<ResultsDocuments> parallel(4);
  std::vector<std::thread> threads;
  for (ResultsDocuments& documents : parallel) {
    // The loop variable is a reference, so each lambda captures the element itself and keeps
    // writing to it when the loop moves on.
    threads.emplace_back([&] { documents = formatResults(problems, options); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const ResultsDocuments& documents : parallel) {
    EXPECT_EQ(documents.report, serial.report);
    EXPECT_EQ(documents.csv, serial.csv);
    EXPECT_EQ(documents.json, serial.json);
  }
  // The one refusal is problem 17 of mixedProblems().
  EXPECT_EQ(serial.problemsNotAnalysed, 1);
}

}  // namespace
}  // namespace korvan::testing
