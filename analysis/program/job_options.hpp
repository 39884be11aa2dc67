#pragma once
// The values of --jobs and --problems: how many problems are analysed at
// once, and which problems of the file are analysed.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "common/available_cores.hpp"  // availableCores(), at most maxJobs

namespace korvan {

// The most workers --jobs takes: beyond it a machine has no cores to give,
// and each worker holds two problems' output in memory.
inline constexpr int maxJobs = 1024;

// A whole number from 1 to maxJobs, in decimal digits only; nullopt for
// anything else (0, a sign, blanks, a fraction, too many digits).
std::optional<int> parseJobCount(std::string_view text);

// The highest problem number --problems takes.
inline constexpr std::int32_t maxProblemNumber = std::numeric_limits<std::int32_t>::max();

// Problems FIRST to LAST of the file, both counted from 1.
struct ProblemRange {
  std::int32_t first = 1;
  std::int32_t last = 1;
};

enum class RangeFault { none, notTwoNumbers, firstAfterLast };

// "FIRST-LAST", each a whole number from 1 in decimal digits only.
struct ParsedRange {
  ProblemRange range;
  RangeFault fault = RangeFault::none;
};
ParsedRange parseProblemRange(std::string_view text);

}  // namespace korvan
