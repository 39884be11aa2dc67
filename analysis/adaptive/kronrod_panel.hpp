#pragma once
// One 21-point Gauss-Kronrod panel of many integrands at once: from their
// values at the panel's nodes, each integrand's Kronrod result and its
// error estimate. The transform integration and the back-calculation's
// basins share it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "analysis/adaptive/adaptive_kronrod.hpp"
#include "analysis/adaptive/kronrod_rule.hpp"
#include "analysis/adaptive/panel_error_estimate.hpp"

namespace korvan::adaptive {

namespace detail_kronrod_panel {

// Two neighbouring integrands in one vector register (no wider lanes are
// assumed of the machine); a panel's sums are taken eight at a time.
using Lanes = double __attribute__((vector_size(16)));
using LaneBits = std::uint64_t __attribute__((vector_size(16)));
inline constexpr int lanesPerBlock = 4;
inline constexpr int blockSize = 2 * lanesPerBlock;

inline Lanes loadLanes(const double* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
// |v| in each lane: the sign bit cleared, as fabs does.
inline Lanes absoluteLanes(Lanes v) {
  constexpr std::uint64_t magnitude = ~(std::uint64_t{1} << 63);
  const LaneBits mask = {magnitude, magnitude};
  return reinterpret_cast<Lanes>(reinterpret_cast<LaneBits>(v) & mask);
}

// The panel's result and estimate of integrand c from its sums over the
// nodes (the Kronrod sum unscaled).
template <class ErrorType>
void finish(int c, double half, bool differenceEstimates, double margin, double kronrod,
            double gauss, double absolute, double resasc, double* value, ErrorType* error) {
  value[c] = kronrod * half;
  error[c] = static_cast<ErrorType>(
      differenceEstimates
          ? kronrodDifference(value[c], gauss * half, absolute * half)
          : margin * kronrodError(value[c], gauss * half, resasc * half, absolute * half));
}

// The Kronrod, Gauss, |f| and |f - mean| sums of integrands c .. c +
// blockSize - 1, node by node in the rule's order, held in vector
// registers while the nodes pass rather than stored and loaded again at
// every node. The operations and their order are sumOne's.
template <class ErrorType>
void sumBlock(const double* f, int stride, int c, double half, bool differenceEstimates,
              double margin, double* value, ErrorType* error) {
  const auto& nodes = kronrodNodes();
  Lanes kronrod[lanesPerBlock] = {}, gauss[lanesPerBlock] = {}, absolute[lanesPerBlock] = {};
  Lanes resasc[lanesPerBlock] = {};
  for (int k = 0; k < kronrodPoints; ++k) {
    const double wk = nodes[k].kronrodWeight;
    const double wg = nodes[k].gaussWeight;
    const double* fk = f + k * stride + c;
    for (int q = 0; q < lanesPerBlock; ++q) {
      const Lanes v = loadLanes(fk + 2 * q);
      kronrod[q] += wk * v;
      absolute[q] += wk * absoluteLanes(v);
    }
    // Half the nodes are the Kronrod rule's own, with no Gauss weight.
    if (wg != 0.0) {
      for (int q = 0; q < lanesPerBlock; ++q) gauss[q] += wg * loadLanes(fk + 2 * q);
    }
  }
  // The spread about the mean serves only the classical estimate.
  if (!differenceEstimates) {
    Lanes mean[lanesPerBlock];
    for (int q = 0; q < lanesPerBlock; ++q) mean[q] = 0.5 * kronrod[q];
    for (int k = 0; k < kronrodPoints; ++k) {
      const double wk = nodes[k].kronrodWeight;
      const double* fk = f + k * stride + c;
      for (int q = 0; q < lanesPerBlock; ++q) {
        resasc[q] += wk * absoluteLanes(loadLanes(fk + 2 * q) - mean[q]);
      }
    }
  }
  for (int q = 0; q < lanesPerBlock; ++q) {
    for (int l = 0; l < 2; ++l) {
      finish(c + 2 * q + l, half, differenceEstimates, margin, kronrod[q][l], gauss[q][l],
             absolute[q][l], resasc[q][l], value, error);
    }
  }
}

// The same sums for integrand c alone.
template <class ErrorType>
void sumOne(const double* f, int stride, int c, double half, bool differenceEstimates,
            double margin, double* value, ErrorType* error) {
  const auto& nodes = kronrodNodes();
  double kronrod = 0.0, gauss = 0.0, absolute = 0.0, resasc = 0.0;
  for (int k = 0; k < kronrodPoints; ++k) {
    const double fk = f[k * stride + c];
    kronrod += nodes[k].kronrodWeight * fk;
    absolute += nodes[k].kronrodWeight * std::fabs(fk);
    if (nodes[k].gaussWeight != 0.0) gauss += nodes[k].gaussWeight * fk;
  }
  if (!differenceEstimates) {
    const double mean = 0.5 * kronrod;
    for (int k = 0; k < kronrodPoints; ++k) {
      resasc += nodes[k].kronrodWeight * std::fabs(f[k * stride + c] - mean);
    }
  }
  finish(c, half, differenceEstimates, margin, kronrod, gauss, absolute, resasc, value, error);
}

}  // namespace detail_kronrod_panel

// f holds node k's `stride` values at f + k * stride, half is the panel's
// half-width. The classical estimate is taken `margin` times. Writes
// value[0 .. stride) and error[0 .. stride).
template <class ErrorType>
void sumKronrodPanel(const double* f, int stride, double half, PanelErrorEstimate estimate,
                     double margin, double* value, ErrorType* error) {
  using namespace detail_kronrod_panel;
  const bool differenceEstimates = estimate == PanelErrorEstimate::difference;
  int c = 0;
  for (; c + blockSize <= stride; c += blockSize) {
    sumBlock(f, stride, c, half, differenceEstimates, margin, value, error);
  }
  for (; c < stride; ++c) sumOne(f, stride, c, half, differenceEstimates, margin, value, error);
}

}  // namespace korvan::adaptive
