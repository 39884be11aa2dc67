// The values of --jobs and --problems, and the number of cores a run may
// use.

#include "analysis/program/job_options.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include <optional>
#include <string>
#include <thread>

namespace korvan {
namespace {

// An empty count means that the text must be refused.
struct JobCountCase {
  const char* text;
  std::optional<int> count;
};

class JobCount : public ::testing::TestWithParam<JobCountCase> {};

TEST_P(JobCount, IsAWholeNumberFromOneTo1024) {
  EXPECT_EQ(parseJobCount(GetParam().text), GetParam().count) << GetParam().text;
}

// Leading zeros are allowed and the number stays decimal: "0016" is 16, not the octal 14. 1024 and
// 1025 stand on either side of the upper limit. The long row of nines fits no integer type, and
// must be refused rather than wrapped round or cut to the limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, JobCount,
    ::testing::Values(JobCountCase{"1", 1}, JobCountCase{"7", 7}, JobCountCase{"0016", 16},
                      JobCountCase{"1024", 1024}, JobCountCase{"1025", std::nullopt},
                      JobCountCase{"0", std::nullopt}, JobCountCase{"-2", std::nullopt},
                      JobCountCase{"+2", std::nullopt}, JobCountCase{"2.0", std::nullopt},
                      JobCountCase{" 2", std::nullopt}, JobCountCase{"2 ", std::nullopt},
                      JobCountCase{"", std::nullopt}, JobCountCase{"two", std::nullopt},
                      JobCountCase{"99999999999999999999999", std::nullopt}));

struct RangeCase {
  const char* text;
  RangeFault fault;
  ProblemRange range;  // when there is no fault
};

class ProblemRangeText : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ProblemRangeText, IsTwoPositiveNumbersInOrder) {
  const RangeCase& row = GetParam();
  const ParsedRange parsed = parseProblemRange(row.text);
  EXPECT_EQ(parsed.fault, row.fault) << row.text;
  // A refused text has no meaningful range, so the rows with a fault leave theirs empty and it is
  // not compared.
  if (row.fault == RangeFault::none) {
    EXPECT_EQ(parsed.range.first, row.range.first) << row.text;
    EXPECT_EQ(parsed.range.last, row.range.last) << row.text;
  }
}

constexpr RangeFault ok = RangeFault::none;
constexpr RangeFault notTwo = RangeFault::notTwoNumbers;
constexpr RangeFault reversed = RangeFault::firstAfterLast;

// Both ends are included, so "7-7" is a single problem. 2147483647 is the largest 32-bit int; one
// more counts as not being a number. The numbers are judged before their order: "3-0" is
// notTwoNumbers because 0 is not positive, although 3 also comes after 0, while "9-3" has two good
// numbers and is reversed.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProblemRangeText,
    ::testing::Values(
        RangeCase{"1-250", ok, {1, 250}}, RangeCase{"7-7", ok, {7, 7}},
        RangeCase{"251-500", ok, {251, 500}}, RangeCase{"1-2147483647", ok, {1, 2147483647}},
        RangeCase{"1-2147483648", notTwo, {}}, RangeCase{"9-3", reversed, {}},
        RangeCase{"0-3", notTwo, {}}, RangeCase{"3-0", notTwo, {}}, RangeCase{"12", notTwo, {}},
        RangeCase{"-4", notTwo, {}}, RangeCase{"4-", notTwo, {}}, RangeCase{"1--4", notTwo, {}},
        RangeCase{"1-4-6", notTwo, {}}, RangeCase{"1 - 4", notTwo, {}},
        RangeCase{"1:4", notTwo, {}}, RangeCase{"a-b", notTwo, {}}, RangeCase{"", notTwo, {}}));

// A run confined to one core (as taskset or a batch engine confines it)
// takes one job by default.
TEST(AvailableCores, FollowTheAffinityMask) {
  const int all = availableCores();
  EXPECT_GE(all, 1);
  // hardware_concurrency may return 0 when the number is not known, hence the lower bound of 1.
  EXPECT_LE(static_cast<unsigned>(all), std::max(1u, std::thread::hardware_concurrency()));
  // The mask is kept so that it can be put back; otherwise later tests in this process would stay
  // on one core.
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  // Core 0 may be outside the mask of this run, so the test takes the first core it is allowed to
  // use. The loop ends because a running thread has at least one.
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // The count is stored and checked only after the old mask is back in place.
  const int confined = availableCores();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(confined, 1);
}

}  // namespace
}  // namespace korvan
