#pragma once
// The critical responses of a structure under a load configuration: the
// largest horizontal tensile strain at the bottom of each bound layer and
// the largest vertical compressive strain on top of the subgrade, found by
// a search over the plan rather than at positions guessed beforehand.
//
// Signs: korvan's strains are positive in compression. A horizontal
// tensile strain is reported as a positive magnitude (the largest
// principal horizontal strain's tension, in any direction); a vertical
// compressive strain as a positive magnitude too. A value of 0 or less
// means that the wrong sign prevails everywhere the search looked (a
// bottom of a layer in compression): no damage of that mode comes of it.

#include <optional>
#include <vector>

#include "korvan/analysis.hpp"
#include "korvan/export.hpp"
#include "korvan/problem.hpp"
#include "korvan/result.hpp"

namespace korvan::design {

enum class CriticalKind {
  horizontalTensile,    // at the bottom of a bound layer
  verticalCompressive,  // on top of the subgrade (or of another unbound layer)
};

struct CriticalResponse {
  CriticalKind kind = CriticalKind::horizontalTensile;
  int layer = 0;       // 1-based
  double value = 0.0;  // the strain's magnitude in its mode's sense; 0 or less: none of that sense
  double x = 0.0, y = 0.0, z = 0.0;  // where it was found, in the problem's length unit
  // The check's estimate of the value's relative error (korvan's
  // estimated_relative_error at the point found); none when the check
  // could not be made.
  std::optional<double> estimatedRelativeError{};
};

struct CriticalSearch {
  // The bound layers whose bottom is searched, 1-based, each above the
  // last layer.
  std::vector<int> boundLayers{1};
  // The layer whose top is searched for the vertical compressive strain;
  // the last layer when not given.
  std::optional<int> subgradeLayer{};
  // Other layers whose top is searched for the vertical compressive strain
  // too (the unbound base and subbase, say), after the subgrade's.
  std::vector<int> unboundLayers{};
  // The search stops refining when its step is below this, in the
  // problem's length unit; a hundredth of the smallest contact radius when
  // not given.
  std::optional<double> resolution{};
  // A warm start: the responses of a search of a like problem (the same
  // loads on other moduli), one per response searched. The search then
  // refines from their points with a small step, and from the coarse
  // grid's best point only where that is better.
  std::vector<CriticalResponse> from{};
};

// Searches a problem's structure and loaded areas (its positions are not
// used), of any structure and in either units (a structure that the fixed
// stepping cannot analyse is searched by the adaptive integration, as
// analyse() does): a coarse grid of the plan through every wheel's centre, the
// points between wheels and along and across the axle lines, then a
// pattern search from the best points found, in the fixed stepping; the
// values found are those of korvan's default mode at the points, with the
// check's error estimate. One response per bound layer, in the order
// given, then the subgrade's, then one per unbound layer. Refused with ErrorKind::invalidProblem
// and the field ("boundLayers[0]", "subgradeLayer", "unboundLayers[0]", "loadedAreas") when a layer
// number is outside the structure, or a bound layer is the last one, or there is no load; as
// analyse() refuses the problem otherwise.
KORVAN_API Result<std::vector<CriticalResponse>> criticalResponses(
    const LayeredProblem& problem, const CriticalSearch& search = {});
// The five-layer problem as layeredProblemOf(problem) gives it.
KORVAN_API Result<std::vector<CriticalResponse>> criticalResponses(
    const PavementProblem& problem, const CriticalSearch& search = {});

// The same with Analysers that the caller keeps for many searches: one in
// fixedStepping mode for the search and one in checkedFixedStepping mode
// for the values found (either may be an Analyser of another mode: the
// values are then that mode's).
KORVAN_API Result<std::vector<CriticalResponse>> criticalResponses(
    Analyser& searchAnalyser, Analyser& valueAnalyser, const LayeredProblem& problem,
    const CriticalSearch& search = {});
KORVAN_API Result<std::vector<CriticalResponse>> criticalResponses(
    Analyser& searchAnalyser, Analyser& valueAnalyser, const PavementProblem& problem,
    const CriticalSearch& search = {});

// The tension of the largest principal horizontal strain of a position
// (korvan's eps_h): a positive number for tension, from eps_x, eps_y and
// gamma_xy, which are positive in compression.
KORVAN_API double horizontalTensileStrain(const PositionResult& position);

}  // namespace korvan::design
