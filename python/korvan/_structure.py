"""The structure as the figures draw it: the depths of the interfaces, how
deep a figure reaches, the interface conditions as the analysis takes them,
which layers are named, and the names of the problem's units."""

from __future__ import annotations

import numpy as np

from ._problem import InterfaceCondition, Problem
from ._units import NAMES, SI, UnitNames

# A structure of more layers than this is drawn with only some of its
# layers named (LABELLED_LAYERS of them) and its profiles as one line
# through sampled depths.
FEW_LAYERS = 12
LABELLED_LAYERS = 9


def units_of(problem: Problem) -> UnitNames:
    """The names of the problem's units: lb, in, psi, mils or kN, mm, MPa, µm."""
    return NAMES[problem.units]


def length_scale(problem: Problem) -> float:
    """The problem's unit of length in inches' stead: 1 for US customary,
    25.4 for SI (mm), for the figure's fixed reaches."""
    return 25.4 if problem.units == SI else 1.0


def interface_depths(problem: Problem) -> list[float]:
    """The depths of the interfaces, the bottoms of every layer but the last
    (none for a single layer), in the problem's units of length."""
    return [float(z) for z in np.cumsum([layer.thickness for layer in problem.layers[:-1]])]


def figure_depth(problem: Problem) -> float:
    """How deep the figure reaches: a quarter below the last interface, and
    below the deepest position (a half-space: four times the largest
    radius)."""
    interfaces = interface_depths(problem)
    if interfaces:
        bottom = interfaces[-1]
    else:
        bottom = max((4.0 * load.radius for load in problem.loads),
                     default=12.0 * length_scale(problem)) / 1.25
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
    """The condition of each interface as the analysis takes it: "bonded"
    (a partial slip value of 1 among them), "partial slip 5", "full slip",
    "spring 1000 psi/in"."""
    texts = []
    for interface in problem.interfaces:
        condition = interface.condition
        if condition is InterfaceCondition.PARTIAL_SLIP and interface.slip_value != 1.0:
            texts.append(f"partial slip {number_text(interface.slip_value)}")
        elif condition is InterfaceCondition.FULL_SLIP:
            texts.append("full slip")
        elif condition is InterfaceCondition.SPRING:
            texts.append(f"spring {number_text(interface.stiffness)} {units_of(problem).spring}")
        else:
            texts.append("bonded")
    return texts


def labelled_layers(problem: Problem) -> list[int]:
    """The layers (from 0) that the section names: all of a structure of
    FEW_LAYERS or fewer; else the first, the last, every layer under an
    interface that is not bonded and others spread evenly through the
    layers, LABELLED_LAYERS in all where the interfaces allow."""
    count = len(problem.layers)
    if count <= FEW_LAYERS:
        return list(range(count))
    chosen = {0, count - 1}
    chosen |= {k + 1 for k, text in enumerate(analysed_conditions(problem)) if text != "bonded"}
    if len(chosen) > LABELLED_LAYERS:  # too many to name: evenly among them
        ordered = sorted(chosen)
        picks = np.linspace(0, len(ordered) - 1, LABELLED_LAYERS).round().astype(int)
        return sorted({ordered[int(i)] for i in picks})
    for k in np.linspace(0, count - 1, LABELLED_LAYERS).round().astype(int):
        if len(chosen) >= LABELLED_LAYERS:
            break
        chosen.add(int(k))
    return sorted(chosen)
