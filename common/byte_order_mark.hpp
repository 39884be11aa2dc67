#pragma once
// The mark that some editors put at the start of a UTF-8 text file. It
// says nothing about the file's content, and every reader passes over it.

#include <string_view>

namespace korvan {

inline constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";

// The text without the mark at its start.
constexpr std::string_view withoutByteOrderMark(std::string_view text) {
  return text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text;
}

}  // namespace korvan
