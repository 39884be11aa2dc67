// The free-form tokenizer and reader shared by both programs. Numbers are
// checked against a grammar of their own and converted with from_chars, so
// nothing depends on the locale.

#include "common/free_form.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace korvan::freeform {
namespace {

bool isSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t skipSeparators(std::string_view line, std::size_t position) {
  while (position < line.size() && isSeparator(line[position])) {
    ++position;
  }
  return position;
}

std::size_t tokenEnd(std::string_view line, std::size_t position) {
  while (position < line.size() && !isSeparator(line[position])) {
    ++position;
  }
  return position;
}

// A real as this system writes it: [+-] digits [. [digits]] or [+-] . digits,
// then optionally E, e, D or d with [+-] digits. Returns the text in the
// form from_chars takes (no '+', exponent letter 'e'), or nothing.
std::optional<std::string> normalisedReal(std::string_view token) {
  std::string text;
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
    if (token[i] == '-') {
      text += '-';
    }
    ++i;
  }
  std::size_t mantissaDigits = 0;
  while (i < token.size() && isDigit(token[i])) {
    text += token[i++];
    ++mantissaDigits;
  }
  if (i < token.size() && token[i] == '.') {
    text += token[i++];
    while (i < token.size() && isDigit(token[i])) {
      text += token[i++];
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) {
    return std::nullopt;
  }
  if (i < token.size() &&
      (token[i] == 'E' || token[i] == 'e' || token[i] == 'D' || token[i] == 'd')) {
    text += 'e';
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
      if (token[i] == '-') {
        text += '-';
      }
      ++i;
    }
    std::size_t exponentDigits = 0;
    while (i < token.size() && isDigit(token[i])) {
      text += token[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) {
      return std::nullopt;
    }
  }
  if (i != token.size()) {
    return std::nullopt;
  }
  return text;
}

// Whether a well-formed real whose conversion was out of range is too
// small (it then reads as zero) rather than too large.
bool isUnderflow(const std::string& text) {
  const std::size_t exponentAt = text.find('e');
  const std::string_view mantissa = std::string_view(text).substr(0, exponentAt);
  long exponent = 0;
  if (exponentAt != std::string::npos) {
    // A long run of exponent digits saturates; its sign is what matters.
    const char* begin = text.data() + exponentAt + 1;
    const auto result = std::from_chars(begin, text.data() + text.size(), exponent);
    if (result.ec == std::errc::result_out_of_range) {
      return *begin == '-';
    }
  }
  // Decimal position of the first significant digit relative to the point.
  long beforePoint = 0;
  bool pointSeen = false;
  bool significantSeen = false;
  long leadingFractionZeros = 0;
  for (const char c : mantissa) {
    if (c == '.') {
      pointSeen = true;
    } else if (isDigit(c)) {
      if (c != '0') {
        significantSeen = true;
      }
      if (!pointSeen && significantSeen) {
        ++beforePoint;
      } else if (pointSeen && !significantSeen) {
        ++leadingFractionZeros;
      }
    }
  }
  const long magnitude = beforePoint > 0 ? beforePoint : -leadingFractionZeros;
  // Compared, not added: an exponent at the limit of a long must not overflow.
  return exponent < -magnitude;
}

template <typename Real>
std::optional<Real> parseFloating(std::string_view token) {
  const std::optional<std::string> text = normalisedReal(token);
  if (!text) {
    return std::nullopt;
  }
  Real value{};
  const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
  if (result.ec == std::errc::result_out_of_range && isUnderflow(*text)) {
    return (*text)[0] == '-' ? -Real(0) : Real(0);
  }
  if (result.ec != std::errc() || result.ptr != text->data() + text->size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<std::string> readLineFrom(std::istream& in) {
  // In pieces, so that a line without end is refused at longestLine
  // characters instead of filling the memory.
  std::string line;
  std::array<char, 4096> piece;
  for (bool first = true;; first = false) {
    in.getline(piece.data(), piece.size());
    const auto extracted = static_cast<std::size_t>(in.gcount());
    if (in.eof()) {
      // The last line, without a line end; nothing at all is the end.
      if (first && extracted == 0) return std::nullopt;
      line.append(piece.data(), extracted);
      break;
    }
    if (!in.fail()) {
      line.append(piece.data(), extracted - 1);  // the line end was extracted too
      break;
    }
    if (extracted + 1 != piece.size()) return std::nullopt;  // a read error
    // The piece was full: the line goes on (with room for a "\r" to come off).
    line.append(piece.data(), extracted);
    if (line.size() > longestLine + 1) throw LineTooLong();
    in.clear();
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  if (line.size() > longestLine) throw LineTooLong();
  return line;
}

std::optional<std::string> StreamLineSource::nextLine() {
  return readLineFrom(in_);
}

std::optional<double> parseReal(std::string_view token) {
  return parseFloating<double>(token);
}

std::optional<float> parseSingle(std::string_view token) {
  return parseFloating<float>(token);
}

std::optional<std::int32_t> parseInteger(std::string_view token) {
  std::size_t first = 0;
  if (!token.empty() && token[0] == '+') {
    first = 1;  // from_chars takes a '-' but no '+'
  }
  const std::string_view digits = token.substr(first);
  if (digits.empty() || (digits[0] == '-' && first == 1)) {
    return std::nullopt;
  }
  std::int32_t value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::string> Reader::readLine() {
  std::optional<std::string> line;
  try {
    line = source_.nextLine();
  } catch (const LineTooLong&) {
    throw LineTooLong(lineNumber_ + 1);
  }
  if (line) {
    ++lineNumber_;
  }
  return line;
}

namespace {

// A text item: apostrophes around it, a doubled apostrophe standing for
// one, and a separator or the line end after it.
struct QuotedText {
  bool ok = false;
  std::size_t end = 0;  // after the item; on a failure, after the text found
};

QuotedText quotedText(std::string_view line, std::size_t position, std::string& text) {
  if (line[position] != '\'') {
    return {false, tokenEnd(line, position)};
  }
  text.clear();
  for (std::size_t i = position + 1; i < line.size(); ++i) {
    if (line[i] != '\'') {
      text += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '\'') {
      text += '\'';
      ++i;
    } else if (i + 1 == line.size() || isSeparator(line[i + 1])) {
      return {true, i + 1};
    } else {
      return {false, tokenEnd(line, i + 1)};
    }
  }
  return {false, line.size()};  // not closed on its line
}

}  // namespace

std::optional<ReadFailure> Reader::read(std::initializer_list<Target> targets) {
  return readRange(targets.begin(), targets.end());
}

std::optional<ReadFailure> Reader::read(const std::vector<Target>& targets) {
  return readRange(targets.data(), targets.data() + targets.size());
}

std::optional<ReadFailure> Reader::readRange(const Target* first, const Target* last) {
  std::string line;
  std::size_t position = 0;
  bool haveLine = false;
  if (first == last) {  // an empty statement passes over one line
    if (!readLine()) {
      return ReadFailure{ReadFailure::Kind::endOfInput, lineNumber_, "", ""};
    }
    return std::nullopt;
  }
  for (const Target* current = first; current != last; ++current) {
    const Target& target = *current;
    for (;;) {
      if (haveLine) {
        position = skipSeparators(line, position);
        if (position < line.size()) {
          break;
        }
      }
      std::optional<std::string> next = readLine();
      if (!next) {
        return ReadFailure{ReadFailure::Kind::endOfInput, lineNumber_, target.what(), ""};
      }
      line = std::move(*next);
      position = 0;
      haveLine = true;
    }

    const auto badValue = [&](std::size_t end) {
      return ReadFailure{ReadFailure::Kind::badValue, lineNumber_, target.what(),
                         line.substr(position, end - position)};
    };
    if (std::string* const* text = std::get_if<std::string*>(&target.get())) {
      std::string value;
      const QuotedText item = quotedText(line, position, value);
      if (!item.ok) {
        return badValue(item.end);
      }
      **text = std::move(value);
      position = item.end;
      continue;
    }
    const std::size_t end = tokenEnd(line, position);
    const std::string_view token = std::string_view(line).substr(position, end - position);
    bool stored = false;
    std::visit(
        [&](auto* destination) {
          using Destination = std::remove_pointer_t<decltype(destination)>;
          if constexpr (std::is_same_v<Destination, double>) {
            if (const auto value = parseReal(token)) {
              *destination = *value;
              stored = true;
            }
          } else if constexpr (std::is_same_v<Destination, float>) {
            if (const auto value = parseSingle(token)) {
              *destination = *value;
              stored = true;
            }
          } else if constexpr (std::is_same_v<Destination, std::int32_t>) {
            if (const auto value = parseInteger(token)) {
              *destination = *value;
              stored = true;
            }
          }
        },
        target.get());
    if (!stored) {
      return badValue(end);
    }
    position = end;
  }
  return std::nullopt;
}

}  // namespace korvan::freeform
