"""Back-calculation: the layer moduli that measured deflection basins imply,
over the library's korvan::backcalculate (korvan/backcalc.hpp).

    problem = korvan.Problem(layers=[korvan.Layer(3000, .35, 150),
                                     korvan.Layer(250, .40, 300),
                                     korvan.Layer(60, .45)], units="SI")
    drop = korvan.Drop(50, 150, [0, 200, 300, 450, 600, 900, 1200],
                       [412.3, 301.2, 254.0, 196.1, 152.8, 96.0, 64.9])
    fit = korvan.backcalculate(problem, [drop], bounds={0: (500, 20000)})
    fit.moduli, fit.intervals, fit.warnings

Units are the problem's: loads in lb or kN, radii and offsets in in or mm,
deflections (positive downwards) and their uncertainties in mils or µm,
moduli in psi or MPa. Layers are numbered from 0, as the problem's tuple
of layers.
"""

from __future__ import annotations

import math
import numbers
import re
from dataclasses import dataclass
from typing import Iterable, Mapping

import numpy as np

from . import _korvan
from ._errors import ProblemError
from ._problem import Problem, layered_native
from ._problem import _real as _problem_real
from ._units import US


def _real(value, name: str) -> float:
    return _problem_real(value, name, "Drop")


def _reals(values, name: str) -> np.ndarray:
    if isinstance(values, (str, bytes)) or not hasattr(values, "__iter__"):
        raise TypeError(f"Drop: {name} = {values!r} is not a sequence of numbers")
    values = list(values)
    return np.array([_real(v, f"{name}[{i}]") for i, v in enumerate(values)], dtype=float)


class Drop:
    """One drop of the deflectometer: the load on the plate, the plate's
    radius, the sensors' offsets from its centre (0 or more, increasing)
    and the deflection measured at each, in the problem's units.

    load: the total force on the plate (lb or kN); or None with
    pressure=, the uniform pressure on it (psi or MPa). uncertainties: the
    standard uncertainty of each reading (mils or µm); None, 1 % of the
    reading + 1 µm (0.03937 mils) each. station: a name for the figures.
    The values are checked for their types and numbers here, for what a fit
    needs (a radius above 0, increasing offsets, ...) by
    korvan.backcalculate, which raises ProblemError naming the drop.
    """

    __slots__ = ("load", "radius", "offsets", "deflections", "uncertainties", "pressure",
                 "station")

    def __init__(self, load, radius, offsets, deflections, uncertainties=None, *,
                 pressure=None, station: str = ""):
        if load is None and pressure is None:
            raise TypeError("Drop: give the load or, with load=None, the pressure")
        if load is not None and pressure is not None:
            raise TypeError("Drop: give the load or the pressure, not both")
        self.load = None if load is None else _real(load, "load")
        self.pressure = None if pressure is None else _real(pressure, "pressure")
        self.radius = _real(radius, "radius")
        self.offsets = _reals(offsets, "offsets")
        self.deflections = _reals(deflections, "deflections")
        if len(self.deflections) != len(self.offsets):
            raise ValueError(f"Drop: {len(self.deflections)} deflections for "
                             f"{len(self.offsets)} offsets")
        self.uncertainties = None
        if uncertainties is not None:
            self.uncertainties = _reals(uncertainties, "uncertainties")
            if len(self.uncertainties) != len(self.offsets):
                raise ValueError(f"Drop: {len(self.uncertainties)} uncertainties for "
                                 f"{len(self.offsets)} offsets")
        if not isinstance(station, str):
            raise TypeError(f"Drop: station = {station!r} is not a str")
        self.station = station
        for name in ("offsets", "deflections", "uncertainties"):
            if getattr(self, name) is not None:
                getattr(self, name).flags.writeable = False

    def __repr__(self) -> str:
        load = f"{self.load!r}" if self.load is not None else f"None, pressure={self.pressure!r}"
        return (f"Drop({load}, {self.radius!r}, {list(self.offsets)!r}, "
                f"{list(self.deflections)!r}" +
                ("" if self.uncertainties is None else f", {list(self.uncertainties)!r}") +
                (f", station={self.station!r}" if self.station else "") + ")")

    def __reduce__(self):
        return (_drop, (self.load, self.radius, self.offsets, self.deflections,
                        self.uncertainties, self.pressure, self.station))

    def _native(self) -> tuple:
        return (0.0 if self.load is None else self.load, self.pressure, self.radius,
                list(self.offsets), list(self.deflections),
                [] if self.uncertainties is None else list(self.uncertainties), self.station)


def _drop(load, radius, offsets, deflections, uncertainties, pressure, station):
    return Drop(load, radius, offsets, deflections, uncertainties, pressure=pressure,
                station=station)


