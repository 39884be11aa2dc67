#pragma once
// How the layers of a problem meet, as its slip values select: the one rule
// that every part of the system reads the slip values by.

#include <array>

#include "analysis/problem/limits.hpp"

namespace korvan {

// Interfaces 1 and 2 are the ones that a slip value of 0 makes full slip.
inline constexpr int fullSlipInterfaceCount = 2;

// A slip value of exactly 0 at interface 1 or 2 means full slip at both
// (and interface 3 bonded, whatever its value).
constexpr bool hasFullSlip(const std::array<double, 3>& slip) {
  return slip[0] == 0.0 || slip[1] == 0.0;
}

// Whether a slip value of 0 at interface k (0-based) means full slip.
constexpr bool zeroMeansFullSlip(int k) {
  return k >= 0 && k < fullSlipInterfaceCount;
}

// How the layers meet at one interface.
struct InterfaceContact {
  bool fullSlip = false;  // normal stress and vertical displacement continuous, no shear
  double slip = 1.0;      // otherwise: u_upper = slip * u_lower (1: adhesion)
};

// The conditions of interfaces 1 to 4 (0-based): under full slip interfaces
// 1 and 2 are full slip and interface 3 bonded; otherwise each of
// interfaces 1 to 3 takes its slip value. Interface 4 is always bonded.
constexpr std::array<InterfaceContact, layerCount - 1> interfaceConditionsOf(
    const std::array<double, 3>& slip) {
  std::array<InterfaceContact, layerCount - 1> conditions{};
  if (hasFullSlip(slip)) {
    for (int k = 0; k < fullSlipInterfaceCount; ++k) conditions[k].fullSlip = true;
  } else {
    for (int k = 0; k < 3; ++k) conditions[k].slip = slip[k];
  }
  return conditions;
}

}  // namespace korvan
