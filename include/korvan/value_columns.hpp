#pragma once
// The values of a position under the names that korvan's CSV header, its
// JSON keys and the Python package's columns share, in their order: the
// coordinates as given, the twelve responses of the report (displacements
// in mils), the engineering shear strains and the principal stresses and
// strains. The library's PositionResult holds the same values. These are
// the names in US customary units; korvan --units si and SI results name
// them in SI (positionValueNamesIn).

#include <array>
#include <string_view>

#include "korvan/units.hpp"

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

// What each of the values measures.
inline constexpr std::array<Quantity, positionValueNames.size()> positionValueQuantities{
    Quantity::length,       Quantity::length,       Quantity::length,  //
    Quantity::stress,       Quantity::stress,       Quantity::stress,  //
    Quantity::stress,       Quantity::stress,       Quantity::stress,  //
    Quantity::strain,       Quantity::strain,       Quantity::strain,  //
    Quantity::displacement, Quantity::displacement, Quantity::displacement,
    Quantity::strain,       Quantity::strain,       Quantity::strain,  //
    Quantity::stress,       Quantity::stress,       Quantity::stress,  //
    Quantity::strain,       Quantity::strain,       Quantity::strain};

// The same names in SI units.
inline constexpr std::array<std::string_view, positionValueNames.size()> positionValueNamesSi{
    "x_mm",        "y_mm",        "z_mm",         //
    "sigma_x_MPa", "sigma_y_MPa", "sigma_z_MPa",  //
    "tau_yz_MPa",  "tau_xz_MPa",  "tau_xy_MPa",   //
    "eps_x",       "eps_y",       "eps_z",        //
    "u_x_um",      "u_y_um",      "u_z_um",       //
    "gamma_yz",    "gamma_xz",    "gamma_xy",     //
    "sigma_1_MPa", "sigma_2_MPa", "sigma_3_MPa",  //
    "eps_1",       "eps_2",       "eps_3"};

// The names of the values in the units.
constexpr const std::array<std::string_view, positionValueNames.size()>& positionValueNamesIn(
    Units units) {
  return units == Units::si ? positionValueNamesSi : positionValueNames;
}

}  // namespace korvan
