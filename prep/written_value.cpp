/*
 * Formats a number as its fixed-point field and parses that text again, so that callers work with
 * what the file will hold. The value functions share writtenText, which gives nothing when the
 * field overflows.
 */
#include "prep/written_value.hpp"

#include <cmath>
#include <string>

#include "common/field_notation.hpp"
#include "common/free_form.hpp"

namespace korvan::prep {

namespace {

std::optional<std::string> writtenText(double value, int width, int decimals) {
  std::string text = notation::formatFixed(value, width, decimals);
  if (text.find('*') != std::string::npos) return std::nullopt;
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

}  // namespace

std::optional<double> writtenValue(double value, int width, int decimals) {
  const std::optional<std::string> text = writtenText(value, width, decimals);
  if (!text) return std::nullopt;
  return freeform::parseReal(*text);
}

std::optional<long long> writtenHundredths(double value, int width, int decimals) {
  const std::optional<double> written = writtenValue(value, width, decimals);
  if (!written) return std::nullopt;
  // Rounded, not cut, because the product can fall just short: 1.15 times 100 gives
  // 114.99999999999999, which must become 115.
  return std::llround(*written * 100.0);
}

float heldAsWritten(float value, int width, int decimals) {
  const std::optional<std::string> text = writtenText(value, width, decimals);
  if (!text) return value;
  return freeform::parseSingle(*text).value_or(value);
}

}  // namespace korvan::prep
