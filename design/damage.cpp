// Damage over a traffic mix by Miner's rule, and the design life.
#include <cmath>
#include <string>

#include "design/messages.hpp"
#include "korvan/design_damage.hpp"
#include "korvan/units.hpp"

namespace korvan::design {
namespace {

// Ties every refusal here to ErrorKind::invalidProblem, so that the checks below give just the
// field's path and the message.
Error refused(const std::string& field, const std::string& message) {
  return messages::refused(ErrorKind::invalidProblem, field, message);
}

using messages::number;

std::string groupName(const DesignCase& c, std::size_t g) {
  const std::string& name = c.groups[g].name;
  return "LOAD GROUP " + std::to_string(g + 1) + (name.empty() ? "" : " (" + name + ")");
}

// With no periods given, the calculation still runs over the one that periodsOf supplies, which
// c.periods does not hold; the early return keeps the index off an empty vector.
std::string periodName(const DesignCase& c, std::size_t p) {
  if (c.periods.empty()) return "THE PERIOD";
  const std::string& name = c.periods[p].name;
  return "PERIOD " + std::to_string(p + 1) + (name.empty() ? "" : " (" + name + ")");
}

// The periods of the case: its own, or one of the structure's moduli.
std::vector<Period> periodsOf(const DesignCase& c) {
  if (!c.periods.empty()) return c.periods;
  // The empty moduli leave the structure's own in force, and the share of 1 gives this period all
  // the traffic.
  return {Period{"", {}, 1.0}};
}

// Returns the first fault found, or nullopt. checkDesign relies on it for its indexing and
// divisions: at least one group, moduli that match the layers, a growth factor above 0 and a
// fatigue model for each bound layer. The layer numbers are left to the critical search, which
// refuses those out of range.
std::optional<Error> badCase(const DesignCase& c) {
  if (c.groups.empty()) return refused("groups", "THERE IS NO LOAD GROUP");
  for (std::size_t g = 0; g < c.groups.size(); ++g) {
    const std::string at = "groups[" + std::to_string(g) + "]";
    // Zero repetitions pass: such a group is still searched and reported, with no damage. A NaN or
    // an infinity is refused.
    if (!(std::isfinite(c.groups[g].repetitions) && c.groups[g].repetitions >= 0)) {
      return refused(at + ".repetitions", groupName(c, g) + ": THE REPETITIONS " +
                                              number(c.groups[g].repetitions) +
                                              " ARE NOT A NUMBER OF 0 OR MORE");
    }
    if (c.groups[g].wheels.empty()) {
      return refused(at + ".wheels", groupName(c, g) + " HAS NO WHEEL");
    }
  }
  double shares = 0;
  for (std::size_t p = 0; p < c.periods.size(); ++p) {
    const Period& period = c.periods[p];
    const std::string at = "periods[" + std::to_string(p) + "]";
    if (!(std::isfinite(period.trafficShare) && period.trafficShare >= 0 &&
          period.trafficShare <= 1)) {
      return refused(at + ".trafficShare", periodName(c, p) + ": THE TRAFFIC SHARE " +
                                               number(period.trafficShare) +
                                               " IS NOT A FRACTION FROM 0 TO 1");
    }
    shares += period.trafficShare;
    // No moduli at all is allowed and means the structure's; a partial list is refused.
    if (!period.moduli.empty() && period.moduli.size() != c.structure.layers.size()) {
      return refused(at + ".moduli", periodName(c, p) + " GIVES " +
                                         std::to_string(period.moduli.size()) + " MODULI FOR " +
                                         std::to_string(c.structure.layers.size()) + " LAYERS");
    }
  }
  // The tolerance takes up rounding: three shares of 0.3333333 pass, three of 0.3333 are refused.
  if (!c.periods.empty() && std::abs(shares - 1) > 1e-6) {
    return refused("periods",
                   "THE PERIODS' TRAFFIC SHARES ADD UP TO " + number(shares) + ", NOT 1");
  }
  if (!(std::isfinite(c.designYears) && c.designYears > 0)) {
    return refused("designYears",
                   "THE DESIGN PERIOD OF " + number(c.designYears) + " YEARS IS NOT ABOVE 0");
  }
  // Traffic may shrink, but log1p(growthRate) needs a rate above -1 to be finite.
  if (!(std::isfinite(c.growthRate) && c.growthRate > -1)) {
    return refused("growthRate", "THE GROWTH RATE " + number(c.growthRate) +
                                     " IS NOT A FRACTION ABOVE -1 A YEAR");
  }
  // No model means the default one and a single model serves every bound layer; from two on they
  // are matched to the bound layers by index.
  if (c.fatigue.size() > 1 && c.fatigue.size() != c.boundLayers.size()) {
    return refused("fatigue", "THERE ARE " + std::to_string(c.fatigue.size()) +
                                  " FATIGUE MODELS FOR " + std::to_string(c.boundLayers.size()) +
                                  " BOUND LAYERS");
  }
  for (std::size_t f = 0; f < c.fatigue.size(); ++f) {
    if (c.fatigue[f].mode != DamageMode::fatigue) {
      return refused("fatigue[" + std::to_string(f) + "]",
                     "THE TRANSFER FUNCTION " + c.fatigue[f].name + " IS NOT A FATIGUE MODEL");
    }
  }
  if (c.rutting && c.rutting->mode != DamageMode::rutting) {
    return refused("rutting",
                   "THE TRANSFER FUNCTION " + c.rutting->name + " IS NOT A RUTTING MODEL");
  }
  return std::nullopt;
}

// Adds one cell's damage to the total at index m, growing the vector on first use. The index
// stands for the same mode and layer in every cell, because each search is given the same layer
// lists and returns its responses in that order; so mode and layer are just rewritten with the
// same values.
DamageTotal& add(std::vector<DamageTotal>& totals, std::size_t m, const ModeDamage& d) {
  if (totals.size() <= m) totals.resize(m + 1);
  DamageTotal& total = totals[m];
  total.mode = d.mode;
  total.layer = d.layer;
  total.damage += d.damage;
  total.estimatedError += d.estimatedError;
  return total;
}

}  // namespace

// The sum of (1 + r)^i over the years, as a multiple of the first year's traffic: ((1 + r)^years -
// 1) / r. For 20 years at 0.04 that is (2.191 - 1) / 0.04, about 29.78. expm1 and log1p keep the
// digits that the subtraction would lose at a small rate, and a rate of 0 is taken apart because
// the quotient would be 0 / 0.
double growthFactor(double years, double growthRate) {
  if (growthRate == 0) return years;
  return std::expm1(years * std::log1p(growthRate)) / growthRate;
}

Result<DesignCheck> checkDesign(Analyser& searchAnalyser, Analyser& valueAnalyser,
                                const DesignCase& c) {
  if (const std::optional<Error> bad = badCase(c)) return *bad;
  const TransferFunction aiFatigue = *transferFunction("asphalt-institute-fatigue");
  const TransferFunction rutting =
      c.rutting ? *c.rutting : *transferFunction("asphalt-institute-rutting");
  const std::vector<Period> periods = periodsOf(c);
  const double years = growthFactor(c.designYears, c.growthRate);

  DesignCheck check;
  check.groups.resize(c.groups.size());
  check.periods.resize(periods.size());
  LayeredProblem problem = c.structure;
  problem.positions.clear();
  // Each group's responses in the period before: the next period's search
  // starts from them.
  std::vector<std::vector<CriticalResponse>> before(c.groups.size());
  for (std::size_t p = 0; p < periods.size(); ++p) {
    // Starts again from the structure's layers, or a period without moduli would inherit those of
    // the period before.
    problem.layers = c.structure.layers;
    for (std::size_t l = 0; l < periods[p].moduli.size(); ++l) {
      problem.layers[l].modulus = periods[p].moduli[l];
    }
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
      problem.loadedAreas = c.groups[g].wheels;
      const Result<std::vector<CriticalResponse>> found =
          criticalResponses(searchAnalyser, valueAnalyser, problem,
                            {.boundLayers = c.boundLayers,
                             .subgradeLayer = c.subgradeLayer,
                             .unboundLayers = c.unboundLayers,
                             .resolution = c.resolution,
                             .from = before[g]});
      if (!found) {
        Error error = found.error();
        error.message = groupName(c, g) + ", " + periodName(c, p) + ": " + error.message;
        return error;
      }
      // In the first period the list is empty, so the search starts cold from its grid; later ones
      // start from these points.
      before[g] = *found;
      // The group's repetitions over the whole design period that fall in this period: 100000 a
      // year, a growth factor of 20 and a share of 0.25 give 500000.
      GroupPeriodDamage cell{static_cast<int>(g),
                             static_cast<int>(p),
                             c.groups[g].repetitions * years * periods[p].trafficShare,
                             {}};
      for (std::size_t r = 0; r < found->size(); ++r) {
        const CriticalResponse& response = (*found)[r];
        const bool fatigue = response.kind == CriticalKind::horizontalTensile;
        // The search returns the bound layers' responses first, in the order of c.boundLayers, so
        // for a tensile response r is also the index of its fatigue model.
        const TransferFunction& model = !fatigue ? rutting
                                        : c.fatigue.empty()
                                            ? aiFatigue
                                            : c.fatigue[c.fatigue.size() == 1 ? 0 : r];
        // The damage and its error stay 0 unless the strain is above 0 and the cell has
        // repetitions.
        ModeDamage d{model.mode, response.layer, response.value, 0,         0,
                     0,          response.x,     response.y,     response.z};
        if (response.value <= 0) {
          check.warnings.push_back(
              groupName(c, g) + ", " + periodName(c, p) + ": " +
              (fatigue ? "THE BOTTOM OF LAYER " + std::to_string(response.layer) +
                             " IS IN COMPRESSION WHEREVER THE SEARCH LOOKED: NO FATIGUE DAMAGE"
                       : "THE TOP OF LAYER " + std::to_string(response.layer) +
                             " IS IN TENSION WHEREVER THE SEARCH LOOKED: NO RUTTING DAMAGE"));
        } else if (cell.repetitions > 0) {
          // The modulus is this period's, taken from problem and not from c.structure, and
          // converted to US units for the transfer function.
          const double modulus =
              toUsUnits(problem.layers[static_cast<std::size_t>(response.layer - 1)].modulus,
                        Quantity::stress, problem.units);
          const Result<double> n = allowableRepetitions(model, response.value, modulus);
          if (!n) {
            Error error = n.error();
            error.message = groupName(c, g) + ", " + periodName(c, p) + ": " + error.message;
            return error;
          }
          d.allowable = *n;
          d.damage = cell.repetitions / *n;
          // To first order, a relative error in the strain grows k2 times in the damage: damage
          // 0.4, k2 of 3 and an error of 0.001 give 0.0012. A response without an estimate adds
          // nothing.
          d.estimatedError = d.damage * model.k2 * response.estimatedRelativeError.value_or(0);
        }
        add(check.modes, r, d);
        add(check.groups[g], r, d);
        add(check.periods[p], r, d);
        cell.modes.push_back(d);
      }
      check.cells.push_back(std::move(cell));
    }
  }
  // The modes are compared, not summed, as each is a failure of its own. The list is never empty,
  // since the search always includes the subgrade, and on a tie the earlier mode stays.
  for (std::size_t m = 0; m < check.modes.size(); ++m) {
    if (check.modes[m].damage > check.modes[check.governingMode].damage) check.governingMode = m;
  }
  check.damage = check.modes[check.governingMode].damage;
  check.estimatedError = check.modes[check.governingMode].estimatedError;
  double firstYear = 0;
  for (const LoadGroup& group : c.groups) firstYear += group.repetitions;
  check.designRepetitions = firstYear * years;
  // Without damage there is no finite life, so the life fields are left as they were constructed.
  if (check.damage > 0) {
    check.lifeRepetitions = check.designRepetitions / check.damage;
    // The first year's damage d1 = D / F(Y); the life is the Y' with d1 F(Y') = 1.
    const double firstYearDamage = check.damage / years;
    // Without growth each year does the same damage; the general formula would divide by log1p(0),
    // which is 0.
    if (c.growthRate == 0) {
      check.lifeYears = 1 / firstYearDamage;
    } else if (c.growthRate / firstYearDamage > -1) {
      // Solves the growth sum for the years. Damage 0.5 over 20 years at 0.04 gives d1 = 0.5 /
      // 29.78 = 0.0168 and a life of about 31.1 years, not 40. With shrinking traffic the damage
      // may never reach 1: at -0.1 and d1 = 0.05 it tends to 0.5, the ratio is -2, and the
      // condition above leaves lifeYears unset.
      check.lifeYears = std::log1p(c.growthRate / firstYearDamage) / std::log1p(c.growthRate);
    }
  }
  return check;
}

// Creates the two analysers for a single check: fixed stepping for the many points of the search,
// the default options for the values reported.
Result<DesignCheck> checkDesign(const DesignCase& c) {
  Result<Analyser> searching = Analyser::create({.mode = AnalysisMode::fixedStepping});
  if (!searching) return searching.error();
  Result<Analyser> valuing = Analyser::create({});
  if (!valuing) return valuing.error();
  return checkDesign(*searching, *valuing, c);
}

}  // namespace korvan::design
