#pragma once
// analyseMany(): many problems analysed on several threads of one process,
// each thread with one Analyser made before its first problem. A
// problem's Results do not depend on the thread nor on the problems before
// it, so they are, bit for bit, those of Analyser::analyse() one problem
// after another, and they come back in the order of the problems.
//
//   const korvan::Result<std::vector<korvan::Result<korvan::Results>>> all =
//       korvan::analyseMany(problems, {.mode = korvan::AnalysisMode::accurate});
//   if (!all) { std::cerr << all.error().message << '\n'; return 1; }
//   for (const korvan::Result<korvan::Results>& results : *all) ...

#include <cstddef>
#include <functional>
#include <vector>

#include "korvan/analysis.hpp"
#include "korvan/export.hpp"
#include "korvan/problem.hpp"
#include "korvan/result.hpp"

namespace korvan {

// The threads of analyseMany: jobs 0 stands for every core this process
// may run on (the affinity mask counts, as for korvan --jobs). No more
// threads run than problems, nor than those cores: each holds a workspace
// of about 11 MB in the checked and the accurate mode.
struct BatchOptions {
  AnalysisChoice choice{};
  int jobs = 0;
};

// The Result of each problem, in their order: a problem that is refused
// (ErrorKind::invalidProblem, analysisFailed) has its Error at its place,
// with Error::problem its 1-based number in the list, and the others are
// analysed all the same. The call itself is refused with
// ErrorKind::invalidChoice when the choice is (as Analyser::create), or
// with the field "jobs" when jobs is negative.
KORVAN_API Result<std::vector<Result<Results>>> analyseMany(
    const std::vector<PavementProblem>& problems, const BatchOptions& options = {});

// The general form, for sweeps of many variants that are never all held at
// once: problem(i) makes problem i (0 <= i < count) and take(i, result)
// receives its Result, each called once for every i, on the worker threads,
// several at once and in no set order (each must be safe to call so; take
// for different i may write to different places without a lock). An
// exception from either stops the handing out of problems; once every
// thread has ended, the first one is thrown again from the call.
using ProblemMaker = std::function<PavementProblem(std::size_t index)>;
using ResultTaker = std::function<void(std::size_t index, Result<Results>&& result)>;
KORVAN_API Result<void> analyseMany(std::size_t count, const ProblemMaker& problem,
                                    const ResultTaker& take, const BatchOptions& options = {});

}  // namespace korvan
