// Single fields of the field notation: Iw, Fw.d, Ew.d and Aw.
//
// F and E fields are rounded once, to nearest on the exact binary value of
// the double, ties away from zero. The exact decimal expansion of a double
// is finite, so it is written out in full and the digit string is rounded
// here; no library rounding mode is involved.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/field_notation.hpp"

namespace korvan::notation {
namespace {

// The longest exact expansion of a double magnitude: at most 309 integer
// digits, or "0." and at most 1074 fraction digits.
using ExpansionBuffer = std::array<char, 1200>;

std::string asterisks(int width) {
  return std::string(static_cast<std::size_t>(std::max(width, 0)), '*');
}

std::string rightAligned(std::string text, int width) {
  if (width < 0 || text.size() > static_cast<std::size_t>(width)) {
    return asterisks(width);
  }
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// The digits of a non-negative finite magnitude, exactly, without the
// point; integerLength of them stand before the point.
struct ExactDigits {
  std::string digits;
  std::size_t integerLength = 0;
};

ExactDigits exactDigits(double magnitude) {
  // magnitude = M * 2^(exponent - 53) with M an integer of 53 bits, so it
  // has at most 53 - exponent binary, and as many decimal, fraction digits.
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  const int fractionDigits = std::clamp(53 - exponent, 0, 1074);
  ExpansionBuffer buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::fixed, fractionDigits);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  ExactDigits exact;
  const std::size_t point = text.find('.');
  exact.integerLength = point == std::string_view::npos ? text.size() : point;
  exact.digits.reserve(text.size());
  for (const char c : text) {
    if (c != '.') {
      exact.digits.push_back(c);
    }
  }
  return exact;
}

// Keeps the first count digits of exact, starting at first, rounded half
// away from zero on the digit that follows; missing digits are zeros.
// Returns true when the rounding carried out of the first digit (the kept
// digits are then all zeros and a leading 1 is owed).
bool roundDigits(const std::string& exact, std::size_t first, std::size_t count,
                 std::string& kept) {
  kept.assign(count, '0');
  for (std::size_t i = 0; i < count && first + i < exact.size(); ++i) {
    kept[i] = exact[first + i];
  }
  const std::size_t next = first + count;
  if (next >= exact.size() || exact[next] < '5') {
    return false;
  }
  for (std::size_t i = count; i-- > 0;) {
    if (kept[i] != '9') {
      ++kept[i];
      return false;
    }
    kept[i] = '0';
  }
  return true;
}

}  // namespace

std::string formatInteger(std::int64_t value, int width) {
  std::array<char, 24> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return rightAligned(std::string(buffer.data(), result.ptr), width);
}

std::string formatFixed(double value, int width, int decimals) {
  if (!std::isfinite(value) || decimals < 0) {
    return asterisks(width);
  }
  const ExactDigits exact = exactDigits(std::fabs(value));
  const std::size_t fractionLength = static_cast<std::size_t>(decimals);
  std::string kept;
  const bool carried = roundDigits(exact.digits, 0, exact.integerLength + fractionLength, kept);
  if (carried) {
    kept.insert(kept.begin(), '1');
  }
  const std::size_t integerLength = kept.size() - fractionLength;
  std::size_t firstSignificant = 0;
  while (firstSignificant < integerLength && kept[firstSignificant] == '0') {
    ++firstSignificant;
  }
  const bool allZero = kept.find_first_not_of('0') == std::string::npos;

  std::string text;
  if (std::signbit(value) && !allZero) {
    text += '-';
  }
  if (firstSignificant == integerLength && decimals == 0) {
    text += '0';  // the field would otherwise hold no digit at all
  }
  text.append(kept, firstSignificant, integerLength - firstSignificant);
  text += '.';
  text.append(kept, integerLength, fractionLength);
  return rightAligned(std::move(text), width);
}

std::string formatExponent(double value, int width, int decimals) {
  if (!std::isfinite(value) || decimals < 1) {  // no digit to show the value in
    return asterisks(width);
  }
  const std::size_t mantissaLength = static_cast<std::size_t>(decimals);
  std::string mantissa(mantissaLength, '0');
  long exponent = 0;
  const bool negative = std::signbit(value) && value != 0.0;
  if (value != 0.0) {
    const ExactDigits exact = exactDigits(std::fabs(value));
    const std::size_t first = exact.digits.find_first_not_of('0');
    // value = 0.d(first) d(first+1) ... * 10^exponent
    exponent = static_cast<long>(exact.integerLength) - static_cast<long>(first);
    if (roundDigits(exact.digits, first, mantissaLength, mantissa)) {
      mantissa[0] = '1';  // the carry left only zeros: .999.. became .100..
      ++exponent;
    }
  }

  std::string text;
  if (negative) {
    text += '-';
  }
  text += '.';
  text += mantissa;
  const long magnitude = std::labs(exponent);
  if (magnitude <= 99) {
    text += 'E';
  }
  text += exponent < 0 ? '-' : '+';
  std::string digits = std::to_string(magnitude);
  const std::size_t digitCount = magnitude <= 99 ? 2 : 3;
  if (digits.size() < digitCount) {
    digits.insert(0, digitCount - digits.size(), '0');
  }
  text += digits;
  return rightAligned(std::move(text), width);
}

std::string formatText(std::string_view text, int width) {
  if (width <= 0) {
    return std::string(text);
  }
  const std::size_t size = static_cast<std::size_t>(width);
  if (text.size() >= size) {
    return std::string(text.substr(0, size));
  }
  return std::string(size - text.size(), ' ') + std::string(text);
}

}  // namespace korvan::notation
