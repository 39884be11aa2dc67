#pragma once
// One 21-point Gauss-Kronrod panel of many integrands at once: from their
// values at the panel's nodes, each integrand's Kronrod result and its
// error estimate. The transform integration and the back-calculation's
// basins share it.

#include <algorithm>
#include <cmath>

#include "analysis/adaptive/adaptive_kronrod.hpp"
#include "analysis/adaptive/kronrod_rule.hpp"
#include "analysis/adaptive/panel_error_estimate.hpp"

namespace korvan::adaptive {

// f holds node k's `stride` values at f + k * stride, half is the panel's
// half-width; sums is scratch of 3 * stride. The classical estimate is
// taken `margin` times. Writes value[0 .. stride) and error[0 .. stride).
template <class ErrorType>
void sumKronrodPanel(const double* f, int stride, double half, PanelErrorEstimate estimate,
                     double margin, double* sums, double* value, ErrorType* error) {
  const auto& nodes = kronrodNodes();
  const bool differenceEstimates = estimate == PanelErrorEstimate::difference;
  // Node by node over all components, so that the sums run along memory.
  double* gauss = sums;
  double* absolute = gauss + stride;
  double* resasc = absolute + stride;
  std::fill(value, value + stride, 0.0);
  std::fill(gauss, gauss + 3 * stride, 0.0);
  for (int k = 0; k < kronrodPoints; ++k) {
    const double wk = nodes[k].kronrodWeight;
    const double wg = nodes[k].gaussWeight;
    const double* fk = f + k * stride;
    for (int c = 0; c < stride; ++c) {
      value[c] += wk * fk[c];
      absolute[c] += wk * std::fabs(fk[c]);
    }
    // Half the nodes are the Kronrod rule's own, with no Gauss weight.
    if (wg != 0.0) {
      for (int c = 0; c < stride; ++c) gauss[c] += wg * fk[c];
    }
  }
  // The spread about the mean serves only the classical estimate.
  if (!differenceEstimates) {
    for (int k = 0; k < kronrodPoints; ++k) {
      const double wk = nodes[k].kronrodWeight;
      const double* fk = f + k * stride;
      for (int c = 0; c < stride; ++c) resasc[c] += wk * std::fabs(fk[c] - 0.5 * value[c]);
    }
  }
  for (int c = 0; c < stride; ++c) {
    value[c] *= half;
    error[c] = static_cast<ErrorType>(
        differenceEstimates ? kronrodDifference(value[c], gauss[c] * half, absolute[c] * half)
                            : margin * kronrodError(value[c], gauss[c] * half, resasc[c] * half,
                                                    absolute[c] * half));
  }
}

}  // namespace korvan::adaptive
