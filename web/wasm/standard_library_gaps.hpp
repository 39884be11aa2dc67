#pragma once
// What the WebAssembly build's standard library lacks: the libc++ of
// Debian's emscripten (3.1.6, libc++ 13) has no std::bit_cast, none of the
// mathematical special functions (the complete elliptic integrals here come
// from Boost.Math, in double throughout: emscripten's long double is done in
// software), and std::to_chars and std::from_chars for the integers only. Included before
// every source of the build (-include), never by the host's.
//
// The C library's printf and strtod are exact (musl's), so the digits are
// those of the standard's definition: the shortest form that reads back to
// the same double, correctly rounded, found among 1 to 17 significant
// digits; fixed when it is no longer than the exponent form. One case can
// differ from an implementation of the shortest form that searches the
// whole rounding interval: a power of two, whose interval is narrower
// below than above, may get one digit more here. Both read back to the
// same double.
#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/ellint_2.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace korvan_charconv {

inline std::to_chars_result copyOut(char* first, char* last, const char* text, int length) {
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, std::errc()};
}

inline bool readsBack(const char* text, double value) {
  return std::strtod(text, nullptr) == value;
}

// The fewest significant digits, 1 to 17, whose correctly rounded exponent
// form reads back to value; the round trip holds for every count above the
// least one, so a binary search finds it.
inline int shortestDigits(double value) {
  char text[40];
  int low = 1, high = 17;
  while (low < high) {
    const int middle = (low + high) / 2;
    std::snprintf(text, sizeof text, "%.*e", middle - 1, value);
    if (readsBack(text, value))
      high = middle;
    else
      low = middle + 1;
  }
  return low;
}

inline int nonFinite(char* text, double value) {
  return std::snprintf(text, 8, "%s%s", std::signbit(value) ? "-" : "",
                       std::isnan(value) ? "nan" : "inf");
}

// The shortest exponent form, and the fixed form of the same digits.
inline int shortestScientific(char* text, std::size_t size, double value, int digits) {
  return std::snprintf(text, size, "%.*e", digits - 1, value);
}

inline int decimalExponent(const char* scientific) {
  return std::atoi(std::strchr(scientific, 'e') + 1);
}

inline int shortestFixed(char* text, std::size_t size, double value, int digits, int exponent) {
  const int precision = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
  return std::snprintf(text, size, "%.*f", precision, value);
}

inline std::to_chars_result shortest(char* first, char* last, double value,
                                     std::chars_format format) {
  char scientific[40];
  if (!std::isfinite(value)) return copyOut(first, last, scientific, nonFinite(scientific, value));
  const int digits = value == 0 ? 1 : shortestDigits(value);
  const int scientificLength = shortestScientific(scientific, sizeof scientific, value, digits);
  if (format == std::chars_format::scientific)
    return copyOut(first, last, scientific, scientificLength);
  const int exponent = decimalExponent(scientific);
  // A fixed form of an exponent beyond 330 would need more than this buffer,
  // and is never the shorter.
  static thread_local char fixed[1100];
  if (format == std::chars_format::fixed || (exponent > -30 && exponent < 30)) {
    const int fixedLength = shortestFixed(fixed, sizeof fixed, value, digits, exponent);
    if (format == std::chars_format::fixed || fixedLength <= scientificLength)
      return copyOut(first, last, fixed, fixedLength);
  }
  return copyOut(first, last, scientific, scientificLength);
}

}  // namespace korvan_charconv

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

using korvan_double_policy =
    boost::math::policies::policy<boost::math::policies::promote_double<false>>;

inline double comp_ellint_1(double k) {
  return boost::math::ellint_1(k, korvan_double_policy());
}

inline double comp_ellint_2(double k) {
  return boost::math::ellint_2(k, korvan_double_policy());
}

inline to_chars_result to_chars(char* first, char* last, double value) {
  return korvan_charconv::shortest(first, last, value, chars_format::general);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return korvan_charconv::shortest(first, last, value, format);
}

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  static thread_local char text[1500];
  const char* pattern = format == chars_format::fixed        ? "%.*f"
                        : format == chars_format::scientific ? "%.*e"
                                                             : "%.*g";
  return korvan_charconv::copyOut(first, last, text,
                                  std::snprintf(text, sizeof text, pattern, precision, value));
}

// As the standard's from_chars: no leading space or '+', no "0x" prefix;
// strtod (strtof) reads the rest.
template <class Real>
from_chars_result korvanFromChars(const char* first, const char* last, Real& value) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' ||
                          *digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N'))
    return {first, errc::invalid_argument};
  std::string text(first, last);
  if (digits + 1 < last && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    text.resize(static_cast<std::size_t>(digits + 1 - first));
  char* end = nullptr;
  errno = 0;
  const Real read = sizeof(Real) == sizeof(float)
                        ? static_cast<Real>(std::strtof(text.c_str(), &end))
                        : static_cast<Real>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE && (read == 0 || std::isinf(read))) return {ptr, errc::result_out_of_range};
  value = read;
  return {ptr, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return korvanFromChars(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return korvanFromChars(first, last, value);
}

}  // namespace std

#endif
