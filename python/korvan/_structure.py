"""The structure as the figures draw it: the depths of the interfaces, how
deep a figure reaches, the interface conditions as the analysis takes them."""

from __future__ import annotations

import numpy as np

from ._problem import InterfaceCondition, Problem


def interface_depths(problem: Problem) -> list[float]:
    """The depths of interfaces 1 to 4, in."""
    return list(np.cumsum([layer.thickness for layer in problem.layers[:-1]]))


def figure_depth(problem: Problem) -> float:
    """How deep the figure reaches: a quarter below the last interface, and
    below the deepest position."""
    bottom = interface_depths(problem)[-1]
    deepest = max((p.z for p in problem.positions), default=0.0)
    return max(1.25 * bottom, deepest + 0.1 * bottom)


def load_centroid(problem: Problem) -> tuple[float, float]:
    """The mean of the loads' centres, in plan (the origin without loads)."""
    if not problem.loads:
        return 0.0, 0.0
    return (float(np.mean([load.x for load in problem.loads])),
            float(np.mean([load.y for load in problem.loads])))


def number_text(value: float) -> str:
    """A value as an engineer reads it: 500,000; 0.35; 5.35."""
    if value == int(value) and abs(value) >= 1000:
        return f"{value:,.0f}"
    return f"{value:g}"


def analysed_conditions(problem: Problem) -> list[str]:
    """The conditions of interfaces 1 to 4 as the analysis takes them: full
    slip at interface 1 or 2 is the full-slip configuration (full slip at
    both, interface 3 bonded); interface 4 is always bonded."""
    interfaces = problem.interfaces
    if any(i.condition is InterfaceCondition.FULL_SLIP for i in interfaces[:2]):
        return ["full slip", "full slip", "bonded", "bonded"]
    texts = []
    for interface in interfaces:
        if interface.condition is InterfaceCondition.PARTIAL_SLIP and interface.slip_value != 1.0:
            texts.append(f"partial slip {number_text(interface.slip_value)}")
        else:
            texts.append("bonded")
    return texts + ["bonded"]
