// The lanes are GCC vector extensions. One template holds the arithmetic;
// it is inlined into one function per register width, compiled for that
// instruction set, and chosen at run time, so the program runs on any
// x86-64 processor. No reciprocal, no fused multiply-add (the build forbids
// contraction): each lane rounds exactly where the scalar code does.

#include "analysis/transform/bessel_lanes.hpp"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "analysis/transform/bessel.hpp"
#include "analysis/transform/bessel_series.hpp"
#include "analysis/transform/integrand_parts.hpp"
#include "analysis/transform/transform_constants.hpp"

// The helpers below pass vectors by value but are always inlined into the
// function of their width, so no call ever crosses an instruction-set
// boundary and the calling-convention notes do not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace korvan {
namespace {

using Doubles2 = double __attribute__((vector_size(16)));
using Masks2 = long long __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));
using Masks4 = long long __attribute__((vector_size(32)));
using Doubles8 = double __attribute__((vector_size(64)));
using Masks8 = long long __attribute__((vector_size(64)));

// V holds W doubles, M the W lane masks (all bits set or none) of V's
// comparisons. Only pointers cross the functions' boundaries: the vectors
// live inside the inlined bodies.
template <typename V, typename M, int W>
struct Lanes {
  [[gnu::always_inline]] static V load(const double* from) {
    V v;
    std::memcpy(&v, from, sizeof v);
    return v;
  }
  [[gnu::always_inline]] static void store(double* to, V v) { std::memcpy(to, &v, sizeof v); }
  [[gnu::always_inline]] static V select(M mask, V yes, V no) {
    return (V)((mask & (M)yes) | (~mask & (M)no));
  }
  [[gnu::always_inline]] static bool any(M mask) {
    bool some = false;
    for (int l = 0; l < W; ++l) some = some || mask[l] != 0;
    return some;
  }
  // The scalar series' rule to go on: |term| > tolerance and term finite.
  [[gnu::always_inline]] static M goesOn(V term) {
    const V magnitude = (V)((M)term & 0x7fffffffffffffffLL);
    return (M)(magnitude > seriesTolerance) & (M)(magnitude <= DBL_MAX);
  }
};

// The J0 and J1 series of continueSeries on every lane of `inSeries`.
template <typename V, typename M, int W>
[[gnu::always_inline]] inline void seriesLanes(V x, M inSeries, bool wantJ0, V& j0, V& j1) {
  using L = Lanes<V, M, W>;
  const V one = V{} + 1.0;
  const V h = x / 2.0;
  V sum0 = one, term0 = one, sum1 = one, term1 = one;
  M on0 = wantJ0 ? inSeries : inSeries & 0;
  M on1 = inSeries;
  double k = 0.0;
  while (L::any(on0 | on1)) {
    k = k + 1.0;
    // t(k) = -t(k-1) (h/k)^2
    const V next0 = -term0 * (h / k) * (h / k);
    // t(k) = -t(k-1) h^2 / (k (k+1))
    const V next1 = -(term1 / k) * h * h / (k + 1.0);
    sum0 = L::select(on0, sum0 + next0, sum0);
    term0 = L::select(on0, next0, term0);
    sum1 = L::select(on1, sum1 + next1, sum1);
    term1 = L::select(on1, next1, term1);
    on0 = on0 & L::goesOn(next0);
    on1 = on1 & L::goesOn(next1);
  }
  j0 = sum0;
  j1 = x * sum1 / 2.0;
}

// W distances from r (only `valid` of them are read and written).
template <typename V, typename M, int W>
[[gnu::always_inline]] inline void distanceBlock(double m, const double* r, int valid,
                                                 const DistanceFactorOutputs& out, int at) {
  using L = Lanes<V, M, W>;
  double given[W] = {};
  for (int l = 0; l < valid; ++l) given[l] = r[l];
  const V rv = L::load(given);
  const V x = m * rv;
  const M onAxis = (M)(rv == 0.0);
  const M large = (M)(x > besselSeriesLimit) & ~onAxis;
  const M inSeries = ~onAxis & ~large;

  V j0 = V{}, j1 = V{};
  if (L::any(inSeries)) seriesLanes<V, M, W>(x, inSeries, true, j0, j1);
  if (L::any(large)) {
    // The leading term of the large-argument expansion, as besselJ0J1
    // forms it: cosine first, then sine.
    const V squaredAmplitude = 1.0 / (x / 2.0) / literalPi;
    const V phase = x - static_cast<double>(0.785398f);
    for (int l = 0; l < W; ++l) {
      if (large[l] == 0) continue;
      const double amplitude = std::sqrt(squaredAmplitude[l]);
      j0[l] = std::cos(phase[l]) * amplitude;
      j1[l] = std::sin(phase[l]) * amplitude;
    }
  }
  const V zero = V{};
  j0 = L::select(onAxis, zero + 1.0, j0);
  j1 = L::select(onAxis, zero, j1);
  const V below = L::select(onAxis, zero, j1 / x - j0 / 2.0);
  const V surface = L::select(onAxis, zero, j0 - 2.0 * j1 / x);

  double results[4][W];
  L::store(results[0], j0);
  L::store(results[1], j1);
  L::store(results[2], below);
  L::store(results[3], surface);
  for (int l = 0; l < valid; ++l) {
    out.j0[at + l] = results[0][l];
    out.j1[at + l] = results[1][l];
    out.offAxisBelowSurface[at + l] = results[2][l];
    out.offAxisAtSurface[at + l] = results[3][l];
  }
}

