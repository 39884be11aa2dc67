/*
 * Converts problems between the five-layer form and the general form, scales general ones to a
 * reference length and checks their data. The conversion to five layers succeeds only when the
 * fixed stepping's data can express the structure exactly, and otherwise returns nullopt. Loads
 * and positions travel in the loading member, while layers and interfaces have their own vectors.
 * Data should pass findInvalidGeneralData before normaliseGeneralProblem, which divides by the
 * first thickness without testing it.
 */
#include "analysis/problem/general_problem.hpp"

#include <algorithm>
#include <cmath>

#include "analysis/problem/interface_conditions.hpp"
#include "analysis/problem/problem_checks.hpp"

namespace korvan {

namespace {

// Partial slip with a slip value of 1 is the same condition as a full bond, so both spellings are
// accepted.
bool isBonded(const InterfaceModel& interface) {
  return interface.kind == ContactKind::bonded ||
         (interface.kind == ContactKind::partialSlip && interface.value == 1.0);
}

// The slip value of the data file for an interface that is bonded or in
// partial slip; nullopt for any other condition.
std::optional<double> slipValueOf(const InterfaceModel& interface) {
  if (interface.kind == ContactKind::bonded) return 1.0;
  if (interface.kind == ContactKind::partialSlip) return interface.value;
  return std::nullopt;
}

// The refusals are views of string literals, so they stay valid after the checked problem is gone.
constexpr std::string_view layerCountOutside = "THE NUMBER OF LAYERS IS OUTSIDE 1 TO 1000";
constexpr std::string_view interfaceCountWrong =
    "THE NUMBER OF INTERFACES IS NOT ONE LESS THAN THE NUMBER OF LAYERS";
constexpr std::string_view thicknessNotPositive = "THE THICKNESS OF A LAYER IS 0 OR LESS";
constexpr std::string_view modulusNotPositive = "THE MODULUS OF A LAYER IS 0 OR LESS";
constexpr std::string_view poissonRatioOutside =
    "THE POISSON'S RATIO OF A LAYER IS NOT ABOVE -1 AND AT MOST .5";
constexpr std::string_view interfaceValueInvalid =
    "THE SLIP VALUE OR SPRING STIFFNESS OF AN INTERFACE IS NEGATIVE OR NOT FINITE";
constexpr std::string_view positionLayerOutside =
    "THE LAYER OF A POSITION IS NOT ONE OF THE STRUCTURE'S";

}  // namespace

std::optional<Problem> fixedSteppingFormOf(const GeneralProblem& problem) {
  // Both counts are settled before anything is indexed; the loops and in[0] to in[3] below rely on
  // it.
  if (problem.layers.size() != layerCount || problem.interfaces.size() != layerCount - 1) {
    return std::nullopt;
  }
  Problem five = problem.loading;
  for (int k = 0; k < layerCount; ++k) {
    five.modulus[k] = problem.layers[k].modulus;
    five.poissonRatio[k] = problem.layers[k].poissonRatio;
    // Five layers have only four thicknesses; whatever the last layer states is dropped.
    if (k < layerCount - 1) five.thickness[k] = problem.layers[k].thickness;
  }
  const auto& in = problem.interfaces;
  // The slip array covers interfaces 1 to 3 only, so a fourth interface that is not bonded cannot
  // be expressed.
  if (!isBonded(in[3])) return std::nullopt;
  // The five-layer data know full slip only at interfaces 1 and 2 together, with interface 3
  // bonded. Full slip at just one of them is rejected here, and full slip at interface 3 alone is
  // rejected by slipValueOf below.
  if (in[0].kind == ContactKind::fullSlip || in[1].kind == ContactKind::fullSlip) {
    if (in[0].kind != ContactKind::fullSlip || in[1].kind != ContactKind::fullSlip ||
        !isBonded(in[2])) {
      return std::nullopt;
    }
    five.slip = {0.0, 0.0, 1.0};
    return five;
  }
  for (int k = 0; k < 3; ++k) {
    // A spring has no slip value and ends the conversion. Bonded, partial slip 1000, bonded gives
    // the slip values 1, 1000 and 1.
    const std::optional<double> slip = slipValueOf(in[k]);
    // A slip value of 0 at interface 1 or 2 would select full slip at both.
    if (!slip || (*slip == 0.0 && zeroMeansFullSlip(k))) return std::nullopt;
    five.slip[k] = *slip;
  }
  return five;
}

GeneralProblem generalFormOf(const Problem& problem) {
  GeneralProblem general;
  general.loading = problem;
  for (int k = 0; k < layerCount; ++k) {
    general.layers.push_back({problem.modulus[k], problem.poissonRatio[k],
                              k < layerCount - 1 ? problem.thickness[k] : 0.0});
  }
  // The conditions are taken as interpreted, not from the raw slip values, because a 0 at
  // interface 1 or 2 means full slip at both.
  for (const InterfaceContact& contact : interfaceConditionsOf(problem.slip)) {
    if (contact.fullSlip) {
      general.interfaces.push_back({ContactKind::fullSlip, 0.0});
    } else if (contact.slip == 1.0) {
      general.interfaces.push_back({ContactKind::bonded, 1.0});
    } else {
      general.interfaces.push_back({ContactKind::partialSlip, contact.slip});
    }
  }
  return general;
}

NormalisedGeneralProblem normaliseGeneralProblem(const GeneralProblem& problem) {
  Problem loading = problem.loading;
  // normaliseProblem divides by thickness[0] and sums four thicknesses; the
  // general depths are formed here, left to right in inches as there.
  double L = 1.0;
  // The reference length is the first layer's thickness. A single layer has no interface and its
  // thickness may be 0, so the largest load radius serves instead, or 1 when there is no load.
  if (problem.layers.size() > 1) {
    L = problem.layers[0].thickness;
  } else if (loadedAreasOf(loading) > 0) {
    L = *std::max_element(loading.radius.begin(), loading.radius.begin() + loadedAreasOf(loading));
  }
  // Equal thicknesses make normaliseProblem scale by L. The depths of the structure are those in
  // interfaceDepth, not the ones that follow from these four values.
  loading.thickness = {L, L, L, L};
  NormalisedGeneralProblem n;
  n.loading = normaliseProblem(loading);
  double depth = 0.0;
  // The last layer adds no interface. Thicknesses 4 and 8 over a bottom layer give L = 4, depths
  // of 4 and 12, and normalised depths of 1 and 3.
  for (std::size_t k = 0; k + 1 < problem.layers.size(); ++k) {
    depth += problem.layers[k].thickness;
    n.interfaceDepth.push_back(depth / L);
  }
  for (const LayerModel& layer : problem.layers) {
    n.modulus.push_back(layer.modulus);
    n.poissonRatio.push_back(layer.poissonRatio);
  }
  n.interfaces = problem.interfaces;
  for (InterfaceModel& interface : n.interfaces) {
    // A spring's stiffness is a stress per unit of displacement, so measuring displacements in
    // units of L multiplies it by L: 500 becomes 2000 for L = 4. Slip values are left as they are.
    if (interface.kind == ContactKind::spring) interface.value *= L;
  }
  return n;
}

std::optional<std::string_view> findInvalidGeneralData(const GeneralProblem& problem) {
  const std::size_t layers = problem.layers.size();
  if (layers < 1 || layers > maxGeneralLayers) return layerCountOutside;
  if (problem.interfaces.size() != layers - 1) return interfaceCountWrong;
  // The negated comparisons also refuse NaN.
  for (std::size_t k = 0; k < layers; ++k) {
    const LayerModel& layer = problem.layers[k];
    // The last layer's thickness is not checked, since generalFormOf sets it to 0.
    if (k + 1 < layers && !(layer.thickness > 0.0 && std::isfinite(layer.thickness))) {
      return thicknessNotPositive;
    }
    if (!(layer.modulus > 0.0 && std::isfinite(layer.modulus))) return modulusNotPositive;
    if (!(layer.poissonRatio > lowestPoissonRatio && layer.poissonRatio <= highestPoissonRatio)) {
      return poissonRatioOutside;
    }
  }
  for (const InterfaceModel& interface : problem.interfaces) {
    // The value of a bonded or full-slip interface is not checked, as its kind alone states the
    // condition.
    const bool valued =
        interface.kind == ContactKind::partialSlip || interface.kind == ContactKind::spring;
    if (valued && !(interface.value >= 0.0 && std::isfinite(interface.value))) {
      return interfaceValueInvalid;
    }
  }
  // Layers are tested against this structure's own count, which may be more or less than five.
  for (int i = 0; i < positionsOf(problem.loading); ++i) {
    const int layer = problem.loading.positionLayer[i];
    if (layer < 1 || layer > static_cast<int>(layers)) return positionLayerOutside;
  }
  // The loads and positions as the five-layer check takes them, over a
  // valid stand-in structure.
  Problem loading = problem.loading;
  // Whatever loading holds for layers and slip plays no part in a general problem, so it is
  // overwritten before it could cause a refusal.
  loading.modulus.fill(1.0);
  loading.poissonRatio.fill(0.25);
  loading.thickness.fill(1.0);
  loading.slip.fill(1.0);
  return findInvalidProblemData(loading);
}

}  // namespace korvan
