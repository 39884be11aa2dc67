#pragma once
// The fixed-point fields in which the data file writes the values of a
// problem. A typed value is held as its field writes it, so that the review
// screens, the checks before saving and the file (and so korvan) agree.

namespace korvan::prep {

struct DataField {
  int width;
  int decimals;
};

inline constexpr DataField modulusField{9, 0};  // psi
inline constexpr DataField poissonRatioField{4, 2};
inline constexpr DataField thicknessField{5, 1};  // in
inline constexpr DataField slipField{5, 0};
inline constexpr DataField loadField{8, 0};        // lb
inline constexpr DataField radiusField{7, 3};      // in
inline constexpr DataField coordinateField{7, 2};  // in, loaded areas and positions

}  // namespace korvan::prep
