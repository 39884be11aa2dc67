#pragma once
// Test support: a few five-layer structures (moduli in psi, depths in units
// of the top layer's thickness), invented for the tests.

#include "analysis/layers/layer_coefficients.hpp"

namespace korvan::testing {

// A stiff surface course over weaker base, subbase and subgrade.
inline const LayerData stiffOverSoft{
    {500000.0, 100000.0, 30000.0, 15000.0, 7500.0},
    {0.35, 0.35, 0.4, 0.4, 0.45},
    {1.0, 2.5, 4.0, 6.0},
};

// A soft top over layers that stiffen with depth.
inline const LayerData softOverStiff{
    {10000.0, 40000.0, 150000.0, 400000.0, 1000000.0},
    {0.3, 0.25, 0.35, 0.2, 0.4},
    {1.0, 1.8, 3.2, 4.0},
};

// Stiffness alternating from layer to layer.
inline const LayerData alternating{
    {300000.0, 20000.0, 200000.0, 10000.0, 50000.0},
    {0.3, 0.4, 0.25, 0.45, 0.35},
    {1.0, 3.0, 3.5, 5.0},
};

// Thin layers over the subgrade: even at m = 10 every layer's own decay
// factor stays above the exponential cut-off (m * lambda4 = 19).
inline const LayerData thinLayers{
    {400000.0, 60000.0, 250000.0, 25000.0, 12000.0},
    {0.35, 0.3, 0.35, 0.4, 0.45},
    {1.0, 1.3, 1.6, 1.9},
};

}  // namespace korvan::testing
