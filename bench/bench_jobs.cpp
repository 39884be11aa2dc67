// korvan's whole run (reading, analysis, report file and screen) over a
// study of 10,000 problems at --jobs 1, 2, 4, 8 and every core: one study
// of the four-wheel gear with 48 positions (in the default mode, whose
// check of the fixed stepping costs more than the stepping, and with
// --no-check), one of the example problem.
// KORVAN_BENCH_PROBLEMS sets another number of problems. The screen goes
// nowhere; the report is written to a temporary folder and removed.
//
//   build/bench/bench_jobs --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "analysis/program/job_options.hpp"
#include "analysis/program/run_analysis.hpp"
#include "analysis/report/local_time.hpp"

namespace korvan {
namespace {

namespace fs = std::filesystem;

constexpr const char* structure =
    "500000 .35 4 1\n50000 .40 12 1\n20000 .45 10 1\n15000 .45 20 1\n10000 .45\n";

std::string record(const std::string& title, const std::vector<std::string>& loads,
                   const std::vector<std::string>& positions) {
  std::ostringstream text;
  text << "TITLE\n*\n"
       << title << "\nH\nH\n"
       << structure << "H\nH\n"
       << loads.size() << "\nH\nH\n";
  for (const std::string& load : loads) text << load << '\n';
  text << "H\nH\n" << positions.size() << "\nH\nH\n";
  for (const std::string& position : positions) text << position << '\n';
  return text.str();
}

// A dual-tandem gear: four wheels, 12 plan points between and under them at
// four depths (the surface, the bottom of layer 1, inside layers 2 and 3).
std::string fourWheelGear() {
  std::vector<std::string> loads, positions;
  for (const char* x : {"0", "27"}) {
    for (const char* y : {"0", "55"}) loads.push_back(std::string("45000 8 ") + x + " " + y);
  }
  const char* const depths[] = {"1 %s %s 0", "1 %s %s 4", "2 %s %s 10", "3 %s %s 20"};
  for (const char* depth : depths) {
    for (const char* x : {"0", "13.5", "27"}) {
      for (const char* y : {"0", "13.75", "27.5", "41.25"}) {
        char line[64];
        std::snprintf(line, sizeof line, depth, x, y);
        positions.push_back(line);
      }
    }
  }
  return record("FOUR-WHEEL GEAR, 48 POSITIONS", loads, positions);
}

// examples/two_layer_check.dat: one wheel, the surface and the top of layer 2.
std::string exampleProblem() {
  return record("TWO-LAYER CHECK", {"9000 5.35 0 0"}, {"1 0 0 0", "2 0 0 4"});
}

int problemCount() {
  const char* given = std::getenv("KORVAN_BENCH_PROBLEMS");
  return given != nullptr ? std::atoi(given) : 10000;
}

// A temporary folder for the study files, removed at the end.
class StudyFolder {
 public:
  StudyFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvan-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
  }
  ~StudyFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The study file, written once per problem kind for the whole benchmark.
fs::path studyFile(const std::string& name, const std::string& record) {
  static const StudyFolder folder;
  const fs::path path = folder.path() / (name + ".dat");
  if (!fs::exists(path)) {
    std::ofstream file(path, std::ios::binary);
    file << "H\nH\n" << problemCount() << '\n';
    for (int problem = 0; problem < problemCount(); ++problem) file << record;
  }
  return path;
}

class NoScreen final : public std::streambuf {
 protected:
  int_type overflow(int_type character) override { return character; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void runStudy(benchmark::State& state, const std::string& name, std::string (*record)(),
              std::vector<std::string> options) {
  const fs::path data = studyFile(name, record());
  const fs::path report = data.parent_path() / (name + ".rpt");
  const int jobs = state.range(0) > 0 ? static_cast<int>(state.range(0)) : availableCores();
  const SystemClock clock;
  for (auto _ : state) {
    NoScreen nowhere;
    std::ostream screen(&nowhere);
    std::istringstream keyboard;
    std::ostringstream errors;
    std::vector<std::string> arguments = options;
    arguments.insert(arguments.end(),
                     {"--jobs", std::to_string(jobs), data.string(), report.string()});
    const int status = runAnalysis(arguments, keyboard, screen, errors, clock);
    if (status != 0) throw std::runtime_error("korvan ended with " + errors.str());
    state.PauseTiming();
    fs::remove(report);
    state.ResumeTiming();
  }
  state.counters["jobs"] = jobs;
  state.counters["problems_per_s"] =
      benchmark::Counter(problemCount(), benchmark::Counter::kIsIterationInvariantRate);
}

// range(0): the jobs; 0 stands for every core the run may use.
void jobCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("jobs")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(0);
  benchmark->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
}

using Options = std::vector<std::string>;

BENCHMARK_CAPTURE(runStudy, four_wheels_48_positions, "four_wheels", fourWheelGear, Options{})
    ->Apply(jobCounts);
BENCHMARK_CAPTURE(runStudy, four_wheels_48_positions_no_check, "four_wheels", fourWheelGear,
                  Options{"--no-check"})
    ->Apply(jobCounts);
BENCHMARK_CAPTURE(runStudy, two_layer_check, "two_layer_check", exampleProblem, Options{})
    ->Apply(jobCounts)
    ->Iterations(3);

}  // namespace
}  // namespace korvan
