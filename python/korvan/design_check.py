"""Damage over a traffic mix and the thickness that lasts, from Python: the
library's checkDesign and thicknessThatLasts (korvan/design_damage.hpp).

    case = korvan.design.DesignCase(
        structure=problem,                       # a korvan.Problem: its layers and units
        groups=[korvan.design.LoadGroup("dual", [korvan.Load(9000, 5.35, 0, 0),
                                                 korvan.Load(9000, 5.35, 13.5, 0)], 50000)],
        periods=[korvan.design.Period("summer", [300000, 50000, 20000, 15000, 10000], 0.5),
                 korvan.design.Period("winter", [900000, 60000, 25000, 18000, 12000], 0.5)],
        design_years=20, growth_rate=0.03)
    check = korvan.design.check_design(case)
    check.damage, check.life_years, check.modes
"""

from __future__ import annotations

import dataclasses
from dataclasses import dataclass, field

from . import _korvan
from ._errors import ProblemError
from ._problem import Problem, layered_native

__all__ = ["CellDamage", "DamageTotal", "DesignCase", "DesignCheck", "LoadGroup", "ModeDamage",
           "Period", "ThicknessFound", "check_design", "thickness_that_lasts"]


@dataclass(frozen=True)
class LoadGroup:
    """An axle or gear as its wheels (korvan.Loads in the plan) and its
    repetitions in the first year."""

    name: str
    wheels: list
    repetitions: float


@dataclass(frozen=True)
class Period:
    """A season: the moduli of every layer in it (None: the structure's) and
    its share of each year's traffic."""

    name: str
    moduli: list | None = None
    traffic_share: float = 1.0


@dataclass(frozen=True)
class DesignCase:
    structure: Problem
    groups: list
    periods: list = field(default_factory=list)
    bound_layers: tuple = (1,)
    subgrade_layer: int | None = None
    fatigue: list = field(default_factory=list)  # TransferFunctions, one or one per bound layer
    rutting: object = None  # a TransferFunction, or None for the Asphalt Institute's
    design_years: float = 20.0
    growth_rate: float = 0.0
    resolution: float | None = None
    unbound_layers: tuple = ()  # rutting on top of each of these too


@dataclass(frozen=True)
class ModeDamage:
    mode: str
    layer: int
    strain: float
    allowable: float
    damage: float
    estimated_error: float
    x: float
    y: float
    z: float


@dataclass(frozen=True)
class CellDamage:
    group: int
    period: int
    repetitions: float
    modes: list


@dataclass(frozen=True)
class DamageTotal:
    mode: str
    layer: int
    damage: float
    estimated_error: float

    @property
    def label(self) -> str:
        return f"{self.mode} of layer {self.layer}"


@dataclass(frozen=True)
class DesignCheck:
    cells: list
    modes: list
    groups: list
    periods: list
    damage: float
    estimated_error: float
    governing: int
    design_repetitions: float
    life_repetitions: float | None
    life_years: float | None
    warnings: list


@dataclass(frozen=True)
class ThicknessFound:
    thickness: float | None
    damage: float
    monotone: bool
    curve: list  # [(thickness, damage)]
    note: str


def _function(f):
    return None if f is None else (f.name, f.mode, f.k1, f.k2, f.k3, f.c)


def _native(case: DesignCase) -> tuple:
    if not isinstance(case, DesignCase):
        raise TypeError(f"{case!r} is not a korvan.design.DesignCase")
    structure = case.structure
    groups = []
    for group in case.groups:
        carrier = dataclasses.replace(structure, loads=tuple(group.wheels), positions=())
        groups.append((str(group.name), layered_native(carrier)[4], float(group.repetitions)))
    periods = [(str(p.name), [] if p.moduli is None else [float(m) for m in p.moduli],
                float(p.traffic_share)) for p in case.periods]
    return (layered_native(dataclasses.replace(structure, loads=(), positions=())), groups,
            periods, [int(b) for b in case.bound_layers],
            None if case.subgrade_layer is None else int(case.subgrade_layer),
            [_function(f) for f in case.fatigue], _function(case.rutting),
            float(case.design_years), float(case.growth_rate),
            None if case.resolution is None else float(case.resolution),
            [int(u) for u in case.unbound_layers])


def _outcome(outcome):
    if isinstance(outcome, _korvan.Error):
        raise ProblemError(outcome.message, kind=outcome.kind, field=outcome.field)
    return outcome


def _totals(items):
    return [DamageTotal(*t) for t in items]


def check_design(case: DesignCase) -> DesignCheck:
    """The damage of every group, period and mode by Miner's rule, the
    governing total, the life; raises ProblemError naming the item refused."""
    (cells, modes, groups, periods, damage, error, governing, design_repetitions,
     life_repetitions, life_years, warnings) = _outcome(_korvan.check_design(_native(case)))
    return DesignCheck(
        [CellDamage(g, p, n, [ModeDamage(*m) for m in ms]) for g, p, n, ms in cells],
        _totals(modes), [_totals(g) for g in groups], [_totals(p) for p in periods], damage,
        error, governing, design_repetitions, life_repetitions, life_years, list(warnings))


def thickness_that_lasts(case: DesignCase, layer: int, lower: float, upper: float,
                         resolution: float = 0.1, target: float = 1.0,
                         curve_points: int = 9) -> ThicknessFound:
    """The least thickness of the layer (from 1) within the bounds, to the
    resolution, whose damage is at most the target, with the damage curve;
    thickness None and a note when the curve is not monotone. Raises
    ProblemError naming the item (upper: the bounds do not bracket)."""
    thickness, damage, monotone, curve, note = _outcome(_korvan.thickness_that_lasts(
        _native(case), int(layer), float(lower), float(upper), float(resolution), float(target),
        int(curve_points)))
    return ThicknessFound(thickness, damage, monotone, [tuple(p) for p in curve], note)
