#pragma once
// backcalculate(): the layer moduli that measured surface deflection basins
// imply, with a 95 % interval for each and warnings in words where the
// basins cannot tell.
//
// A falling-weight deflectometer drops a load on a circular plate; sensors
// at fixed offsets from the plate's centre record the surface deflection.
// The fit is a weighted nonlinear least-squares fit in log modulus: each
// residual is (computed - measured) / uncertainty of its sensor, the
// computed basins those of the structure under a uniform pressure on the
// plate, by the adaptive integration at a tolerance far below the
// measurement's uncertainty, with their derivatives from the layered
// solution itself.
//
// Units are the structure's (LayeredProblem::units): loads in lb or kN,
// plate radii and offsets in in or mm, deflections and uncertainties in
// mils or um (positive downwards: a measured deflection is a positive
// number), moduli in psi or MPa.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "korvan/export.hpp"
#include "korvan/problem.hpp"
#include "korvan/result.hpp"

namespace korvan {

// One drop of the deflectometer: the load on the plate and the basin it
// gave.
struct Drop {
  // The total force on the plate (lb or kN), greater than 0; or, when
  // pressure is given, 0 and the uniform pressure (psi or MPa) stands.
  double load = 0.0;
  std::optional<double> pressure{};
  double radius = 0.0;  // of the plate, greater than 0
  // The sensors' distances from the plate's centre: 0 or more, increasing;
  // at least as many as the free moduli.
  std::vector<double> offsets{};
  // The measured deflection at each offset (mils or um), positive
  // downwards; finite.
  std::vector<double> deflections{};
  // The standard uncertainty of each reading (mils or um), greater than 0;
  // when empty, 1 % of the reading's magnitude + 1 um (0.03937 mils) each.
  std::vector<double> uncertainties{};
  // A name for messages and reports (the station); may be empty.
  std::string station{};
};

// What is known of one layer's modulus.
enum class ModulusRole {
  free,   // fitted, from the structure's modulus as the seed
  fixed,  // held at the structure's modulus
  tied,   // always equal to the modulus of layer tiedTo
};

struct LayerModulus {
  ModulusRole role = ModulusRole::free;
  // Bounds of a free modulus (psi or MPa); the seed must lie within them.
  // None: no bound on that side.
  std::optional<double> lower{};
  std::optional<double> upper{};
  // The 0-based layer whose modulus a tied one takes: a free or fixed
  // layer, or another tied one, as long as no loop is formed.
  int tiedTo = -1;
};

struct BackcalcOptions {
  // One per layer of the structure; empty: every layer free and unbounded.
  std::vector<LayerModulus> layers{};
  // The most iterations of the least-squares solver.
  int maxIterations = 100;
  // A layer whose linearised interval spans more than a factor of 2 gets
  // its interval by profile likelihood instead: where the sum of squares,
  // with that modulus held and the others refitted, rises by 3.84 (times
  // the residual variance when above 1) over the fit's. Honest where the
  // linearisation is not, at the cost of refits (up to 14 on each side of
  // each such layer, docs/backcalculation.md).
  bool profileIntervals = false;
};

// The fit of every drop given together.
struct Backcalculation {
  // One per layer: the fitted, fixed or tied modulus (psi or MPa).
  std::vector<double> moduli{};
  // One per layer: the 95 % interval [low, high] of a free modulus (and of
  // a layer tied to one), from the weighted Jacobian at the fit, (J^T W
  // J)^-1, scaled by the residual variance when the fit is worse than the
  // stated uncertainties; NaN for a fixed layer. With
  // BackcalcOptions::profileIntervals, that of a layer the basins do not
  // determine is the profile likelihood's instead (see profiled).
  std::vector<std::array<double, 2>> intervals{};
  // The free layers, 0-based, and the correlation of their log moduli:
  // freeLayers.size() squared values, row by row.
  std::vector<int> freeLayers{};
  std::vector<double> correlation{};
  // One per drop: the computed deflections at its offsets, and computed -
  // measured.
  std::vector<std::vector<double>> fitted{};
  std::vector<std::vector<double>> residuals{};
  // The root mean square of the residuals relative to the readings, %.
  double rmsPercent = 0.0;
  // The weighted sum of squares over its degrees of freedom: about 1 when
  // the fit is as good as the stated uncertainties.
  double residualVariance = 0.0;
  // 0-based layers whose interval is wider than a factor of 2.
  std::vector<int> undetermined{};
  // 0-based layers whose modulus ended at a bound.
  std::vector<int> atBound{};
  // 0-based layers whose interval is the profile's
  // (BackcalcOptions::profileIntervals); a side whose profile stays below
  // the rise up to the bound ends at the bound given, or at 0 or infinity
  // for a modulus without one, and the warning says so.
  std::vector<int> profiled{};
  bool converged = false;
  int iterations = 0;
  // Analyses of every drop's basin (each with its derivatives) the fit made.
  int forwardAnalyses = 0;
  // The largest error estimate of the computed deflections against the
  // smallest uncertainty of a sensor: far below 1.
  double largestErrorToUncertainty = 0.0;
  // In words: an undetermined layer, a modulus at its bound, an RMS fit
  // above 2 %, a fit that did not converge.
  std::vector<std::string> warnings{};
};

// Fits the moduli of the structure (its loaded areas and positions are not
// used; its layer moduli are the seeds and the fixed values) to the drops.
// Refused with ErrorKind::invalidProblem and the field ("drops[2].offsets",
// "drops[0].deflections[3]", "layers[1].lower", "layers[3].tiedTo") when a
// drop or a role is not one that can be fitted; a basin that no structure
// fits ends with the fit reached and its warnings, not an Error.
KORVAN_API Result<Backcalculation> backcalculate(const LayeredProblem& structure,
                                                 const std::vector<Drop>& drops,
                                                 const BackcalcOptions& options = {});

}  // namespace korvan
