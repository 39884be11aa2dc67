// The lanes are GCC vector extensions. One template holds the arithmetic;
// it is inlined into one function per register width, compiled for that
// instruction set, and chosen at run time, so the program runs on any
// x86-64 processor. No reciprocal, no fused multiply-add (the build forbids
// contraction): each lane rounds exactly where the scalar code does.

#include "analysis/transform/bessel_lanes.hpp"

#include <cfloat>
#include <cmath>

#include "analysis/transform/bessel.hpp"
#include "analysis/transform/bessel_series.hpp"
#include "analysis/transform/integrand_parts.hpp"
#include "analysis/transform/lanes.hpp"
#include "analysis/transform/transform_constants.hpp"

namespace korvan {
namespace {

using namespace lanes;

// The scalar series' rule to go on: |term| > tolerance and term finite.
template <typename V, typename M>
[[gnu::always_inline]] inline M seriesGoesOn(V term) {
  const V magnitude = (V)((M)term & 0x7fffffffffffffffLL);
  return (M)(magnitude > seriesTolerance) & (M)(magnitude <= DBL_MAX);
}

// The J0 and J1 series of continueSeries on G * W contiguous arguments (all
// of them at most the series limit), `valid` of them real: G vectors of W
// lanes side by side. The J1 recurrence is a chain of two divisions per
// term; G independent chains keep the divider busy. Lanes past the end run
// on x = 0, which stops at the first term, and are not stored.
template <typename V, typename M, int W, int G>
[[gnu::always_inline]] inline void seriesBlock(const double* xs, int valid, double* j0s,
                                               double* j1s) {
  using L = Lanes<V, M, W>;
  constexpr int size = G * W;
  double given[size] = {};
  for (int l = 0; l < valid; ++l) given[l] = xs[l];
  const V one = V{} + 1.0;
  V x[G], h[G], sum0[G], term0[G], sum1[G], term1[G];
  M on0[G], on1[G];
  for (int g = 0; g < G; ++g) {
    x[g] = L::load(given + g * W);
    h[g] = x[g] / 2.0;
    sum0[g] = term0[g] = sum1[g] = term1[g] = one;
    on0[g] = on1[g] = ~M{};
  }
  double k = 0.0;
  for (bool goesOn = true; goesOn;) {
    k = k + 1.0;
    M anyOn = M{};
    for (int g = 0; g < G; ++g) {
      // t(k) = -t(k-1) (h/k)^2
      const V next0 = -term0[g] * (h[g] / k) * (h[g] / k);
      // t(k) = -t(k-1) h^2 / (k (k+1))
      const V next1 = -(term1[g] / k) * h[g] * h[g] / (k + 1.0);
      sum0[g] = L::select(on0[g], sum0[g] + next0, sum0[g]);
      term0[g] = L::select(on0[g], next0, term0[g]);
      sum1[g] = L::select(on1[g], sum1[g] + next1, sum1[g]);
      term1[g] = L::select(on1[g], next1, term1[g]);
      on0[g] = on0[g] & seriesGoesOn<V, M>(next0);
      on1[g] = on1[g] & seriesGoesOn<V, M>(next1);
      anyOn = anyOn | on0[g] | on1[g];
    }
    goesOn = L::any(anyOn);
  }
  double results[2][size];
  for (int g = 0; g < G; ++g) {
    L::store(results[0] + g * W, sum0[g]);
    L::store(results[1] + g * W, x[g] * sum1[g] / 2.0);
  }
  for (int l = 0; l < valid; ++l) {
    j0s[l] = results[0][l];
    j1s[l] = results[1][l];
  }
}

// All `count` series arguments: pairs of full vectors first, then what is
// left in one vector, or in a narrower one when it would be half empty
// (padding lanes cost divisions without saving any pass of the loop).
template <int W>
[[gnu::always_inline]] inline void seriesLanes(const double* xs, int count, double* j0s,
                                               double* j1s) {
  using V = typename LaneTypes<W>::Doubles;
  using M = typename LaneTypes<W>::Masks;
  int at = 0;
  for (; count - at >= 2 * W; at += 2 * W)
    seriesBlock<V, M, W, 2>(xs + at, 2 * W, j0s + at, j1s + at);
  if constexpr (W > 2) {
    if (count - at > W / 2) {
      const int valid = count - at < W ? count - at : W;
      seriesBlock<V, M, W, 1>(xs + at, valid, j0s + at, j1s + at);
      at += valid;
    }
    if (at < count) seriesLanes<W / 2>(xs + at, count - at, j0s + at, j1s + at);
  } else {
    for (; at < count; at += W) {
      const int valid = count - at < W ? count - at : W;
      seriesBlock<V, M, W, 1>(xs + at, valid, j0s + at, j1s + at);
    }
  }
}

// The off-axis factors of `count` distances from their J0, J1 and m r.
template <typename V, typename M, int W>
[[gnu::always_inline]] inline void offAxisLanes(const double* mr, const double* r, int count,
                                                const BesselFactorOutputs& out) {
  using L = Lanes<V, M, W>;
  int k = 0;
  for (; k + W <= count; k += W) {
    const V x = L::load(mr + k);
    const V j0 = L::load(out.j0 + k);
    const V j1 = L::load(out.j1 + k);
    const M onAxis = (M)(L::load(r + k) == 0.0);
    L::store(out.offAxisBelowSurface + k, L::select(onAxis, V{}, j1 / x - j0 / 2.0));
    L::store(out.offAxisAtSurface + k, L::select(onAxis, V{}, j0 - 2.0 * j1 / x));
  }
  for (; k < count; ++k) {
    const bool onAxis = r[k] == 0.0;
    out.offAxisBelowSurface[k] =
        onAxis ? 0.0 : offAxisFactorBelowSurface(mr[k], out.j0[k], out.j1[k]);
    out.offAxisAtSurface[k] = onAxis ? 0.0 : offAxisFactorAtSurface(mr[k], out.j0[k], out.j1[k]);
  }
}

BesselFactorOutputs shifted(const BesselFactorOutputs& out, int by) {
  return {out.j0 + by, out.j1 + by, out.offAxisBelowSurface + by, out.offAxisAtSurface + by};
}

// The arguments at every m sorted by branch as besselJ0J1 and besselJ1Array
// choose it: the series in lanes (arguments of several m side by side, so
// that short lists still fill the lanes), the asymptotic form one argument
// at a time (its sine and cosine are the library's), the load axis r = 0 as
// (1, 0).
template <typename V, typename M, int W>
[[gnu::always_inline]] inline void besselLanes(const double* ms, int pointCount,
                                               const double* arguments, int distanceCount,
                                               int count, const BesselFactorOutputs& out) {
  double mr[maxBesselArgumentsPerPass];
  double xs[maxBesselArgumentsPerPass];
  int seriesOf[maxBesselArgumentsPerPass];
  double j0s[maxBesselArgumentsPerPass];
  double j1s[maxBesselArgumentsPerPass];
  int seriesCount = 0;
  for (int p = 0; p < pointCount; ++p) {
    const double m = ms[p];
    for (int k = 0; k < count; ++k) {
      const int at = p * count + k;
      const double x = m * arguments[k];
      mr[at] = x;
      const bool radius = k >= distanceCount;
      if (!radius && arguments[k] == 0.0) {
        out.j0[at] = 1.0;
        out.j1[at] = 0.0;
      } else if (x > besselSeriesLimit) {
        if (radius) {
          out.j1[at] = std::sin(x - literalPi / 4.0) * std::sqrt((2.0 / literalPi) / x);
        } else {
          const double amplitude = std::sqrt(1.0 / (x / 2.0) / literalPi);
          const double phase = x - 0.785398f;
          out.j0[at] = std::cos(phase) * amplitude;
          out.j1[at] = std::sin(phase) * amplitude;
        }
      } else {
        xs[seriesCount] = x;
        seriesOf[seriesCount++] = at;
      }
    }
  }
  seriesLanes<W>(xs, seriesCount, j0s, j1s);
  for (int s = 0; s < seriesCount; ++s) {
    const int at = seriesOf[s];
    if (at % count < distanceCount) out.j0[at] = j0s[s];
    out.j1[at] = j1s[s];
  }
  for (int p = 0; p < pointCount; ++p) {
    offAxisLanes<V, M, W>(mr + p * count, arguments, distanceCount, shifted(out, p * count));
  }
}

void besselScalar(const double* ms, int pointCount, const double* arguments, int distanceCount,
                  int count, const BesselFactorOutputs& all) {
  for (int p = 0; p < pointCount; ++p) {
    const double m = ms[p];
    const BesselFactorOutputs out = shifted(all, p * count);
    for (int k = 0; k < count; ++k) {
      if (k >= distanceCount) {
        out.j1[k] = besselJ1OfRadius(m, arguments[k]);
        continue;
      }
      const double r = arguments[k];
      const BesselPair bessel = besselJ0J1(m, r);
      out.j0[k] = bessel.j0;
      out.j1[k] = bessel.j1;
      const bool onAxis = r == 0.0;
      const double mr = m * r;
      out.offAxisBelowSurface[k] =
          onAxis ? 0.0 : offAxisFactorBelowSurface(mr, bessel.j0, bessel.j1);
      out.offAxisAtSurface[k] = onAxis ? 0.0 : offAxisFactorAtSurface(mr, bessel.j0, bessel.j1);
    }
  }
}

void besselSse2(const double* ms, int pointCount, const double* arguments, int distanceCount,
                int count, const BesselFactorOutputs& out) {
  besselLanes<Doubles2, Masks2, 2>(ms, pointCount, arguments, distanceCount, count, out);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void besselAvx2(const double* ms, int pointCount,
                                                const double* arguments, int distanceCount,
                                                int count, const BesselFactorOutputs& out) {
  besselLanes<Doubles4, Masks4, 4>(ms, pointCount, arguments, distanceCount, count, out);
}

__attribute__((target("avx512f"))) void besselAvx512(const double* ms, int pointCount,
                                                     const double* arguments, int distanceCount,
                                                     int count, const BesselFactorOutputs& out) {
  besselLanes<Doubles8, Masks8, 8>(ms, pointCount, arguments, distanceCount, count, out);
}
#endif

}  // namespace

void formBesselFactors(KernelPath path, double m, const double* arguments, int distanceCount,
                       int count, const BesselFactorOutputs& out) {
  formBesselFactorsAtPoints(path, &m, 1, arguments, distanceCount, count, out);
}

void formBesselFactorsAtPoints(KernelPath path, const double* ms, int pointCount,
                               const double* arguments, int distanceCount, int count,
                               const BesselFactorOutputs& out) {
  switch (runnableKernelPath(path)) {
#if defined(__x86_64__)
    case KernelPath::avx512:
      besselAvx512(ms, pointCount, arguments, distanceCount, count, out);
      return;
    case KernelPath::avx2:
      besselAvx2(ms, pointCount, arguments, distanceCount, count, out);
      return;
#endif
    case KernelPath::sse2:
      besselSse2(ms, pointCount, arguments, distanceCount, count, out);
      return;
    default:
      besselScalar(ms, pointCount, arguments, distanceCount, count, out);
      return;
  }
}

}  // namespace korvan
