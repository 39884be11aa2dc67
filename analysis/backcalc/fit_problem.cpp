/*
 * Checks a structure, its drops and the layers' roles, and converts them to the units of the
 * analysis. The first fault found is returned as a refusal naming the field and the reason. The
 * layers come first, since the roles are checked against their seed moduli and the drops against
 * the number of free layers. Ties are then resolved to their roots, and drops with the same plate
 * and offsets are put in one group, to be analysed together.
 */
#include "analysis/backcalc/fit_problem.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/input/layered_conversion.hpp"

namespace korvan::backcalc {

namespace {

// A loaded area's pressure from its load takes pi as 3.141592 (in single
// precision), as korvan always has: a drop's does too, so that its basin
// is that of the same loaded area analysed.
constexpr double loadedAreaPi = 3.141592f;
// 1 um in mils.
constexpr double micrometreInMils = 1.0 / millimetresPerInch;

// Messages count layers, drops and sensors from 1, while the field paths below keep the index from
// 0.
std::string number(std::size_t i) {
  return std::to_string(i + 1);
}

Error refusal(std::string field, std::string message) {
  return Error{ErrorKind::invalidProblem, std::move(message), std::move(field), 0};
}

// The path of a refused value, such as drops[0].radius, or drops[0].offsets[2] with the overload
// for list members.
std::string dropField(std::size_t d, const char* member) {
  return "drops[" + std::to_string(d) + "]." + member;
}
std::string dropField(std::size_t d, const char* member, std::size_t k) {
  return dropField(d, member) + "[" + std::to_string(k) + "]";
}
std::string layerField(std::size_t k, const char* member) {
  return "layers[" + std::to_string(k) + "]." + member;
}

bool positiveFinite(double v) {
  return std::isfinite(v) && v > 0.0;
}

// Fills roles with one entry per layer, or returns the first refusal. No roles at all means a
// default LayerModulus for every layer; otherwise the count must match the structure's. Bounds are
// looked at for free layers alone.
std::optional<Error> checkRoles(const FitProblem& fit, const BackcalcOptions& options,
                                std::vector<LayerModulus>& roles) {
  const std::size_t n = fit.seed.size();
  if (options.layers.empty()) {
    roles.assign(n, LayerModulus{});
  } else if (options.layers.size() != n) {
    return refusal("layers", "THE ROLES OF " + std::to_string(options.layers.size()) +
                                 " LAYERS ARE GIVEN FOR A STRUCTURE OF " + std::to_string(n));
  } else {
    roles = options.layers;
  }
  for (std::size_t k = 0; k < n; ++k) {
    const LayerModulus& r = roles[k];
    // The bounds are in the structure's units, the seeds in the analysis's.
    const double seed = fromUsUnits(fit.seed[k], Quantity::stress, fit.units);
    switch (r.role) {
      case ModulusRole::free:
        // The finiteness checks must precede the comparisons with the seed: a NaN bound compares
        // false both ways and would pass them.
        if (r.lower && !positiveFinite(*r.lower)) {
          return refusal(layerField(k, "lower"),
                         "THE LOWER BOUND OF LAYER " + number(k) + " IS NOT A NUMBER ABOVE 0");
        }
        if (r.upper && !positiveFinite(*r.upper)) {
          return refusal(layerField(k, "upper"),
                         "THE UPPER BOUND OF LAYER " + number(k) + " IS NOT A NUMBER ABOVE 0");
        }
        // A bound equal to the seed is accepted, so the fit may start on its bound but not outside
        // it.
        if (r.lower && *r.lower > seed) {
          return refusal(layerField(k, "lower"),
                         "THE LOWER BOUND OF LAYER " + number(k) + " LIES ABOVE ITS SEED MODULUS");
        }
        if (r.upper && *r.upper < seed) {
          return refusal(layerField(k, "upper"),
                         "THE UPPER BOUND OF LAYER " + number(k) + " LIES BELOW ITS SEED MODULUS");
        }
        break;
      case ModulusRole::fixed:
        break;
      case ModulusRole::tied:
        // The sign is tested before the cast, as a negative index would turn into a huge unsigned
        // one. A layer tied to itself is refused here; longer loops are found by fitProblemOf when
        // it follows the ties.
        if (r.tiedTo < 0 || static_cast<std::size_t>(r.tiedTo) >= n ||
            static_cast<std::size_t>(r.tiedTo) == k) {
          return refusal(
              layerField(k, "tiedTo"),
              "LAYER " + number(k) + " IS TIED TO A LAYER THAT IS NOT ANOTHER OF THE STRUCTURE");
        }
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

// One percent of the reading plus 1 um: a reading of 20 mils gives 0.2 + 0.039 = 0.239 mils. The
// constant part keeps the result above 0 for a zero reading, which the divisions by uncertainty
// rely on.
double defaultUncertainty(double readingMils) {
  return 0.01 * std::fabs(readingMils) + micrometreInMils;
}

Result<FitProblem> fitProblemOf(const LayeredProblem& structure, const std::vector<Drop>& drops,
                                const BackcalcOptions& options) {
  FitProblem fit;
  fit.units = structure.units;
  // Only the layers of the structure are used: its own loads and positions are dropped from a
  // copy, since the drops supply the plates and sensors.
  LayeredProblem layers = structure;
  layers.title.clear();
  layers.loadedAreas.clear();
  layers.positions.clear();
  if (const auto refused = input::toGeneralProblem(layers, fit.structure)) {
    return refusal(refused->field, refused->message);
  }
  const std::size_t n = fit.structure.layers.size();
  if (n > static_cast<std::size_t>(maxFitLayers)) {
    return refusal("layers", "A BACK-CALCULATION TAKES 1 TO " + std::to_string(maxFitLayers) +
                                 " LAYERS, NOT " + std::to_string(n));
  }
  for (const LayerModel& layer : fit.structure.layers) fit.seed.push_back(layer.modulus);

  // Roles, in the structure's units for the bounds.
  std::vector<LayerModulus> roles;
  if (const auto refused = checkRoles(fit, options, roles)) return *refused;
  // From here on the bounds are in the same units as the seeds, so the logarithms below can be
  // compared.
  for (LayerModulus& r : roles) {
    if (r.lower) r.lower = toUsUnits(*r.lower, Quantity::stress, fit.units);
    if (r.upper) r.upper = toUsUnits(*r.upper, Quantity::stress, fit.units);
  }
  fit.layers.assign(n, FitLayer{});
  for (std::size_t k = 0; k < n; ++k) {
    // Follow the ties to a free or fixed layer; more steps than layers is a loop.
    std::size_t root = k;
    // With three layers, ties 0 to 1 to 2 end at layer 2 after two steps. A chain without a loop
    // needs at most n - 1 steps, so a layer still tied after n has come back on itself.
    for (std::size_t step = 0; roles[root].role == ModulusRole::tied; ++step) {
      if (step == n) {
        return refusal(layerField(k, "tiedTo"), "THE TIES OF LAYER " + number(k) + " FORM A LOOP");
      }
      root = static_cast<std::size_t>(roles[root].tiedTo);
    }
    FitLayer& l = fit.layers[k];
    l.root = static_cast<int>(root);
    // The role is the root's, so a layer tied to a fixed one counts as fixed.
    l.role = roles[root].role;
    l.tied = root != k;
  }
  for (std::size_t k = 0; k < n; ++k) {
    FitLayer& l = fit.layers[k];
    // A root is never tied itself, so its seed is not overwritten in this loop and the order of
    // the layers does not matter.
    if (l.tied) fit.seed[k] = fit.seed[l.root];
    if (l.tied || l.role != ModulusRole::free) continue;
    const LayerModulus& r = roles[k];
    const double seedLn = std::log(fit.seed[k]);
    const double widest = std::log(widestRange);
    l.lowerGiven = r.lower.has_value();
    l.upperGiven = r.upper.has_value();
    // The range is held in ln E. Without a given bound, a seed S may move down to S / widestRange
    // or up to S * widestRange, each side independently of the other.
    l.lowerLn = l.lowerGiven ? std::log(*r.lower) : seedLn - widest;
    l.upperLn = l.upperGiven ? std::log(*r.upper) : seedLn + widest;
    fit.freeLayers.push_back(static_cast<int>(k));
  }
  // A tied layer takes its root's modulus: the structure's own is the
  // root's seed.
  for (std::size_t k = 0; k < n; ++k) fit.structure.layers[k].modulus = fit.seed[k];

  if (drops.empty()) return refusal("drops", "NO DROP IS GIVEN");
  const std::size_t freeCount = fit.freeLayers.size();
  for (std::size_t d = 0; d < drops.size(); ++d) {
    const Drop& drop = drops[d];
    const std::string which = "DROP " + number(d);
    if (!positiveFinite(drop.radius)) {
      return refusal(dropField(d, "radius"),
                     "THE PLATE RADIUS OF " + which + " IS NOT A NUMBER ABOVE 0");
    }
    if (drop.pressure) {
      if (!positiveFinite(*drop.pressure)) {
        return refusal(dropField(d, "pressure"),
                       "THE PRESSURE OF " + which + " IS NOT A NUMBER ABOVE 0");
      }
      // Pressure and load are alternatives: a load left at 0 counts as not given.
      if (drop.load != 0.0) {
        return refusal(dropField(d, "load"),
                       "THE LOAD OF " + which + " IS GIVEN WITH ITS PRESSURE");
      }
    } else if (!positiveFinite(drop.load)) {
      return refusal(dropField(d, "load"), "THE LOAD OF " + which + " IS NOT A NUMBER ABOVE 0");
    }
    const std::size_t sensors = drop.offsets.size();
    // Each drop needs a sensor for every free modulus by itself, however many drops there are.
    // With all layers fixed, one sensor is still required.
    if (sensors == 0 || sensors < freeCount) {
      return refusal(dropField(d, "offsets"),
                     which + " HAS " + std::to_string(sensors) + " SENSORS, FEWER THAN THE " +
                         std::to_string(std::max<std::size_t>(freeCount, 1)) + " FREE MODULI");
    }
    for (std::size_t k = 0; k < sensors; ++k) {
      const double r = drop.offsets[k];
      // Offsets must rise strictly, which rules out duplicates and puts the farthest sensor last,
      // where the forward analysis reads it to size its panels.
      if (!std::isfinite(r) || r < 0.0 || (k > 0 && !(r > drop.offsets[k - 1]))) {
        return refusal(dropField(d, "offsets", k),
                       "THE OFFSET OF SENSOR " + number(k) + " OF " + which +
                           (k == 0 ? " IS NOT A NUMBER OF 0 OR MORE"
                                   : " IS NOT A NUMBER ABOVE THE OFFSET BEFORE IT"));
      }
    }
    if (drop.deflections.size() != sensors) {
      return refusal(dropField(d, "deflections"),
                     which + " HAS " + std::to_string(drop.deflections.size()) +
                         " DEFLECTIONS FOR " + std::to_string(sensors) + " SENSORS");
    }
    for (std::size_t k = 0; k < sensors; ++k) {
      // Zero and negative deflections are accepted; only values that are not finite are refused.
      if (!std::isfinite(drop.deflections[k])) {
        return refusal(dropField(d, "deflections", k), "THE DEFLECTION OF SENSOR " + number(k) +
                                                           " OF " + which + " IS NOT A NUMBER");
      }
    }
    if (!drop.uncertainties.empty() && drop.uncertainties.size() != sensors) {
      return refusal(dropField(d, "uncertainties"),
                     which + " HAS " + std::to_string(drop.uncertainties.size()) +
                         " UNCERTAINTIES FOR " + std::to_string(sensors) + " SENSORS");
    }
    for (std::size_t k = 0; k < drop.uncertainties.size(); ++k) {
      if (!positiveFinite(drop.uncertainties[k])) {
        return refusal(
            dropField(d, "uncertainties", k),
            "THE UNCERTAINTY OF SENSOR " + number(k) + " OF " + which + " IS NOT A NUMBER ABOVE 0");
      }
    }

    // In the analysis's units; one group per plate and set of offsets.
    const Units u = fit.units;
    FitGroup group;
    group.radius = toUsUnits(drop.radius, Quantity::length, u);
    for (const double r : drop.offsets) group.offsets.push_back(toUsUnits(r, Quantity::length, u));
    FitDrop f;
    // A load is spread over the plate's area: 9000 lb on a radius of 5.91 in is 9000 / (3.141592 *
    // 34.93), about 82 psi. The radius is already converted here.
    f.pressure = drop.pressure ? toUsUnits(*drop.pressure, Quantity::stress, u)
                               : toUsUnits(drop.load, Quantity::force, u) /
                                     (loadedAreaPi * group.radius * group.radius);
    for (std::size_t k = 0; k < sensors; ++k) {
      const double w = toUsUnits(drop.deflections[k], Quantity::displacement, u);
      f.measured.push_back(w);
      // The default is worked out from the converted reading, because its constant part is in
      // mils.
      f.uncertainty.push_back(drop.uncertainties.empty()
                                  ? defaultUncertainty(w)
                                  : toUsUnits(drop.uncertainties[k], Quantity::displacement, u));
    }
    // The match is exact, in converted values. Drops that differ slightly in radius or offsets get
    // separate groups, which costs another forward analysis but leaves the basins right.
    const auto same = [&](const FitGroup& g) {
      return g.radius == group.radius && g.offsets == group.offsets;
    };
    const auto found = std::find_if(fit.groups.begin(), fit.groups.end(), same);
    // Taken before the push: when no group matches, the distance to the end is the index the new
    // group is about to get, and the push may invalidate the iterator.
    f.group = static_cast<int>(found - fit.groups.begin());
    if (found == fit.groups.end()) fit.groups.push_back(std::move(group));
    fit.readings += static_cast<int>(sensors);
    fit.drops.push_back(std::move(f));
  }
  return fit;
}

}  // namespace korvan::backcalc
