#pragma once
// The integration constants of the five-layer elastic solution under a unit
// surface pressure, at one value m of the transform parameter.

#include <array>
#include <cstdint>

namespace korvan {

// The fourteen returned unknowns, in their fixed order. B1, D1 follow from
// the surface conditions; B5, D5 from interface 4 (bottomLayerCoefficients).
struct LayerCoefficients {
  double A1 = 0.0, C1 = 0.0;
  double A2 = 0.0, B2 = 0.0, C2 = 0.0, D2 = 0.0;
  double A3 = 0.0, B3 = 0.0, C3 = 0.0, D3 = 0.0;
  double A4 = 0.0, B4 = 0.0, C4 = 0.0, D4 = 0.0;
};

// The layer data the solvers read, lengths in units of the top layer's
// thickness. Index 0 is layer 1 (interface 1 for the depths).
struct LayerData {
  std::array<double, 5> modulus{};         // E1 .. E5
  std::array<double, 5> poissonRatio{};    // nu1 .. nu5
  std::array<double, 4> interfaceDepth{};  // lambda1 .. lambda4, increasing
};

// Slip values s1, s2, s3 of interfaces 1 to 3 (1: adhesion, >1: partial slip).
struct SlipValues {
  double s1 = 1.0, s2 = 1.0, s3 = 1.0;
};

struct CoefficientSolution {
  LayerCoefficients coefficients;
  std::int32_t statusFlag = 0;  // 1 when a tested quantity exceeds the tolerance
  double checkValue = 0.0;      // bonded and partial-slip solver only
};

// Adhesion or partial slip at interfaces 1 to 3, adhesion at interface 4.
CoefficientSolution solveCoefficients(double m, const LayerData& layers, double tolerance,
                                      const SlipValues& slip);

// Full slip at interfaces 1 and 2, adhesion at interfaces 3 and 4; the
// checkValue of the result is 0.
CoefficientSolution solveFullSlipCoefficients(double m, const LayerData& layers, double tolerance);

}  // namespace korvan