template <typename V, typename M, int W>
[[gnu::always_inline]] inline void distanceLanes(double m, const double* r, int count,
                                                 const DistanceFactorOutputs& out) {
  for (int at = 0; at < count; at += W) {
    const int valid = count - at < W ? count - at : W;
    distanceBlock<V, M, W>(m, r + at, valid, out, at);
  }
}

template <typename V, typename M, int W>
[[gnu::always_inline]] inline void radiusLanes(double m, const double* radii, int count,
                                               double* out) {
  using L = Lanes<V, M, W>;
  for (int at = 0; at < count; at += W) {
    const int valid = count - at < W ? count - at : W;
    double given[W] = {};
    for (int l = 0; l < valid; ++l) given[l] = radii[at + l];
    const V x = L::load(given) * m;
    const M large = (M)(x > besselSeriesLimit);
    V j0 = V{}, j1 = V{};
    if (L::any(~large)) seriesLanes<V, M, W>(x, ~large, false, j0, j1);
    if (L::any(large)) {
      // besselJ1Array's form of the leading term.
      const V phase = x - literalPi / 4.0;
      const V squaredAmplitude = (2.0 / literalPi) / x;
      for (int l = 0; l < W; ++l) {
        if (large[l] != 0) j1[l] = std::sin(phase[l]) * std::sqrt(squaredAmplitude[l]);
      }
    }
    double results[W];
    L::store(results, j1);
    for (int l = 0; l < valid; ++l) out[at + l] = results[l];
  }
}

void distanceFactorsScalar(double m, const double* r, int count, const DistanceFactorOutputs& out) {
  for (int k = 0; k < count; ++k) {
    const BesselPair bessel = besselJ0J1(m, r[k]);
    out.j0[k] = bessel.j0;
    out.j1[k] = bessel.j1;
    const bool onAxis = r[k] == 0.0;
    const double mr = m * r[k];
    out.offAxisBelowSurface[k] = onAxis ? 0.0 : offAxisFactorBelowSurface(mr, bessel.j0, bessel.j1);
    out.offAxisAtSurface[k] = onAxis ? 0.0 : offAxisFactorAtSurface(mr, bessel.j0, bessel.j1);
  }
}

void distanceFactorsSse2(double m, const double* r, int count, const DistanceFactorOutputs& out) {
  distanceLanes<Doubles2, Masks2, 2>(m, r, count, out);
}

void radiusJ1Sse2(double m, const double* radii, int count, double* out) {
  radiusLanes<Doubles2, Masks2, 2>(m, radii, count, out);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void distanceFactorsAvx2(double m, const double* r, int count,
                                                         const DistanceFactorOutputs& out) {
  distanceLanes<Doubles4, Masks4, 4>(m, r, count, out);
}

__attribute__((target("avx2"))) void radiusJ1Avx2(double m, const double* radii, int count,
                                                  double* out) {
  radiusLanes<Doubles4, Masks4, 4>(m, radii, count, out);
}

__attribute__((target("avx512f"))) void distanceFactorsAvx512(double m, const double* r, int count,
                                                              const DistanceFactorOutputs& out) {
  distanceLanes<Doubles8, Masks8, 8>(m, r, count, out);
}

__attribute__((target("avx512f"))) void radiusJ1Avx512(double m, const double* radii, int count,
                                                       double* out) {
  radiusLanes<Doubles8, Masks8, 8>(m, radii, count, out);
}
#endif

}  // namespace

void formDistanceFactors(KernelPath path, double m, const double* r, int count,
                         const DistanceFactorOutputs& out) {
  switch (runnableKernelPath(path)) {
#if defined(__x86_64__)
    case KernelPath::avx512:
      distanceFactorsAvx512(m, r, count, out);
      return;
    case KernelPath::avx2:
      distanceFactorsAvx2(m, r, count, out);
      return;
#endif
    case KernelPath::sse2:
      distanceFactorsSse2(m, r, count, out);
      return;
    default:
      distanceFactorsScalar(m, r, count, out);
      return;
  }
}

void formRadiusBesselJ1(KernelPath path, double m, const double* radii, int count, double* out) {
  switch (runnableKernelPath(path)) {
#if defined(__x86_64__)
    case KernelPath::avx512:
      radiusJ1Avx512(m, radii, count, out);
      return;
    case KernelPath::avx2:
      radiusJ1Avx2(m, radii, count, out);
      return;
#endif
    case KernelPath::sse2:
      radiusJ1Sse2(m, radii, count, out);
      return;
    default:
      for (int k = 0; k < count; ++k) out[k] = besselJ1OfRadius(m, radii[k]);
      return;
  }
}

}  // namespace korvan
