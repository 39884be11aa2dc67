#pragma once
// The values of a position under the names that korvan's CSV header, its
// JSON keys and the Python package's columns share, in their order: the
// coordinates as given, the twelve responses of the report (displacements
// in mils), the engineering shear strains and the principal stresses and
// strains. The library's PositionResult holds the same values.

#include <array>
#include <string_view>

namespace korvan {

inline constexpr std::array<std::string_view, 24> positionValueNames{
    "x_in",        "y_in",        "z_in",         //
    "sigma_x_psi", "sigma_y_psi", "sigma_z_psi",  //
    "tau_yz_psi",  "tau_xz_psi",  "tau_xy_psi",   //
    "eps_x",       "eps_y",       "eps_z",        //
    "u_x_mils",    "u_y_mils",    "u_z_mils",     //
    "gamma_yz",    "gamma_xz",    "gamma_xy",     //
    "sigma_1_psi", "sigma_2_psi", "sigma_3_psi",  //
    "eps_1",       "eps_2",       "eps_3"};

}  // namespace korvan
