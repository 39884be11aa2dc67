#pragma once

namespace korvan {

// How the adaptive integration estimates the error of a panel from its
// Kronrod result K and Gauss result G.
// - bounding: the classical scaling of |K - G| by the spread of the
//   integrand about its mean; it bounds the actual error with a wide
//   margin, and is what every value given to a user is integrated with.
// - difference: |K - G| itself. Where K is orders of magnitude better than
//   G it is much smaller, so fewer bisections, and about the actual error
//   rather than a bound on it: right for the check, which compares printed
//   values to 1 % and is far more accurate than that
//   (docs/adaptive-integration.md gives the figures).
enum class PanelErrorEstimate { bounding, difference };

}  // namespace korvan
