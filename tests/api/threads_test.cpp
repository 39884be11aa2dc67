// analyse() and formatResults() keep no state between calls: many threads
// at once give, bit for bit, the results of one thread.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "api_fixtures.hpp"

namespace korvan::testing {
namespace {

// Problems of both integration rules, with warnings and a refusal among
// them, so that every path runs on several threads.
std::vector<PavementProblem> mixedProblems() {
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

bool sameBits(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::memcmp(a.data(), b.data(), sizeof(double) * 3) == 0;
}

bool sameBits(const Results& a, const Results& b) {
  if (a.positions.size() != b.positions.size() || a.warnings.size() != b.warnings.size()) {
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
        !sameBits(p.principalStrain, q.principalStrain)) {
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
    threads.emplace_back([&, t] {
      for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < problems.size(); ++k) {
          const std::size_t n = (k + 3 * static_cast<std::size_t>(t)) % problems.size();
          const Result<Results> parallel = analyse(problems[n]);
          const bool same = parallel.ok() == serial[n].ok() &&
                            (parallel.ok() ? sameBits(*parallel, *serial[n])
                                           : parallel.error().message == serial[n].error().message);
          agrees[t][n] = static_cast<char>(round == 0 ? same : (agrees[t][n] && same));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < threadCount; ++t) {
    for (std::size_t n = 0; n < problems.size(); ++n) {
      EXPECT_TRUE(agrees[t][n]) << "thread " << t << ", problem " << n + 1;
    }
  }
  EXPECT_FALSE(serial[17].ok());
}

TEST(Threads, DocumentsOnFourThreadsAreTheSerialDocuments) {
  const std::vector<PavementProblem> problems = mixedProblems();
  const ResultsOptions options{.executed = ReportTime{2026, 11, 1, 12, 0}, .inputName = "x.dat"};
  const ResultsDocuments serial = formatResults(problems, options);
  std::vector<ResultsDocuments> parallel(4);
  std::vector<std::thread> threads;
  for (ResultsDocuments& documents : parallel) {
    threads.emplace_back([&] { documents = formatResults(problems, options); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const ResultsDocuments& documents : parallel) {
    EXPECT_EQ(documents.report, serial.report);
    EXPECT_EQ(documents.csv, serial.csv);
    EXPECT_EQ(documents.json, serial.json);
  }
  EXPECT_EQ(serial.problemsNotAnalysed, 1);
}

}  // namespace
}  // namespace korvan::testing
