/*
 * Escapes a text in one pass: the switch handles bytes with short escapes, and the range test
 * sorts the rest.
 */
#include "common/visible_text.hpp"

namespace korvan {

std::string visibleText(std::string_view text) {
  constexpr char hexDigits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a byte like 0xef would be negative and index outside hexDigits.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        shown += "\\\\";
        continue;
      case '\0':
        shown += "\\0";
        continue;
      case '\t':
        shown += "\\t";
        continue;
      case '\n':
        shown += "\\n";
        continue;
      case '\r':
        shown += "\\r";
        continue;
      default:
        break;
    }
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      shown += "\\x";
      // High half first: 0xef gives 14, 'e', then 15, 'f'.
      shown += hexDigits[byte >> 4];
      shown += hexDigits[byte & 0x0f];
    }
  }
  return shown;
}

}  // namespace korvan
