#pragma once
// Texts of a fixed length, blank-padded: a title, an aircraft name. A longer
// text is cut, a shorter one padded with blanks.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace korvan::prep {

template <std::size_t length>
using FixedText = std::array<char, length>;

template <std::size_t length>
void assignFixedText(FixedText<length>& target, std::string_view text) {
  target.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), length), target.begin());
}

template <std::size_t length>
std::string_view viewOf(const FixedText<length>& text) {
  return std::string_view(text.data(), length);
}

template <std::size_t length>
FixedText<length> blankText() {
  FixedText<length> text;
  text.fill(' ');
  return text;
}

}  // namespace korvan::prep
