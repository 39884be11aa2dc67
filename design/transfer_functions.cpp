// The named transfer functions and the power law they all are.
#include <cmath>
#include <optional>
#include <string>

#include "design/messages.hpp"
#include "korvan/design_transfer.hpp"

namespace korvan::design {
namespace {

// Every refusal from these functions carries invalidChoice; callers tell them apart by the field.
Error refused(const std::string& field, const std::string& message) {
  return messages::refused(ErrorKind::invalidChoice, field, message);
}

using messages::number;

// Why the coefficients cannot make a transfer function, or nothing.
std::optional<Error> badCoefficient(const TransferFunction& f) {
  // The first bad coefficient in this order is the one reported, under its own field name. Only k3
  // may be 0, which makes the modulus term drop out.
  const struct {
    const char* field;
    double value;
    bool zeroAllowed;
  } coefficients[] = {
      {"k1", f.k1, false}, {"k2", f.k2, false}, {"k3", f.k3, true}, {"c", f.c, false}};
  for (const auto& c : coefficients) {
    // NaN and infinity fail isfinite, so they are refused even where 0 is allowed.
    const bool ok = std::isfinite(c.value) && (c.value > 0 || (c.zeroAllowed && c.value == 0));
    if (!ok) {
      return refused(c.field, "TRANSFER FUNCTION " + f.name + ": THE COEFFICIENT " + c.field +
                                  " = " + number(c.value) + " IS NOT " +
                                  (c.zeroAllowed ? "0 OR MORE" : "ABOVE 0"));
    }
  }
  return std::nullopt;
}

// The shell model is stated as eps = 2.8e-2 N^-0.25 (50 % reliability):
// N = (2.8e-2)^4 eps^-4.
constexpr double shellStrainAtOneRepetition = 2.8e-2;

}  // namespace

std::vector<std::string> transferFunctionNames() {
  return {"asphalt-institute-fatigue", "asphalt-institute-rutting", "shell-rutting"};
}

// A new function needs a branch here and its name in transferFunctionNames, which supplies the
// list in the refusal. Names match exactly, case included.
Result<TransferFunction> transferFunction(std::string_view name) {
  if (name == "asphalt-institute-fatigue") {
    return TransferFunction{std::string(name), DamageMode::fatigue, 0.0796, 3.291, 0.854, 1.0};
  }
  if (name == "asphalt-institute-rutting") {
    return TransferFunction{std::string(name), DamageMode::rutting, 1.365e-9, 4.477, 0.0, 1.0};
  }
  if (name == "shell-rutting") {
    // The fourth power is 6.14656e-7, so a strain of 2.8e-2 gives one repetition and 2.8e-4 gives
    // 1e8.
    const double e = shellStrainAtOneRepetition;
    return TransferFunction{std::string(name), DamageMode::rutting, e * e * e * e, 4.0, 0.0, 1.0};
  }
  std::string known;
  for (const std::string& n : transferFunctionNames()) known += (known.empty() ? "" : ", ") + n;
  return refused("name",
                 "UNKNOWN TRANSFER FUNCTION \"" + std::string(name) + "\" (KNOWN: " + known + ")");
}

Result<TransferFunction> powerLaw(std::string name, DamageMode mode, double k1, double k2,
                                  double k3, double c) {
  TransferFunction function{std::move(name), mode, k1, k2, k3, c};
  if (const std::optional<Error> bad = badCoefficient(function)) return *bad;
  return function;
}

Result<double> asphaltMixFactor(double airVoids, double binderVolume) {
  if (!(std::isfinite(airVoids) && airVoids > 0)) {
    return refused("air_voids", "THE AIR VOIDS " + number(airVoids) + " % ARE NOT ABOVE 0");
  }
  if (!(std::isfinite(binderVolume) && binderVolume > 0)) {
    return refused("binder_volume",
                   "THE BINDER VOLUME " + number(binderVolume) + " % IS NOT ABOVE 0");
  }
  // The binder's share of voids plus binder sets the exponent, and a share of 0.69 gives a factor
  // of 1. With 5 % air and 11 % binder the share is 0.6875, m is -0.0121 and the factor about
  // 0.973.
  const double m = 4.84 * (binderVolume / (airVoids + binderVolume) - 0.69);
  return std::pow(10.0, m);
}

Result<double> allowableRepetitions(const TransferFunction& function, double strain,
                                    std::optional<double> modulusPsi) {
  // Checked again here because a TransferFunction can be filled in directly, without passing
  // through powerLaw.
  if (const std::optional<Error> bad = badCoefficient(function)) return *bad;
  if (!(std::isfinite(strain) && strain > 0)) {
    return refused("strain", "TRANSFER FUNCTION " + function.name + ": THE STRAIN " +
                                 number(strain) + " IS NOT A MAGNITUDE ABOVE 0");
  }
  double n = function.k1 * function.c * std::pow(strain, -function.k2);
  // With k3 at 0 the modulus is never looked at, so the rutting functions accept a call without
  // one. Otherwise it must be given in psi, since k1 is fitted to that unit.
  if (function.k3 != 0) {
    if (!modulusPsi || !(std::isfinite(*modulusPsi) && *modulusPsi > 0)) {
      return refused("modulus", "TRANSFER FUNCTION " + function.name +
                                    " NEEDS THE LAYER'S MODULUS ABOVE 0 (GIVEN " +
                                    (modulusPsi ? number(*modulusPsi) : "NONE") + ")");
    }
    n *= std::pow(*modulusPsi, -function.k3);
  }
  // Finite inputs can still leave the range of a double: with k2 = 4 a strain of 1e-100 overflows
  // to infinity, and a huge strain underflows to 0. Both are refused, so a caller can divide by
  // the result.
  if (!std::isfinite(n) || n <= 0) {
    return refused("strain", "TRANSFER FUNCTION " + function.name + ": THE STRAIN " +
                                 number(strain) + " GIVES NO FINITE NUMBER OF REPETITIONS");
  }
  return n;
}

}  // namespace korvan::design
