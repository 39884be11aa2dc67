#pragma once
// Lanes of doubles as GCC vector extensions, for the kernels that run one
// template per register width: the template is inlined into one function
// per width, compiled for that instruction set (SSE2, AVX2, AVX-512) and
// chosen at run time. Every operation on a lane is the IEEE operation on a
// double, so a lane rounds exactly where the scalar code does; the build
// forbids contraction into fused multiply-adds, and no reciprocal is used.
//
// The helpers pass vectors by value but are always inlined into the
// function of their width, so no call ever crosses an instruction-set
// boundary and the calling-convention notes do not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include <cstring>

namespace korvan::lanes {

using Doubles2 = double __attribute__((vector_size(16)));
using Masks2 = long long __attribute__((vector_size(16)));
using Doubles4 = double __attribute__((vector_size(32)));
using Masks4 = long long __attribute__((vector_size(32)));
using Doubles8 = double __attribute__((vector_size(64)));
using Masks8 = long long __attribute__((vector_size(64)));

template <int W>
struct LaneTypes;
template <>
struct LaneTypes<2> {
  using Doubles = Doubles2;
  using Masks = Masks2;
};
template <>
struct LaneTypes<4> {
  using Doubles = Doubles4;
  using Masks = Masks4;
};
template <>
struct LaneTypes<8> {
  using Doubles = Doubles8;
  using Masks = Masks8;
};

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
    long long some = 0;
    for (int l = 0; l < W; ++l) some |= mask[l];
    return some != 0;
  }
};

// Applies `apply(x, y)`, written once for a double and a vector, to the n
// elements of x and y and stores the results in y: W at a time, then the
// rest one at a time.
template <int W, typename Apply>
[[gnu::always_inline]] inline void applyToElements(const double* x, double* y, int n,
                                                   Apply&& apply) {
  using V = typename LaneTypes<W>::Doubles;
  using M = typename LaneTypes<W>::Masks;
  using L = Lanes<V, M, W>;
  int k = 0;
  for (; k + W <= n; k += W) L::store(y + k, apply(L::load(x + k), L::load(y + k)));
  for (; k < n; ++k) y[k] = apply(x[k], y[k]);
}

}  // namespace korvan::lanes
