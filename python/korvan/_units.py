"""The two systems of units a problem may be given in: US customary (lb, in,
psi; displacements in mils) and SI (kN, mm, MPa; displacements in µm), and
the names the package gives their units. The library converts (its
korvan/units.hpp holds the one set of factors): a problem is analysed in its
own units and its results come in them."""

from __future__ import annotations

from dataclasses import dataclass

US = "US"
SI = "SI"
UNITS = (US, SI)

@dataclass(frozen=True)
class UnitNames:
    """The names of a system's units as the columns and figures write them:
    each with its ASCII form for column names (sigma_x_MPa, u_z_um)."""

    force: str
    length: str
    stress: str
    displacement: str
    spring: str
    displacement_ascii: str
    strain: str  # what a strain is given in, dimensionless


NAMES = {
    US: UnitNames("lb", "in", "psi", "mils", "psi/in", "mils", "in/in"),
    SI: UnitNames("kN", "mm", "MPa", "µm", "MPa/mm", "um", "-"),
}


def unit_system(units) -> str:
    """The name of a system, "US" or "SI" (either case); ValueError for
    anything else."""
    if isinstance(units, str) and units.upper() in UNITS:
        return units.upper()
    raise ValueError(f"Problem: units = {units!r} is neither \"US\" nor \"SI\"")
