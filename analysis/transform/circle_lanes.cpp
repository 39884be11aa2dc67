// The integrals over one loaded circle with the grid points' arithmetic in
// lanes: the chord and angle quantities and the six kernels of
// half_space_kernel_points.hpp, each written here with the same operations
// in the same order, W points at a time; the square roots, powers and
// logarithms one point at a time through the library; the six sums in the
// order of the grid, as the scalar loop adds them.

#include <array>
#include <cmath>

#include "analysis/transform/buried_half_space_plan.hpp"
#include "analysis/transform/lanes.hpp"
#include "analysis/transform/transform_constants.hpp"

namespace korvan {
namespace {

using namespace lanes;

template <int W>
struct GridValues {
  static constexpr int size = buriedGridPoints + W;  // room for a padded last block
  std::array<double, size> x, sinSquared, cosPhi;
  std::array<double, size> qSquared, S1, S2, gap, rho2;
  std::array<double, size> q, sqrtS2, sqrtS2Cubed, sqrtZRho, sqrtU3, sqrtU5, logRatio;
  std::array<std::array<double, size>, 5> kernel;  // kernels 1 to 5
};

template <int W>
[[gnu::always_inline]] inline CircleIntegrals circleLanes(
    const BuriedHalfSpacePlan& plan, const BuriedHalfSpacePlan::Circle& circle) {
  using V = typename LaneTypes<W>::Doubles;
  using M = typename LaneTypes<W>::Masks;
  using L = Lanes<V, M, W>;
  const double z = circle.z;
  const double a = circle.a;
  const double R = circle.R;
  const double hx = 2.0 * a / buriedPanelCount;
  const double hphi = literalPi / buriedPanelCount;

  // The chord coordinate, accumulated as the scalar loop accumulates it.
  GridValues<W> g;
  int n = 0;
  double x = -a;
  for (int point = 0; point < buriedGridPoints; ++point) {
    x = x + hx;
    if (a - hx / 2.0 < x) break;
    g.x[n] = x;
    g.sinSquared[n] = plan.sinSquared[point];
    g.cosPhi[n] = plan.cosPhi[point];
    ++n;
  }
  // The last block repeats the last point; those lanes are not summed.
  const int padded = (n + W - 1) / W * W;
  for (int k = n; k < padded; ++k) {
    g.x[k] = g.x[n - 1];
    g.sinSquared[k] = g.sinSquared[n - 1];
    g.cosPhi[k] = g.cosPhi[n - 1];
  }

  for (int k = 0; k < padded; k += W) {
    const V xv = L::load(&g.x[k]);
    L::store(&g.qSquared[k], a * a - xv * xv);
    L::store(&g.S1[k], z * z - 2.0 * xv * R + xv * xv + R * R);
    L::store(&g.S2[k], z * z - 2.0 * xv * R + R * R + a * a);
    L::store(&g.gap[k], R * R - 2.0 * xv * R + xv * xv);
    L::store(&g.rho2[k], a * a - 2.0 * a * R * L::load(&g.cosPhi[k]) + R * R);
  }
  for (int k = 0; k < padded; ++k) {
    g.q[k] = std::sqrt(g.qSquared[k]);
    g.sqrtS2[k] = std::sqrt(g.S2[k]);
    g.sqrtS2Cubed[k] = std::sqrt(std::pow(g.S2[k], 3.0));
    g.sqrtZRho[k] = std::sqrt(z * z + g.rho2[k]);
    g.sqrtU3[k] = std::sqrt(std::pow(g.rho2[k] + z * z, 3.0));
    g.sqrtU5[k] = std::sqrt(std::pow(g.rho2[k] + z * z, 5.0));
    g.logRatio[k] = std::log((g.q[k] + g.sqrtS2[k]) / (g.sqrtS2[k] - g.q[k]));
  }
  for (int k = 0; k < padded; k += W) {
    const V q = L::load(&g.q[k]);
    const V S1 = L::load(&g.S1[k]);
    const V S2 = L::load(&g.S2[k]);
    const V sqrtS2 = L::load(&g.sqrtS2[k]);
    const V gap = L::load(&g.gap[k]);
    const V rho2 = L::load(&g.rho2[k]);
    const V sinSquared = L::load(&g.sinSquared[k]);
    L::store(&g.kernel[0][k], 2.0 * z * q / (S1 * sqrtS2));
    L::store(&g.kernel[1][k], 2.0 * z * q / L::load(&g.sqrtS2Cubed[k]) -
                                  gap * q * 2.0 * z * (1.0 / S2 + 2.0 / S1) / (sqrtS2 * S1));
    L::store(&g.kernel[2][k], sinSquared * (1.0 - z / L::load(&g.sqrtZRho[k])) / rho2);
    L::store(&g.kernel[3][k], sinSquared / L::load(&g.sqrtU3[k]));
    L::store(&g.kernel[4][k], sinSquared / L::load(&g.sqrtU5[k]));
  }

  std::array<double, 6> sums{};
  double weight = 4.0;
  for (int k = 0; k < n; ++k) {
    sums[0] += weight * g.kernel[0][k];
    sums[1] += weight * g.kernel[1][k];
    sums[2] += weight * g.kernel[2][k];
    sums[3] += weight * g.kernel[3][k];
    sums[4] += weight * g.kernel[4][k];
    sums[5] += weight * g.logRatio[k];
    weight = weight == 4.0 ? 2.0 : 4.0;
  }
  return {sums[0] * hx / 3.0,   sums[1] * hx / 3.0,   sums[2] * hphi / 3.0,
          sums[3] * hphi / 3.0, sums[4] * hphi / 3.0, sums[5] * hx / 3.0};
}

CircleIntegrals circleSse2(const BuriedHalfSpacePlan& plan,
                           const BuriedHalfSpacePlan::Circle& circle) {
  return circleLanes<2>(plan, circle);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) CircleIntegrals circleAvx2(
    const BuriedHalfSpacePlan& plan, const BuriedHalfSpacePlan::Circle& circle) {
  return circleLanes<4>(plan, circle);
}

__attribute__((target("avx512f"))) CircleIntegrals circleAvx512(
    const BuriedHalfSpacePlan& plan, const BuriedHalfSpacePlan::Circle& circle) {
  return circleLanes<8>(plan, circle);
}
#endif

}  // namespace

CircleIntegrals circleIntegralsInLanes(const BuriedHalfSpacePlan& plan,
                                       const BuriedHalfSpacePlan::Circle& circle, KernelPath path) {
  switch (runnableKernelPath(path)) {
#if defined(__x86_64__)
    case KernelPath::avx512:
      return circleAvx512(plan, circle);
    case KernelPath::avx2:
      return circleAvx2(plan, circle);
#endif
    default:
      return circleSse2(plan, circle);
  }
}

}  // namespace korvan
