// The least thickness of a layer whose damage is at most the target: the
// damage curve over the bounds, then bisection where it crosses.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "design/messages.hpp"
#include "korvan/design_damage.hpp"
#include "korvan/units.hpp"

namespace korvan::design {
namespace {

Error refused(const std::string& field, const std::string& message) {
  return messages::refused(ErrorKind::invalidProblem, field, message);
}

using messages::number;

// The length unit's name as the messages give it: " IN", " MM".
std::string lengthUnit(const DesignCase& c) {
  std::string name(unitName(Quantity::length, c.structure.units));
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return " " + name;
}

std::optional<Error> badSearch(const DesignCase& c, const ThicknessSearch& s) {
  const std::string in = lengthUnit(c);
  const int layers = static_cast<int>(c.structure.layers.size());
  if (s.layer < 1 || s.layer >= layers) {
    return refused("layer", "THE LAYER " + std::to_string(s.layer) + " IS NOT ONE OF LAYERS 1 TO " +
                                std::to_string(layers - 1) + " (A LAYER WITH A THICKNESS)");
  }
  if (!(std::isfinite(s.lower) && s.lower > 0)) {
    return refused("lower", "THE LOWER BOUND " + number(s.lower) + in + " IS NOT ABOVE 0");
  }
  if (!(std::isfinite(s.upper) && s.upper > s.lower)) {
    return refused("upper", "THE UPPER BOUND " + number(s.upper) + in +
                                " IS NOT ABOVE THE LOWER BOUND " + number(s.lower) + in);
  }
  if (!(std::isfinite(s.resolution) && s.resolution > 0)) {
    return refused("resolution", "THE RESOLUTION " + number(s.resolution) + in + " IS NOT ABOVE 0");
  }
  if (!(std::isfinite(s.target) && s.target > 0)) {
    return refused("target", "THE TARGET DAMAGE " + number(s.target) + " IS NOT ABOVE 0");
  }
  if (s.curvePoints < 3 || s.curvePoints > 1000) {
    return refused("curvePoints",
                   "THE CURVE'S " + std::to_string(s.curvePoints) + " POINTS ARE NOT 3 TO 1000");
  }
  return std::nullopt;
}

}  // namespace

Result<ThicknessFound> thicknessThatLasts(const DesignCase& given, const ThicknessSearch& s) {
  if (const std::optional<Error> bad = badSearch(given, s)) return *bad;
  const std::string in = lengthUnit(given);
  Result<Analyser> searching = Analyser::create({.mode = AnalysisMode::fixedStepping});
  if (!searching) return searching.error();
  Result<Analyser> valuing = Analyser::create({});
  if (!valuing) return valuing.error();

  DesignCase c = given;
  const std::size_t layer = static_cast<std::size_t>(s.layer - 1);
  ThicknessFound found;
  auto damageAt = [&](double thickness) -> Result<double> {
    c.structure.layers[layer].thickness = thickness;
    const Result<DesignCheck> check = checkDesign(*searching, *valuing, c);
    if (!check) return check.error();
    found.curve.push_back({thickness, check->damage});
    return check->damage;
  };

  std::vector<ThicknessPoint> curve;
  for (int i = 0; i < s.curvePoints; ++i) {
    const double t =
        i + 1 == s.curvePoints ? s.upper : s.lower + (s.upper - s.lower) * i / (s.curvePoints - 1);
    const Result<double> d = damageAt(t);
    if (!d) return d.error();
    curve.push_back({t, *d});
  }
  for (std::size_t i = 1; i < curve.size(); ++i) {
    if (curve[i].damage > curve[i - 1].damage * (1 + 1e-9)) {
      found.monotone = false;
      found.note = "THE DAMAGE RISES FROM " + number(curve[i - 1].damage) + " AT " +
                   number(curve[i - 1].thickness) + in + " TO " + number(curve[i].damage) + " AT " +
                   number(curve[i].thickness) + in +
                   ": THE CURVE IS NOT MONOTONE, NO THICKNESS IS SEARCHED";
      return found;
    }
  }
  if (curve.back().damage > s.target) {
    return refused("upper", "AT THE UPPER BOUND " + number(s.upper) + in + " THE DAMAGE IS " +
                                number(curve.back().damage) + ", ABOVE THE TARGET " +
                                number(s.target) + ": THE BOUNDS DO NOT BRACKET THE THICKNESS");
  }
  if (curve.front().damage <= s.target) {
    found.thickness = s.lower;
    found.damage = curve.front().damage;
    found.note = "THE LOWER BOUND " + number(s.lower) + in + " LASTS ALREADY";
    return found;
  }
  // The curve's first point at or below the target, and the one before it.
  std::size_t k = 1;
  while (curve[k].damage > s.target) ++k;
  double low = curve[k - 1].thickness, high = curve[k].thickness;
  double lowDamage = curve[k - 1].damage, highDamage = curve[k].damage;
  // The logarithm of the damage is nearly straight in the thickness: its
  // secant through the bracket gives the crossing, and the thicknesses a
  // resolution apart round it bracket it in two analyses where bisection
  // takes five or six. A guess that misses leaves a narrower bracket; the
  // last steps are bisection.
  // (A bracket a resolution wide may come out an ulp wider.)
  for (int guesses = 0; high - low > s.resolution * (1 + 1e-12); ++guesses) {
    double next = 0.5 * (low + high), other = next;
    if (guesses < 2 && highDamage > 0) {
      const double at =
          low + (high - low) * std::log(lowDamage / s.target) / std::log(lowDamage / highDamage);
      next = std::min(high, std::max(low + s.resolution, at + 0.5 * s.resolution));
      other = next - s.resolution;
    }
    for (const double t : {next, other}) {
      if (!(t > low && t < high)) continue;
      const Result<double> d = damageAt(t);
      if (!d) return d.error();
      if (*d > s.target) {
        low = t;
        lowDamage = *d;
      } else {
        high = t;
        highDamage = *d;
      }
    }
  }
  found.thickness = high;
  found.damage = highDamage;
  std::sort(
      found.curve.begin(), found.curve.end(),
      [](const ThicknessPoint& a, const ThicknessPoint& b) { return a.thickness < b.thickness; });
  return found;
}

}  // namespace korvan::design
