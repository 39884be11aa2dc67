#pragma once
// A text quoted in a message, shown so that every byte can be seen: a
// carriage return left at the end of a token, a NUL or an escape sequence
// would otherwise vanish on the terminal or rewrite it, and a byte that is
// not ASCII would show as whatever the terminal's encoding makes of it.

#include <string>
#include <string_view>

namespace korvan {

// Printable ASCII as it is, the backslash doubled; \0, \t, \n and \r by
// those names; every other control character and every byte from 0x7f up
// as \x and two lower-case hexadecimal digits ("\xef\xbb\xbf").
std::string visibleText(std::string_view text);

}  // namespace korvan
