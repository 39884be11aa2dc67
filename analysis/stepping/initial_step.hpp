#pragma once
// The integration scheme of a problem, its initial step in m and, for the
// Weddle scheme, the starting step-doubling tolerance.

#include <cmath>

#include "analysis/layers/layer_coefficients.hpp"
#include "analysis/stepping/newton_cotes_rules.hpp"

namespace korvan {

// Full slip at interface 1 or 2 (a slip value of exactly 0) is solved with
// the full-slip solver and Simpson's rule; everything else with Weddle's.
IntegrationScheme chooseScheme(const SlipValues& slip);

// X, the compliance of layer 5 relative to layer 1.
double complianceRatio(const LayerData& layers);

// The largest radius of loaded areas 1 to count (radius 1 when count < 1).
double largestRadius(int count, const std::array<double, maxLoadedAreas>& radii);

struct InitialStep {
  IntegrationScheme scheme = IntegrationScheme::weddle;
  double step = 0.0;
  double tolerance = 0.0;    // Weddle only; the Simpson scheme sets its own
  bool scanStopped = false;  // the scan met a NaN or ran beyond m = 1000
};

// The scan walks m up in steps of 0.02 until the check value no longer
// falls and returns the last value before that. A NaN or an m beyond 1000
// stops it as a failure (valid data turn back within a few points).
struct CheckValueScan {
  double previousCheckValue = 0.0;
  bool failed = false;
};

// checkValueAt(m, tolerance) returns the solver's check value at m.
template <typename CheckValueAt>
CheckValueScan scanCheckValue(double startCheckValue, CheckValueAt&& checkValueAt) {
  constexpr double scanStep = 0.02f;
  constexpr double scanEnd = 1000.0;
  double m = 0.0;
  double checkValue = startCheckValue;
  double previous = startCheckValue;
  do {
    m = scanStep + m;
    previous = checkValue;
    if (!(m <= scanEnd) || std::isnan(previous)) return {previous, true};
    checkValue = checkValueAt(m, previous);
    if (std::isnan(checkValue)) return {previous, true};
  } while (!(checkValue >= previous));
  return {previous, false};
}

// The Weddle initial step scales with 1/sqrt of the largest check value met
// (scan case) or with sqrt(E5/E1) (closed form), and with the largest
// radius; it never exceeds the step limit, where the tolerance becomes 0 so
// the step stays constant.
template <typename CheckValueAt>
InitialStep chooseInitialStepWith(const LayerData& layers, const SlipValues& slip,
                                  double largestRadius, double stepLimit, double minModulus,
                                  CheckValueAt&& checkValueAt) {
  constexpr double step0 = 0.1f;
  InitialStep result;
  result.scheme = chooseScheme(slip);
  if (result.scheme == IntegrationScheme::simpson) {
    result.step = step0;
    return result;
  }
  const double E1 = layers.modulus[0];
  const double E5 = layers.modulus[4];
  const double nu1 = layers.poissonRatio[0];
  const double X = complianceRatio(layers);
  const double radiusFactor = std::log10(1.0 / largestRadius) * 0.5 + 1.0;

  if (E5 > minModulus) {
    const double startCheckValue = ((1.0 - X) * (1.0 - nu1)) * 2.0;
    const CheckValueScan scan = scanCheckValue(startCheckValue, checkValueAt);
    if (scan.failed) {
      result.scanStopped = true;
      return result;
    }
    double largestCheckValue = std::fabs(scan.previousCheckValue);
    if (std::fabs(startCheckValue) > largestCheckValue)
      largestCheckValue = std::fabs(startCheckValue);
    if (largestCheckValue == 0.0) {
      // Layers 1 and 5 equally compliant and no dip: 1/sqrt(0) makes the
      // step unbounded, which the cap turns into the step limit. A radius
      // factor of 0 or less (a radius of 100 top-layer thicknesses or more)
      // leaves no positive step to bound; the step then stays not positive
      // and the problem is refused as for any other such radius.
      result.step = radiusFactor > 0.0 ? stepLimit : radiusFactor;
      result.tolerance = 0.0;
      return result;
    }
    result.step = (radiusFactor * std::sqrt(1.0 / largestCheckValue)) * step0;
    result.tolerance = std::fabs(scan.previousCheckValue / 2.0);
    if (result.step > stepLimit) {
      result.step = stepLimit;
      result.tolerance = 0.0;
    }
    return result;
  }

  result.step = (radiusFactor * std::sqrt(E5 / E1)) * step0;
  result.tolerance = std::fabs((1.0 - X) * (1.0 - nu1));
  if (result.step >= stepLimit) {
    result.step = stepLimit;
    result.tolerance = 0.0;
  }
  return result;
}

// The same with the bonded and partial-slip solver's check value.
InitialStep chooseInitialStep(const LayerData& layers, const SlipValues& slip, double largestRadius,
                              double stepLimit, double minModulus);

}  // namespace korvan
