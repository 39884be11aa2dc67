#pragma once
// What every fuzz target asserts beyond the sanitizers: a broken promise
// stops the run at once, so that libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace korvan::fuzz {

inline void require(bool holds, const char* promise) {
  if (!holds) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
  }
}

// Numbers the programs show must never be an infinity or a NaN, which the
// C library would spell in lower case (the programs' own words are upper
// case).
inline void requireNoNonFinite(std::string_view text, const char* where) {
  for (const std::string_view word : {"inf", "nan"}) {
    require(text.find(word) == std::string_view::npos, where);
  }
}

}  // namespace korvan::fuzz
