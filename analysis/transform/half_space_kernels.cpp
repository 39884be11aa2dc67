/*
 * Evaluates one kernel at a single v by forming the full chord or angle point afresh on each call,
 * so no square root is shared between kernels.
 */
#include "analysis/transform/half_space.hpp"
#include "analysis/transform/half_space_kernel_points.hpp"

namespace korvan {

double halfSpaceKernel1(double v, double z, double a, double R) {
  return chordKernel1(chordPoint(v, z, a, R), z);
}

double halfSpaceKernel2(double v, double z, double a, double R) {
  return chordKernel2(chordPoint(v, z, a, R), z);
}

// Keep v strictly inside 0 to pi: at v = 0 with R = a, rho2 is 0 and the quotient becomes 0/0.
double halfSpaceKernel3(double v, double z, double a, double R) {
  return angleKernel3(anglePoint(v, a, R), z);
}

double halfSpaceKernel4(double v, double z, double a, double R) {
  return angleKernel4(anglePoint(v, a, R), z);
}

double halfSpaceKernel5(double v, double z, double a, double R) {
  return angleKernel5(anglePoint(v, a, R), z);
}

// Depth z enters only through S2; at v = a with z > 0, q is 0 and the result is log 1 = 0.
double halfSpaceKernel6(double v, double z, double a, double R) {
  return chordKernel6(chordPoint(v, z, a, R));
}

}  // namespace korvan
