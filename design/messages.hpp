#pragma once
// The words of the design functions' refusals: a number as a message shows
// it, and an Error naming the item.

#include <cstdio>
#include <string>

#include "korvan/result.hpp"

namespace korvan::design::messages {

inline std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

inline Error refused(ErrorKind kind, const std::string& field, const std::string& message) {
  return Error{kind, message, field, 0};
}

}  // namespace korvan::design::messages