@dataclass(frozen=True, eq=False)
class Backcalculation:
    """The fit of the drops given together to korvan.backcalculate.

    moduli: one per layer, the fitted, fixed or tied modulus (psi or MPa);
    intervals: layers x 2, the 95 % interval of each free modulus (and of a
    layer tied to one), NaN for a fixed layer; rms_percent: the root mean
    square of the residuals relative to the readings, %; fitted and
    residuals: one array per drop, the computed deflections at its offsets
    and computed - measured; warnings: in words, a layer that the basins do
    not determine (its interval wider than a factor of 2), a modulus at its
    bound, an RMS fit above 2 %, a fit that did not converge;
    undetermined, at_bound: the 0-based layers flagged so; profiled: the
    0-based layers whose interval is the profile likelihood's (asked for
    with profile_intervals=True; a side that the profile leaves open ends
    at the bound, or at 0 or infinity); free_layers and
    correlation: the free layers and the correlation matrix of their log
    moduli; residual_variance: the weighted sum of squares over its
    degrees of freedom (about 1 when the fit is as good as the
    uncertainties); converged, iterations, forward_analyses (analyses of
    every drop's basin with its derivatives); largest_error_to_uncertainty
    (the forward engine's error estimate against the smallest uncertainty,
    far below 1); problem, drops: what was fitted; units.
    """

    moduli: np.ndarray
    intervals: np.ndarray
    rms_percent: float
    fitted: tuple
    residuals: tuple
    warnings: tuple
    undetermined: tuple
    at_bound: tuple
    free_layers: tuple
    correlation: np.ndarray
    residual_variance: float
    converged: bool
    iterations: int
    forward_analyses: int
    largest_error_to_uncertainty: float
    problem: Problem
    drops: tuple
    profiled: tuple = ()
    units: str = US

    @property
    def stations(self) -> tuple:
        return tuple(drop.station for drop in self.drops)

    def __repr__(self) -> str:
        moduli = ", ".join(f"{m:.6g}" for m in self.moduli)
        return (f"Backcalculation(moduli=[{moduli}], rms_percent={self.rms_percent:.3g}, "
                f"converged={self.converged}, warnings={list(self.warnings)!r})")


_FREE, _FIXED, _TIED = 0, 1, 2


def _layer_index(value, name: str, count: int) -> int:
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"backcalculate: {name} = {value!r} is not a layer index (an int)")
    if not 0 <= value < count:
        raise ValueError(f"backcalculate: {name} = {value!r} is not a layer of the problem "
                         f"(0 to {count - 1})")
    return int(value)


def roles(count: int, free=None, bounds=None, ties=None) -> list[tuple]:
    """The role tuple of each of count layers (python/extension/backcalc_module.cpp)
    from backcalculate()'s free, bounds and ties."""
    if ties is None:
        ties = {}
    if not isinstance(ties, Mapping):
        raise TypeError(f"backcalculate: ties = {ties!r} is not a dict {{layer: layer}}")
    tied = {}
    for layer, to in ties.items():
        tied[_layer_index(layer, f"ties key {layer!r}", count)] = _layer_index(
            to, f"ties[{layer!r}]", count)
    if free is None:
        free_layers = set(range(count)) - set(tied)
    else:
        if isinstance(free, (str, bytes)) or not hasattr(free, "__iter__"):
            raise TypeError(f"backcalculate: free = {free!r} is not a sequence of layer indices")
        free_layers = {_layer_index(layer, f"free[{i}]", count) for i, layer in enumerate(free)}
        both = sorted(free_layers & set(tied))
        if both:
            raise ValueError(f"backcalculate: layer {both[0]} is both free and tied")
    table = [[_FIXED, None, None, -1] for _ in range(count)]
    for layer in free_layers:
        table[layer][0] = _FREE
    for layer, to in tied.items():
        table[layer][0] = _TIED
        table[layer][3] = to
    if bounds is None:
        bounds = {}
    if not isinstance(bounds, Mapping):
        raise TypeError(f"backcalculate: bounds = {bounds!r} is not a dict {{layer: (low, high)}}")
    for layer, pair in bounds.items():
        index = _layer_index(layer, f"bounds key {layer!r}", count)
        if table[index][0] != _FREE:
            raise ValueError(f"backcalculate: bounds[{layer!r}]: layer {index} is not free")
        if isinstance(pair, (str, bytes)) or not hasattr(pair, "__len__") or len(pair) != 2:
            raise TypeError(f"backcalculate: bounds[{layer!r}] = {pair!r} is not (low, high)")
        for end, value in zip((1, 2), pair):
            if value is not None:
                if isinstance(value, bool) or not isinstance(value, numbers.Real):
                    raise TypeError(f"backcalculate: bounds[{layer!r}] = {pair!r}: {value!r} "
                                    "is not a number or None")
                table[index][end] = float(value)
    return [tuple(row) for row in table]


def _drops(drops) -> tuple:
    if isinstance(drops, Drop):
        return (drops,)
    if isinstance(drops, (str, bytes)) or not hasattr(drops, "__iter__"):
        raise TypeError(f"backcalculate: drops = {drops!r} is not a sequence of korvan.Drop")
    drops = tuple(drops)
    for i, drop in enumerate(drops):
        if not isinstance(drop, Drop):
            raise TypeError(f"backcalculate: drops[{i}] = {drop!r} is not a korvan.Drop")
    if not drops:
        raise ValueError("backcalculate: no drops to fit")
    return drops


