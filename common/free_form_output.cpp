// Free-form output of single items, and the fixed-column integer input of
// a typed answer.

#include <string>

#include "common/field_notation.hpp"
#include "common/free_form.hpp"

namespace korvan::notation {

Records freeFormText(std::string_view text) {
  Records records;
  records.lines.push_back(' ' + std::string(text));
  return records;
}

Records freeFormInteger(std::int64_t value) {
  Records records;
  records.lines.push_back(' ' + formatInteger(value, 11));
  return records;
}

std::optional<std::int32_t> readIntegerField(std::string_view line, int width) {
  const std::string_view field = line.substr(0, width > 0 ? static_cast<std::size_t>(width) : 0);
  std::string packed;
  for (const char c : field) {
    if (c != ' ') {
      packed += c;
    }
  }
  return freeform::parseInteger(packed);
}

}  // namespace korvan::notation
