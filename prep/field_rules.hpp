#pragma once
// The values each field of a layer or a loaded area may carry, as written:
// the checks before saving refuse a value outside them with the range's
// words, and --help lists the same words.

#include "prep/data_fields.hpp"

namespace korvan::prep {

struct FieldRule {
  DataField field;
  double lowest;
  double highest;
  const char* range;  // the limits in the user's words, as the refusal shows them
};

inline constexpr FieldRule modulusRule{modulusField, 1.0, 99999999.0, "FROM 1 TO 99999999 PSI"};
// Above .5 a material would have a negative bulk modulus.
inline constexpr FieldRule poissonRule{poissonRatioField, -0.99, 0.5, "FROM -.99 TO .50"};
inline constexpr FieldRule thicknessRule{thicknessField, 0.1, 999.9, "FROM .1 TO 999.9 IN."};
inline constexpr FieldRule slipRule{slipField, 0.0, 1000.0, "FROM 0 TO 1000"};
inline constexpr FieldRule loadRule{loadField, -999999.0, 9999999.0, "FROM -999999 TO 9999999 LB"};
inline constexpr FieldRule radiusRule{radiusField, 0.001, 999.999, "FROM .001 TO 999.999 IN."};
inline constexpr FieldRule coordinateRule{coordinateField, -999.99, 9999.99,
                                          "FROM -999.99 TO 9999.99 IN."};

}  // namespace korvan::prep