def fit_native(problem: Problem, drops: tuple, table: list, max_iterations: int,
               profile_intervals: bool):
    """The extension's dict of the fit, or its Error: the one call of
    backcalculate() and korvan.batch.backcalculate_many, wherever it runs."""
    return _korvan.backcalculate(layered_native(problem), [d._native() for d in drops], table,
                                 max_iterations, profile_intervals)


def _field_value(field: str, problem: Problem, drops: tuple, table: list):
    """The value of a field that the library names: of a drop, or of a
    layer's role (its bound, the layer it is tied to) or modulus."""
    value: object = None
    found = re.fullmatch(r"drops\[(\d+)\]\.(\w+)(?:\[(\d+)\])?", field)
    if found and int(found.group(1)) < len(drops):
        value = getattr(drops[int(found.group(1))], found.group(2), None)
        if found.group(3) is not None and value is not None:
            value = value[int(found.group(3))]
    found = re.fullmatch(r"layers\[(\d+)\]\.(\w+)", field)
    if found and int(found.group(1)) < len(problem.layers):
        layer, member = int(found.group(1)), found.group(2)
        role = {"lower": 1, "upper": 2, "tiedTo": 3}.get(member)
        value = table[layer][role] if role else problem.layers[layer].modulus
    return value


def result_of(problem: Problem, drops: tuple, table: list,
              native) -> Backcalculation | ProblemError:
    if isinstance(native, _korvan.Error):
        return ProblemError(native.message, kind=native.kind, field=native.field,
                            value=_field_value(native.field, problem, drops, table))
    return Backcalculation(
        moduli=native["moduli"], intervals=native["intervals"],
        rms_percent=native["rms_percent"], fitted=tuple(native["fitted"]),
        residuals=tuple(native["residuals"]), warnings=tuple(native["warnings"]),
        undetermined=tuple(native["undetermined"]), at_bound=tuple(native["at_bound"]),
        free_layers=tuple(native["free_layers"]), correlation=native["correlation"],
        residual_variance=native["residual_variance"], converged=native["converged"],
        iterations=native["iterations"], forward_analyses=native["forward_analyses"],
        largest_error_to_uncertainty=native["largest_error_to_uncertainty"],
        problem=problem, drops=drops, profiled=tuple(native["profiled"]), units=problem.units)


def checked(problem, drops, free, bounds, ties, max_iterations, profile_intervals) -> tuple:
    """The arguments of backcalculate() checked: (problem, drops, roles)."""
    if not isinstance(problem, Problem):
        raise TypeError(f"backcalculate: {problem!r} is not a korvan.Problem")
    if isinstance(max_iterations, bool) or not isinstance(max_iterations, numbers.Integral) \
            or max_iterations < 1:
        raise ValueError(f"backcalculate: max_iterations = {max_iterations!r}: give a whole "
                         "number of 1 or more")
    if not isinstance(profile_intervals, bool):
        raise TypeError(f"backcalculate: profile_intervals = {profile_intervals!r} is not "
                        "True or False")
    return problem, _drops(drops), roles(len(problem.layers), free, bounds, ties)


def backcalculate(problem: Problem, drops: Iterable[Drop] | Drop, free: Iterable[int] | None = None,
                  bounds: Mapping | None = None, ties: Mapping | None = None,
                  max_iterations: int = 100, profile_intervals: bool = False) -> Backcalculation:
    """Fits the layer moduli of problem to the drops, all of them at once
    (one set of moduli; korvan.batch.backcalculate_many fits each drop on
    its own).

    problem: a korvan.Problem whose layer moduli are the seeds of the fit
    and the values of the fixed layers (its loads and positions are not
    used); drops: korvan.Drops in its units; free: the 0-based indices of
    the layers to fit, every layer not tied when None, the others fixed;
    bounds: {layer: (low, high)} for free layers, either end None for no
    bound, the seed within them; ties: {layer: other}, the layer taking the
    other's modulus (a chain of ties ends at a layer not tied);
    profile_intervals: True gives a layer whose linearised interval is
    wider than a factor of 2 its interval by profile likelihood instead
    (its layers in Backcalculation.profiled), the one that holds its 95 %
    where the basins do not determine the modulus, at the cost of refits
    (about 1 s more for a five-layer fit, docs/backcalculation.md).

    Raises ProblemError (naming the field: "drops[0].offsets",
    "layers[2].lower") for a drop or a role that cannot be fitted: fewer
    sensors than free moduli, offsets not increasing, a radius of 0, bounds
    that exclude the seed, a tie that forms a loop; TypeError or ValueError
    for arguments of the wrong kind. A basin that no structure fits ends
    with the fit reached and its warnings. The GIL is released while the
    fit runs.
    """
    problem, drops, table = checked(problem, drops, free, bounds, ties, max_iterations,
                                    profile_intervals)
    found = result_of(problem, drops, table,
                      fit_native(problem, drops, table, max_iterations, profile_intervals))
    if isinstance(found, ProblemError):
        raise found
    return found
