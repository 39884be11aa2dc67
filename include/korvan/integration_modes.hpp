#pragma once
// korvan's integration modes and the tolerances of its adaptive
// integration: the one vocabulary that the program, its help and files, the
// library and the Python package all take.

#include <array>
#include <string_view>

namespace korvan {

// How the responses are integrated over m: korvan's three integration
// modes.
enum class AnalysisMode {
  // The fixed stepping alone (korvan --no-check): the integration rules
  // whose numbers users compare with stored results. Excellent for most
  // structures, but off by several per cent, without a word, under full
  // slip, for thin top layers under wide loads and deep in layer 5.
  fixedStepping,
  // korvan's default, and the library's: the fixed stepping's values (the
  // same bits as fixedStepping's), each position computed
  // again by the adaptive integration at a tolerance of 1e-4, and a Warning
  // for each position with a printed value more than 1 % off (with floors
  // of .2 psi, 2e-7 in/in and .01 mil for values near zero).
  checkedFixedStepping,
  // korvan --accurate[=TOL]: every response by adaptive quadrature of the
  // same transform integrals, to a relative tolerance, with an error
  // estimate for each position.
  accurate,
};

// Every mode, in the order of its value.
inline constexpr std::array<AnalysisMode, 3> analysisModes{
    AnalysisMode::fixedStepping, AnalysisMode::checkedFixedStepping, AnalysisMode::accurate};

// The mode as korvan's CSV and JSON files and the Python package name it.
constexpr std::string_view analysisModeName(AnalysisMode mode) {
  switch (mode) {
    case AnalysisMode::checkedFixedStepping:
      return "fixed checked";
    case AnalysisMode::accurate:
      return "accurate";
    case AnalysisMode::fixedStepping:
      break;
  }
  return "fixed";
}

// The relative tolerances of the adaptive integration: accurate mode takes
// one from smallestAccurateTolerance to largestAccurateTolerance
// (defaultAccurateTolerance when none is given); the check of the fixed
// stepping always integrates to checkTolerance, loose since it looks for
// differences of 1 %.
inline constexpr double smallestAccurateTolerance = 1e-12;
inline constexpr double largestAccurateTolerance = 1e-2;
inline constexpr double defaultAccurateTolerance = 1e-6;
inline constexpr double checkTolerance = 1e-4;

}  // namespace korvan
