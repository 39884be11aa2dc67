#pragma once
// How korvan integrates over the transform parameter: by the fixed stepping,
// checked against the adaptive integration (the default) or not, or by the
// adaptive integration alone; and what the adaptive integration gave for a
// problem, for the report and the results files.

#include <array>
#include <optional>
#include <string_view>

#include "analysis/adaptive/adaptive_integration.hpp"
#include "analysis/problem/limits.hpp"
#include "korvan/integration_modes.hpp"

namespace korvan {

// The modes are the library's (korvan/integration_modes.hpp): one enum,
// one set of names and tolerances for the program, the library and Python.
using IntegrationMode = AnalysisMode;

struct IntegrationChoice {
  IntegrationMode mode = IntegrationMode::checkedFixedStepping;
  double tolerance = defaultAccurateTolerance;  // of the accurate mode
};

// The tolerance of the adaptive integration that computes the values
// (accurate mode) or checks them (the default); none without a check.
constexpr std::optional<double> adaptiveToleranceOf(const IntegrationChoice& choice) {
  switch (choice.mode) {
    case IntegrationMode::fixedStepping:
      return std::nullopt;
    case IntegrationMode::accurate:
      return choice.tolerance;
    case IntegrationMode::checkedFixedStepping:
      break;
  }
  return checkTolerance;
}

// The choice by which a general structure is analysed in a run of the
// given choice: accurate mode, at the run's tolerance when that is
// accurate and at the accurate mode's default otherwise.
constexpr IntegrationChoice generalStructureChoice(const IntegrationChoice& choice) {
  return {IntegrationMode::accurate,
          choice.mode == IntegrationMode::accurate ? choice.tolerance : defaultAccurateTolerance};
}

// What the adaptive integration gave for one problem: in accurate mode the
// values' own estimates, in the checked mode how far the fixed stepping's
// values lie from it.
struct ModeOutcome {
  IntegrationChoice choice;
  bool adaptiveRan = false;  // accurate mode, or a check that was made
  AdaptiveSummary adaptive;  // of that run
  int checkFindings = 0;     // printed values the check found off by more than 1 %
  // For each position the largest estimated relative error of its
  // responses, each group (stresses, strains, displacements) relative to
  // its largest magnitude at the position; set when adaptiveRan.
  std::array<double, maxPositions> estimatedError{};
};

}  // namespace korvan
