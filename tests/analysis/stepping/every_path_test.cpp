// Every way of running the analysis against the scalar path on one thread,
// bit for bit: each kernel path, and the positions dealt out over 1, 2, 3
// and 8 threads. The problems are those of the golden reports and the
// examples, and generated ones that reach every integrand, both schemes,
// shared and distinct distances and radii, positions on a load's axis and
// positions that get no integrand. The scalar path on one thread is in turn
// the default analysis, which the transcription and golden tests pin.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "analysis/data_file/problem_reader.hpp"
#include "common/free_form.hpp"
#include "tests/analysis/problem/problem_fixtures.hpp"
#include "tests/analysis/stepping/analysis_configurations.hpp"

namespace korvan {
namespace {

using testing::AnalysisConfiguration;

struct NamedProblem {
  std::string name;
  Problem problem;
};

void readProblems(const std::filesystem::path& file, std::vector<NamedProblem>& into) {
  std::ifstream in(file);
  freeform::StreamLineSource lines(in);
  freeform::Reader reader(lines);
  std::int32_t count = 0;
  ASSERT_FALSE(readFileHeader(reader, count).has_value()) << file;
  for (int k = 0; k < count; ++k) {
    NamedProblem named{file.filename().string() + " problem " + std::to_string(k + 1), {}};
    const ProblemReading reading = readProblem(reader, named.problem);
    ASSERT_FALSE(reading.failure.has_value()) << named.name;
    into.push_back(named);
  }
}

// A problem drawn from a fixed seed: up to 20 loads on a coarse grid (so
// that radii and distances repeat), up to 50 positions in every layer, some
// on a load's axis, some at depth 0 below layer 1, some in no layer.
Problem generatedProblem(std::mt19937_64& random, bool fullSlip) {
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Problem p = testing::layeredProblem(
      {uniform(150000, 600000), uniform(20000, 80000), uniform(8000, 40000), uniform(6000, 20000),
       uniform(5000, 15000)},
      {uniform(.2, .45), uniform(.2, .45), uniform(.25, .45), uniform(.3, .45), uniform(.3, .45)});
  p.thickness = {uniform(2, 8), uniform(4, 14), uniform(4, 14), uniform(8, 24)};
  p.slip = fullSlip ? std::array<double, 3>{0, 1, 1}
                    : std::array<double, 3>{uniform(1, 20), uniform(1, 20), uniform(1, 20)};
  const int loads = pick(1, 20);
  for (int j = 0; j < loads; ++j) {
    testing::addLoad(p, uniform(2000, 40000), pick(0, 1) == 0 ? 6.0 : uniform(3, 9),
                     6.0 * pick(0, 8), 6.0 * pick(0, 6));
  }
  const int positions = pick(1, 50);
  const double bottom4 = p.thickness[0] + p.thickness[1] + p.thickness[2] + p.thickness[3];
  for (int i = 0; i < positions; ++i) {
    const int layer = pick(0, 6);  // 0 and 6: no layer
    double z = 0.0;
    double top = 0.0;
    for (int k = 1; k < layer && k < 5; ++k) top += p.thickness[k - 1];
    if (layer >= 1 && layer <= 4) z = top + uniform(0, p.thickness[layer - 1]);
    if (layer == 5) z = bottom4 + uniform(0, 30);
    if (layer == 0 || layer == 6) z = uniform(1, 40);
    if (pick(0, 9) == 0) z = 0.0;  // depth 0 in any layer takes the surface form
    const bool onAxis = pick(0, 4) == 0;
    const int j = pick(0, p.loadedAreaCount - 1);
    testing::addPosition(p, layer, onAxis ? p.x[j] : 3.0 * pick(0, 16),
                         onAxis ? p.y[j] : 3.0 * pick(0, 12), z);
  }
  return p;
}

const std::vector<NamedProblem>& problems() {
  static const std::vector<NamedProblem> all = [] {
    std::vector<NamedProblem> list;
    const std::filesystem::path source(KORVAN_SOURCE_DIR);
    readProblems(source / "tests/analysis/stepping/data/driver_examples.dat", list);
    for (const char* example :
         {"two_layer_check.dat", "dual_wheel_partial_slip.dat", "full_slip_buried.dat"}) {
      readProblems(source / "examples" / example, list);
    }
    std::mt19937_64 random(20240517);
    for (int k = 0; k < 10; ++k) {
      list.push_back({"generated " + std::to_string(k + 1), generatedProblem(random, k % 4 == 3)});
    }
    return list;
  }();
  return all;
}

void expectSameBits(const SteppingResults& actual, const SteppingResults& expected,
                    const std::string& name) {
  EXPECT_EQ(actual.refusal, expected.refusal) << name;
  EXPECT_EQ(actual.summary.transformPoints, expected.summary.transformPoints) << name;
  EXPECT_EQ(actual.summary.lastTransformParameter, expected.summary.lastTransformParameter) << name;
  // Every row, those beyond the positions too (they must stay zero).
  for (std::size_t i = 0; i < expected.rows.size(); ++i) {
    EXPECT_EQ(std::memcmp(&actual.rows[i], &expected.rows[i], sizeof(ResponseRow)), 0)
        << name << ", position " << i + 1;
  }
}

TEST(ScalarPath, IsTheDefaultAnalysis) {
  for (const NamedProblem& named : problems()) {
    const SteppingResults byDefault = analyseProblem(named.problem);
    ExecutionOptions scalar;
    scalar.kernels = KernelPath::scalar;
    expectSameBits(analyseProblem(named.problem, scalar), byDefault, named.name);
  }
}

class EveryPath : public ::testing::TestWithParam<AnalysisConfiguration> {};

TEST_P(EveryPath, GivesTheScalarPathsBits) {
  ExecutionOptions scalar;
  scalar.kernels = KernelPath::scalar;
  for (const NamedProblem& named : problems()) {
    const SteppingResults expected = analyseProblem(named.problem, scalar);
    ASSERT_FALSE(expected.refusal.has_value()) << named.name << ": " << *expected.refusal;
    expectSameBits(analyseProblem(named.problem, testing::optionsFor(GetParam())), expected,
                   named.name);
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, EveryPath,
                         ::testing::ValuesIn(testing::everyConfiguration()),
                         [](const auto& info) { return info.param.name(); });

TEST(KernelPaths, ThoseThisProcessorCannotRunFallBackAndAreNamed) {
  for (const KernelPath path : everyKernelPath) {
    if (!kernelPathRuns(path)) {
      std::cout << "not tested here: the " << kernelPathName(path) << " path\n";
      EXPECT_NE(runnableKernelPath(path), path);
    }
  }
  EXPECT_TRUE(kernelPathRuns(KernelPath::scalar));
  EXPECT_TRUE(kernelPathRuns(runnableKernelPath(KernelPath::avx512)));
}

}  // namespace
}  // namespace korvan
