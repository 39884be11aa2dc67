#pragma once
// A value quoted in decimal, compared to the digits it was quoted with.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace korvan::testing {

struct QuotedValue {
  double value = 0.0;
  double halfUnit = 0.0;  // half a unit of the last digit quoted
};

// "5.44058E-5" gives 5.44058e-5 and a half unit of 0.5e-10.
inline QuotedValue quoted(const std::string& text) {
  const std::size_t point = text.find('.');
  const std::size_t exponentAt = text.find_first_of("Ee");
  const std::size_t mantissaEnd = exponentAt == std::string::npos ? text.size() : exponentAt;
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissaEnd - point - 1);
  const int exponent =
      exponentAt == std::string::npos ? 0 : std::atoi(text.c_str() + exponentAt + 1);
  return {std::strtod(text.c_str(), nullptr), 0.5 * std::pow(10.0, exponent - decimals)};
}

inline ::testing::AssertionResult matchesQuoted(double actual, const std::string& text) {
  const QuotedValue q = quoted(text);
  if (std::abs(actual - q.value) <= q.halfUnit) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " does not round to " << text;
}

}  // namespace korvan::testing
