/*
 * Turns the text of a job count or a problem range into checked numbers, both through one
 * digits-only parser given a different upper bound.
 */
#include "analysis/program/job_options.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

namespace korvan {

namespace {

// Decimal digits only, the whole text, from 1 to highest.
std::optional<long long> positiveNumber(std::string_view text, long long highest) {
  // An empty text would pass all_of, so it is tested apart; the digit check keeps out the minus
  // sign that from_chars takes.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits beyond long long end here as an error, not a wrapped value.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > highest) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int> parseJobCount(std::string_view text) {
  const std::optional<long long> count = positiveNumber(text, maxJobs);
  if (!count) return std::nullopt;
  return static_cast<int>(*count);
}

ParsedRange parseProblemRange(std::string_view text) {
  // The first dash splits: "3--7" leaves "-7" as the second part, which is notTwoNumbers.
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return {{}, RangeFault::notTwoNumbers};
  const std::optional<long long> first = positiveNumber(text.substr(0, dash), maxProblemNumber);
  const std::optional<long long> last = positiveNumber(text.substr(dash + 1), maxProblemNumber);
  if (!first || !last) return {{}, RangeFault::notTwoNumbers};
  const ProblemRange range{static_cast<std::int32_t>(*first), static_cast<std::int32_t>(*last)};
  // "7-3" still returns its numbers beside the fault; "5-5" is valid.
  return {range, range.first > range.last ? RangeFault::firstAfterLast : RangeFault::none};
}

}  // namespace korvan
