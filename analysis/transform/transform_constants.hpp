#pragma once
// Literal constants of the transform computations. They are single-precision
// values widened to double, and the results depend on exactly these values.

namespace korvan {

inline constexpr double literalPi = 3.141592f;  // 3.141592025756836

// A series stops once the magnitude of the term just added is at most this.
inline constexpr double seriesTolerance = 1.0e-5f;

}  // namespace korvan
