#pragma once
// Every way the analysis can be run: each kernel path on one thread, and
// the fastest path with the positions dealt out over 1, 2, 3 and 8 threads.
// Paths this processor cannot run are left out (and named by the tests that
// skip them). The worker sets are made once for the test program.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "analysis/stepping/fixed_stepping.hpp"
#include "analysis/stepping/worker_set.hpp"
#include "analysis/transform/kernel_path.hpp"

namespace korvan::testing {

struct AnalysisConfiguration {
  KernelPath path = KernelPath::scalar;
  int threads = 0;  // 0: no worker set

  std::string name() const {
    std::string text = kernelPathName(path);
    if (threads > 0) {
      text += "_on_";
      text += std::to_string(threads);
      text += "_threads";
    }
    return text;
  }
};

inline std::vector<AnalysisConfiguration> everyConfiguration() {
  std::vector<AnalysisConfiguration> configurations;
  for (const KernelPath path : everyKernelPath) {
    if (kernelPathRuns(path)) configurations.push_back({path, 0});
  }
  for (const int threads : {1, 2, 3, 8}) {
    configurations.push_back({fastestKernelPath(), threads});
    // The scalar path on threads as well, so that every path meets the
    // threaded driver.
    if (threads == 3) configurations.push_back({KernelPath::scalar, threads});
  }
  return configurations;
}

// One worker set for each thread count up to 8, made on first use.
inline WorkerSet* workersFor(int threads) {
  static std::array<std::optional<WorkerSet>, 9> made;
  if (threads <= 0 || threads >= static_cast<int>(made.size())) return nullptr;
  if (!made[threads]) made[threads].emplace(threads);
  return &*made[threads];
}

inline ExecutionOptions optionsFor(const AnalysisConfiguration& configuration) {
  ExecutionOptions options;
  options.kernels = configuration.path;
  options.workers = workersFor(configuration.threads);
  return options;
}

}  // namespace korvan::testing
