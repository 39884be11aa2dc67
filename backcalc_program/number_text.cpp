/*
 * Converts between doubles and text with the charconv functions, so the decimal point does not
 * depend on the locale.
 */
#include "backcalc_program/number_text.hpp"

#include <charconv>
#include <cmath>

namespace korvan::backcalc {

std::optional<double> finiteNumber(std::string_view text) {
  double value = 0.0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string shortestText(double value) {
  // The shortest form of a double takes at most 24 characters, so 32 are enough.
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace korvan::backcalc
