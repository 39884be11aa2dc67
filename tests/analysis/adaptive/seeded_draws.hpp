#pragma once
// The draws of the problem generators: a 64-bit linear congruential state,
// integer arithmetic only, so that a seed gives the same problems on every
// machine and with every compiler.

#include <cstdint>
#include <initializer_list>

namespace korvan::testing {

class SeededDraws {
 protected:
  explicit SeededDraws(std::uint64_t state) : state_(state) {}

  std::uint32_t raw() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  int below(int n) { return static_cast<int>(raw() % static_cast<std::uint32_t>(n)); }
  double pick(std::initializer_list<double> choices) {
    return choices.begin()[below(static_cast<int>(choices.size()))];
  }

 private:
  std::uint64_t state_;
};

}  // namespace korvan::testing
