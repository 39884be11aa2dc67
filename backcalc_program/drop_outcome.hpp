#pragma once
// One row of the drops file and what became of it: the fit, or why it was
// not made.

#include <optional>
#include <string>

#include "backcalc_program/drops_file.hpp"
#include "korvan/backcalc.hpp"

namespace korvan::backcalc {

struct DropOutcome {
  const DropRow* row = nullptr;
  std::optional<Backcalculation> fit{};  // when analysed
  std::string fault{};                   // otherwise: why not
  bool stopped = false;                  // not begun: an interrupt came first
};

}  // namespace korvan::backcalc
