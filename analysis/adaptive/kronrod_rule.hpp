#pragma once
// The 21-point Gauss-Kronrod rule on a panel [a, b]: its nodes and the
// weights of the Kronrod and the embedded 10-point Gauss rule, from
// Boost.Math's tables. Node 0 is the panel's centre; nodes 2k (k >= 1) are
// the Gauss nodes.

#include <array>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>

namespace korvan::adaptive {

inline constexpr int kronrodPoints = 21;

struct KronrodNode {
  double offset = 0.0;  // from the centre, in half-widths (-1, 1)
  double kronrodWeight = 0.0;
  double gaussWeight = 0.0;  // 0 for the nodes the Gauss rule lacks
};

// The 21 nodes in ascending order of position.
inline const std::array<KronrodNode, kronrodPoints>& kronrodNodes() {
  static const std::array<KronrodNode, kronrodPoints> nodes = [] {
    using Kronrod = boost::math::quadrature::gauss_kronrod<double, kronrodPoints>;
    using Gauss = boost::math::quadrature::gauss<double, kronrodPoints / 2>;
    const auto& x = Kronrod::abscissa();  // x[0] = 0, then ascending
    const auto& wk = Kronrod::weights();
    const auto& wg = Gauss::weights();  // Gauss nodes are x[1], x[3], ...; wg[0] at x[1]
    std::array<KronrodNode, kronrodPoints> n{};
    const int half = kronrodPoints / 2;
    n[half] = {0.0, wk[0], 0.0};
    for (int i = 1; i <= half; ++i) {
      const double g = (i % 2 == 1) ? wg[(i - 1) / 2] : 0.0;
      n[half + i] = {x[i], wk[i], g};
      n[half - i] = {-x[i], wk[i], g};
    }
    return n;
  }();
  return nodes;
}

}  // namespace korvan::adaptive
