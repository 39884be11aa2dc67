"""From responses to a design: transfer functions and the critical strains.

    import korvan, korvan.design
    fatigue = korvan.design.transfer_function("asphalt-institute-fatigue")
    fatigue.allowable(1e-4, modulus=500000)            # 1.5776e7 repetitions
    for r in korvan.design.critical_responses(problem, bound_layers=(1,)):
        print(r.kind, r.layer, r.value, r.x, r.y, r.z, r.estimated_relative_error)

Strains are magnitudes: a horizontal tensile strain at the bottom of a
bound layer and a vertical compressive strain on top of the subgrade, both
positive (korvan's own sign convention is compression positive). The
transfer functions take moduli in psi; critical_responses works in the
problem's units (US or SI), of any structure. docs/design.md states each model's formula and source.
"""

from __future__ import annotations

import math
from dataclasses import dataclass

from . import _korvan
from ._analysis import _problem
from ._errors import ProblemError
from ._problem import layered_native

from .design_check import (CellDamage, DamageTotal, DesignCase, DesignCheck, LoadGroup,
                           ModeDamage, Period, ThicknessFound, check_design,
                           thickness_that_lasts)
from .design_reliability import (MonteCarloSummary, OutputSummary, RandomInput, SobolIndices,
                                 map_of, monte_carlo, sobol_indices)

__all__ = ["CellDamage", "DamageTotal", "DesignCase", "DesignCheck", "LoadGroup", "ModeDamage",
           "Period", "ThicknessFound", "check_design", "thickness_that_lasts", "CriticalResponse", "MonteCarloSummary", "OutputSummary", "RandomInput",
           "SobolIndices", "map_of", "monte_carlo", "sobol_indices", "TransferFunction", "critical_responses", "power_law",
           "transfer_function", "transfer_function_names"]


def _value(outcome, what: str):
    if isinstance(outcome, _korvan.Error):
        raise ValueError(f"{what}: {outcome.field}: {outcome.message}" if outcome.field else
                         f"{what}: {outcome.message}")
    return outcome


@dataclass(frozen=True)
class TransferFunction:
    """N = k1 * c * strain^-k2 * modulus^-k3, modulus in psi.

    mode is "fatigue" (the horizontal tensile strain at the bottom of a
    bound layer) or "rutting" (the vertical compressive strain on top of a
    layer).
    """

    name: str
    mode: str
    k1: float
    k2: float
    k3: float = 0.0
    c: float = 1.0

    def with_coefficients(self, **coefficients) -> TransferFunction:
        """The same model with coefficients replaced: k1, k2, k3, c (or C),
        or for the mix factor air_voids and binder_volume together (percent,
        C = 10^(4.84 (Vb / (Va + Vb) - 0.69)))."""
        values = {"k1": self.k1, "k2": self.k2, "k3": self.k3, "c": self.c}
        mix = {}
        for name, value in coefficients.items():
            key = "c" if name == "C" else name
            if key in values:
                values[key] = value
            elif key in ("air_voids", "binder_volume"):
                mix[key] = value
            else:
                raise TypeError(f"transfer function {self.name}: unknown coefficient {name!r} "
                                "(known: k1, k2, k3, C, air_voids, binder_volume)")
        if mix:
            if len(mix) != 2:
                raise TypeError(f"transfer function {self.name}: air_voids and binder_volume "
                                "go together")
            values["c"] = _value(_korvan.mix_factor(float(mix["air_voids"]),
                                                    float(mix["binder_volume"])), self.name)
        return power_law(self.name, self.mode, float(values["k1"]), float(values["k2"]),
                         float(values["k3"]), float(values["c"]))

    def allowable(self, strain: float, modulus: float | None = None, **coefficients) -> float:
        """The allowable repetitions of a strain magnitude (positive), with
        the layer's modulus in psi when the model uses it (k3 not 0).
        Coefficients as with_coefficients takes them. Raises ValueError
        naming the item and value refused."""
        function = self.with_coefficients(**coefficients) if coefficients else self
        return _value(_korvan.allowable(
            (function.name, function.mode, function.k1, function.k2, function.k3, function.c),
            float(strain), None if modulus is None else float(modulus)), function.name)


def transfer_function_names() -> list[str]:
    """The models given with korvan."""
    return list(_korvan.transfer_function_names())


def transfer_function(name: str) -> TransferFunction:
    """The named model: "asphalt-institute-fatigue", "asphalt-institute-rutting"
    or "shell-rutting". Raises ValueError for another name."""
    return TransferFunction(*_value(_korvan.transfer_function(str(name)), "transfer function"))


def power_law(name: str, mode: str, k1: float, k2: float, k3: float = 0.0,
              c: float = 1.0) -> TransferFunction:
    """A user's power law N = k1 c strain^-k2 modulus^-k3. Raises ValueError
    naming a coefficient out of range (k1, k2, c above 0; k3 0 or more)."""
    if mode not in ("fatigue", "rutting"):
        raise ValueError(f"transfer function {name}: mode {mode!r} is not fatigue or rutting")
    return TransferFunction(*_value(_korvan.power_law(str(name), mode, k1, k2, k3, c),
                                    "transfer function"))


@dataclass(frozen=True)
class CriticalResponse:
    """A critical strain found by the search: kind "horizontal_tensile" (at
    the bottom of a bound layer) or "vertical_compressive" (on top of the
    subgrade), its layer (from 1), value (the magnitude; 0 or less when the
    other sense prevails everywhere), where (x, y, z in the problem's
    units, as the problem's) and the check's estimate of its relative error (None when the
    check could not be made)."""

    kind: str
    layer: int
    value: float
    x: float
    y: float
    z: float
    estimated_relative_error: float | None


def critical_responses(problem, bound_layers=(1,), subgrade_layer=None,
                       unbound_layers=()) -> list[CriticalResponse]:
    """The largest horizontal tensile strain at the bottom of each bound
    layer and the largest vertical compressive strain on top of the
    subgrade (the last layer unless given) and of each unbound layer named,
    searched over the plan under
    and between the problem's loads; the problem's positions are not used.
    Raises ProblemError naming the item refused."""
    problem = _problem(problem)
    layers = [int(layer) for layer in bound_layers]
    outcome = _korvan.critical_responses(layered_native(problem), layers,
                                         None if subgrade_layer is None else int(subgrade_layer),
                                         [int(layer) for layer in unbound_layers])
    if isinstance(outcome, _korvan.Error):
        raise ProblemError(outcome.message, kind=outcome.kind, field=outcome.field)
    return [CriticalResponse(kind, layer, value, x, y, z,
                             None if error is None or math.isnan(error) else error)
            for kind, layer, value, x, y, z, error in outcome]
