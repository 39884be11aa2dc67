"""The JSON document of korvan-backcalc --json read back as
korvan.Backcalculations, for korvan-plot."""

from __future__ import annotations

import json
import math

import numpy as np

from ._backcalc import Backcalculation, Drop
from ._problem import Layer, Problem

PROGRAM = "korvan-backcalc"


def is_backcalc_json(path) -> bool:
    try:
        with open(path, "rb") as file:
            document = json.load(file)
    except ValueError:
        return False
    return isinstance(document, dict) and document.get("program") == PROGRAM


def _problem(head: dict) -> Problem:
    layers = []
    for entry in head["layers"]:
        # A tied layer has no seed of its own: the one it is tied to.
        seed = entry.get("seed")
        if seed is None:
            seed = head["layers"][entry["tied_to"] - 1].get("seed", 1.0)
        layers.append(Layer(float(seed), float(entry["poisson_ratio"]),
                            None if entry.get("thickness") is None else float(entry["thickness"])))
    return Problem(layers=layers, units=head["units"], title=str(head.get("title", "")))


def _layers(numbers) -> tuple:
    return tuple(int(k) - 1 for k in numbers)


def read_backcalc_json(path) -> list[tuple[int, str, Backcalculation | None, str]]:
    """(number from 1, station, fit or None, reason) of every drop of the
    document, in its order."""
    with open(path, "rb") as file:
        document = json.load(file)
    problem = _problem(document)
    count = len(problem.layers)
    read = []
    for number, drop in enumerate(document["drops"], start=1):
        station = str(drop["station"])
        if drop["status"] != "analysed":
            read.append((number, station, None, str(drop.get("reason", ""))))
            continue
        load = drop.get("load")
        given = Drop(load, drop["radius"], drop["offsets"], drop["measured"],
                     pressure=drop.get("pressure") if load is None else None, station=station)
        intervals = np.array([[math.nan, math.nan] if pair is None else
                              [math.nan if end is None else end for end in pair]
                              for pair in drop["intervals"]], dtype=float).reshape(count, 2)
        free = _layers(drop["free_layers"])
        fit = Backcalculation(
            moduli=np.array(drop["moduli"], dtype=float), intervals=intervals,
            rms_percent=float(drop["rms_percent"]),
            fitted=(np.array(drop["fitted"], dtype=float),),
            residuals=(np.array(drop["residuals"], dtype=float),),
            warnings=tuple(drop["warnings"]), undetermined=_layers(drop["undetermined"]),
            at_bound=_layers(drop["at_bound"]), free_layers=free,
            correlation=np.array(drop["correlation"], dtype=float).reshape(len(free), len(free)),
            residual_variance=float(drop["residual_variance"]),
            converged=bool(drop["converged"]), iterations=int(drop["iterations"]),
            forward_analyses=int(drop["forward_analyses"]),
            largest_error_to_uncertainty=float(drop["largest_error_to_uncertainty"] or math.nan),
            problem=problem, drops=(given,), profiled=_layers(drop.get("profiled", [])),
            units=problem.units)
        read.append((number, station, fit, ""))
    return read
