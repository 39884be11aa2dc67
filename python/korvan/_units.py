"""The two systems of units a problem may be given in, and the factors between
them: US customary (lb, in, psi; displacements in mils) and SI (kN, mm, MPa;
displacements in µm). The analysis works in US customary units; an SI
problem is converted on its way in and its results on their way out.

The factors are exact by definition: 1 lb = 4.4482216152605 N, 1 in =
25.4 mm, 1 psi = 6.894757293168361 kPa.
"""

from __future__ import annotations

from dataclasses import dataclass

US = "US"
SI = "SI"
UNITS = (US, SI)

KN_PER_LB = 4.4482216152605e-3
MM_PER_IN = 25.4
MPA_PER_PSI = 6.894757293168361e-3
UM_PER_MIL = 25.4  # a mil is 0.001 in, 25.4 µm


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


# What each kind of value is multiplied by to go from US customary to SI.
FROM_US = {
    "force": KN_PER_LB,
    "length": MM_PER_IN,
    "stress": MPA_PER_PSI,
    "spring": MPA_PER_PSI / MM_PER_IN,  # psi/in to MPa/mm
    "displacement": UM_PER_MIL,
    "strain": 1.0,
}


def to_us(value: float | None, kind: str) -> float | None:
    """An SI value of the kind in US customary units."""
    return None if value is None else value / FROM_US[kind]


def from_us(value, kind: str):
    """A US customary value (or array) of the kind in SI units."""
    return None if value is None else value * FROM_US[kind]
