#pragma once
// Numbers in exponent form as the report and the warnings write them.

#include <array>
#include <charconv>
#include <optional>
#include <string>

namespace korvan {

// A tolerance as the report and the warnings write it: the shortest
// exponent form that reads back to the same number, in capitals ("1E-06",
// "2.5E-07"); or, given a number of significant digits, an error estimate
// rounded to them ("3.5E+02").
inline std::string exponentText(double value, std::optional<int> significantDigits = {}) {
  std::array<char, 32> digits{};
  char* const first = digits.data();
  char* const last = first + digits.size();
  const auto [end, error] =
      significantDigits
          ? std::to_chars(first, last, value, std::chars_format::scientific, *significantDigits - 1)
          : std::to_chars(first, last, value, std::chars_format::scientific);
  std::string text(digits.data(), error == std::errc() ? end : digits.data());
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

}  // namespace korvan
