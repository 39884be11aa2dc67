#pragma once
// korvan-backcalc from its command line to its exit status: the structure
// and the drops read, the drops fitted on the workers of --jobs, the table,
// CSV and JSON written in the drops' order.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/interrupts.hpp"
#include "korvan/backcalc.hpp"

namespace korvan::backcalc {

// The fit of one drop: korvan::backcalculate in the program, another in a
// test of the program's parts. Called from several threads at once.
using Fit = std::function<Result<Backcalculation>(const LayeredProblem&, const std::vector<Drop>&,
                                                  const BackcalcOptions&)>;

// The exit status: 0 every drop analysed, 1 a drop not analysed or a file
// that could not be read or written, 2 a wrong command line, 128 + the
// signal's number after an interrupt.
int runBackcalc(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors,
                const Fit& fit, Interrupts& interrupts);

}  // namespace korvan::backcalc
