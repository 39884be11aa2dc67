#pragma once
// Transfer functions: the allowable number of load repetitions of a
// critical strain, as data.
//
// Every model is one power law
//
//   N = k1 * C * eps^-k2 * E^-k3
//
// eps the strain's magnitude (a positive number), E the modulus of the
// layer in psi (used when k3 is not 0), C a factor of the mix (1 unless
// the model has one). docs/design.md gives each named model's formula,
// units and source.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvan/export.hpp"
#include "korvan/result.hpp"

namespace korvan::design {

// What a transfer function limits.
enum class DamageMode {
  fatigue,  // cracking of a bound layer from the horizontal tensile strain at its bottom
  rutting,  // permanent deformation from the vertical compressive strain on top of a layer
};

struct TransferFunction {
  std::string name{};  // "asphalt-institute-fatigue", or the user's own
  DamageMode mode = DamageMode::fatigue;
  double k1 = 1.0;  // greater than 0
  double k2 = 1.0;  // greater than 0
  double k3 = 0.0;  // 0 or more; 0 when the model does not use the modulus
  double c = 1.0;   // the mix factor C, greater than 0
};

// The names of the models given with the library, in this order:
// "asphalt-institute-fatigue", "asphalt-institute-rutting", "shell-rutting".
KORVAN_API std::vector<std::string> transferFunctionNames();

// The named model; refused with ErrorKind::invalidChoice and the field
// "name" for a name that is none of transferFunctionNames().
KORVAN_API Result<TransferFunction> transferFunction(std::string_view name);

// A user's power law N = k1 eps^-k2 E^-k3 (times c); refused with
// ErrorKind::invalidChoice naming the coefficient ("k1", "k2", "k3", "c")
// when k1, k2 or c is not a finite number above 0 or k3 is not a finite
// number of 0 or more.
KORVAN_API Result<TransferFunction> powerLaw(std::string name, DamageMode mode, double k1,
                                             double k2, double k3 = 0.0, double c = 1.0);

// The mix factor of the asphalt fatigue model, C = 10^M with
// M = 4.84 (Vb / (Va + Vb) - 0.69), from the air voids Va and the binder
// volume Vb in percent; refused naming "air_voids" or "binder_volume" when
// either is not a finite number above 0 (Va + Vb above 0).
KORVAN_API Result<double> asphaltMixFactor(double airVoids, double binderVolume);

// The allowable repetitions N of a strain magnitude; modulusPsi is needed
// when k3 is not 0. Refused with ErrorKind::invalidChoice naming "strain"
// when the strain is not a finite number above 0, "modulus" when the
// model needs one and it is missing or not above 0, or the coefficient
// when the function's coefficients are out of their range; and when N
// would not be a finite number ("strain" named).
KORVAN_API Result<double> allowableRepetitions(const TransferFunction& function, double strain,
                                               std::optional<double> modulusPsi = std::nullopt);

}  // namespace korvan::design
