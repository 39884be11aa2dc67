#pragma once
// The six kernels of the integration over the loaded circle, one value at
// a time: v is the chord coordinate x (kernels 1, 2, 6) or the angle phi
// (kernels 3, 4, 5). The analysis evaluates them in lanes; the tests check
// them one by one against quoted values.

#include "analysis/transform/half_space_kernel_points.hpp"

namespace korvan::testing {

inline double halfSpaceKernel1(double v, double z, double a, double R) {
  return chordKernel1(chordPoint(v, z, a, R), z);
}

inline double halfSpaceKernel2(double v, double z, double a, double R) {
  return chordKernel2(chordPoint(v, z, a, R), z);
}

inline double halfSpaceKernel3(double v, double z, double a, double R) {
  return angleKernel3(anglePoint(v, a, R), z);
}

inline double halfSpaceKernel4(double v, double z, double a, double R) {
  return angleKernel4(anglePoint(v, a, R), z);
}

inline double halfSpaceKernel5(double v, double z, double a, double R) {
  return angleKernel5(anglePoint(v, a, R), z);
}

inline double halfSpaceKernel6(double v, double z, double a, double R) {
  return chordKernel6(chordPoint(v, z, a, R));
}

}  // namespace korvan::testing
