"""Figures of a problem and its results (matplotlib).

    import korvan, korvan.plot
    problem = korvan.read_data_file("pave.dat")[0]
    figure = korvan.plot.figure(problem)       # a matplotlib Figure
    figure.savefig("pave.png")

One figure per problem holds
  - the structure to scale, in section along x and in plan: the layers with
    their moduli, Poisson's ratios and thicknesses, the interface
    conditions, the loaded areas and the positions;
  - the surface deflection basin: along the line of the problem's surface
    positions when it has at least five on one line, otherwise along x
    through the centroid of the loads, computed for the figure;
  - the vertical stress, the largest horizontal tensile strain (Result.eps_h)
    and the vertical strain against depth at the plan offsets of the
    positions (four at most), computed for the figure in every layer on both
    sides of each interface, with the problem's own positions marked by
    their results;
  - the design values (design_values()): the largest horizontal tensile
    strain at the bottom of layer 1, the asphalt, the largest vertical
    compressive strain on top of layer 5, the subgrade, and the largest
    surface deflection, each the largest over a grid of plan points around
    the loads, named in the heading with where it occurs and marked in the
    plan and the panels.

Every value drawn is a value that korvan.analyse() computed: the markers
are the problem's Result, the lines the Results of problems built for the
figure (basin_data(), profile_data()). Signs are korvan's: stresses and
strains positive in compression, a downward deflection negative.
"""

from __future__ import annotations

import math
from dataclasses import dataclass

import numpy as np
from matplotlib.figure import Figure

from . import _backcalc_plot, _panels
from ._backcalc import Backcalculation
from ._analysis import analyse
from ._modes import AnalysisMode
from ._problem import Position, Problem
from ._result import Result, horizontal_tensile_direction, horizontal_tensile_strain
from ._structure import (FEW_LAYERS, analysed_conditions, figure_depth, interface_depths,
                         length_scale, load_centroid, units_of)

__all__ = ["BASIN_POSITIONS", "backcalculation", "DESIGN_GRID", "PROFILE_OFFSETS", "Basin", "DesignValue",
           "DesignValues", "Profile", "analysed_conditions", "basin_data", "design_points",
           "design_values", "figure", "figure_depth", "interface_depths", "line_mode",
           "profile_data", "profile_positions"]

# A basin drawn from the problem's own surface positions needs this many on
# one line; otherwise it is computed along x.
BASIN_POSITIONS = 5
# At most this many plan offsets get a depth profile.
PROFILE_OFFSETS = 4
# Points of a computed depth profile in each layer but the last, and in the
# top part of the last: for five layers 4 * 9 + 10 positions, one problem
# per offset. Fewer in each of more layers (at least 2, top and bottom);
# a structure of more than FEW_LAYERS layers gets PROFILE_DEPTHS depths
# spread evenly, each in the layer that holds it.
PROFILE_POINTS_PER_LAYER = 9
PROFILE_POINTS_LAST_LAYER = 10
PROFILE_DEPTHS = 120
# Points of a computed basin, and how far it reaches beyond the loads.
BASIN_POINTS = 49
BASIN_REACH = 48.0  # in (1219.2 mm in SI)

# The characters of the heading's first line that leave room for the design
# values at its right.
SUMMARY_LINE = 136

# Warnings written at the foot of the figure; the Result holds them all.
WARNINGS_SHOWN = 3

# The design values are sought on a grid of DESIGN_GRID by DESIGN_GRID plan
# points over the loaded areas and one radius around them, with the loads'
# centres, the midpoints between loads (up to DESIGN_PAIRS_UP_TO loads) and
# the positions' offsets.
DESIGN_GRID = 13
DESIGN_PAIRS_UP_TO = 8


@dataclass(frozen=True)
class Basin:
    """The surface deflection basin that figure() draws.

    distance: along the line from its start; x, y: the points (in or mm);
    u_z: the vertical displacement (mils or µm, a deflection negative), each the
    Result value of its point; computed: the points are of a problem built
    for the figure (else they are the problem's own surface positions);
    direction: the unit vector of the line in plan.
    """

    distance: np.ndarray
    x: np.ndarray
    y: np.ndarray
    u_z: np.ndarray
    computed: bool
    direction: tuple[float, float]


@dataclass(frozen=True)
class Profile:
    """Responses against depth at one plan offset (x, y).

    z, layer: the points, every layer from its top to its bottom (both sides
    of each interface), the last layer to the depth of the figure (for many
    layers, depths spread evenly); sigma_z (psi or MPa), eps_x, eps_z: the
    Result values of those points.
    """

    x: float
    y: float
    z: np.ndarray
    layer: np.ndarray
    sigma_z: np.ndarray
    eps_x: np.ndarray
    eps_z: np.ndarray
    eps_y: np.ndarray
    eps_h: np.ndarray  # the largest horizontal tensile strain, Result.eps_h


@dataclass(frozen=True)
class DesignValue:
    """One design value and where it occurs: value a strain (korvan's sign:
    a tensile strain negative) or in mils or µm (the deflection, downward
    negative); x, y, z in the problem's units and the layer whose equations
    gave it;
    direction: for the tensile strain, its direction in degrees from x (0
    along x, 90 along y), None where it is the same in every horizontal
    direction and for the other values."""

    value: float
    x: float
    y: float
    z: float
    layer: int
    direction: float | None = None


@dataclass(frozen=True)
class DesignValues:
    """What the design of a pavement is checked with, each the largest over
    the design_points(): tensile_strain, the most tensile horizontal strain
    at the bottom of layer 1 (the asphalt; fatigue cracking); subgrade_strain,
    the largest vertical compressive strain on top of the last layer (the
    subgrade; rutting); deflection, the largest surface deflection (its most
    negative u_z). points: how many plan points were searched. A half-space
    (one layer) has neither strain (None)."""

    tensile_strain: DesignValue | None
    subgrade_strain: DesignValue | None
    deflection: DesignValue
    points: int


def _surface_line(problem: Problem):
    """The most surface positions that lie on one line, if at least
    BASIN_POSITIONS do: their indices in order along the line, and the
    line's direction and the distances along it from the first; else None.
    Of lines holding as many, the first found in the positions' order."""
    surface = [i for i, p in enumerate(problem.positions) if p.z == 0.0 and p.layer in (None, 1)]
    points = np.array([(problem.positions[i].x, problem.positions[i].y) for i in surface])
    best: list[int] = []
    best_direction = None
    for a in range(len(surface)):
        for b in range(a + 1, len(surface)):
            step = points[b] - points[a]
            length = math.hypot(*step)
            if length == 0.0:
                continue
            direction = step / length
            offsets = points - points[a]
            across = offsets[:, 0] * direction[1] - offsets[:, 1] * direction[0]
            on_line = [k for k in range(len(surface)) if abs(across[k]) <= 1e-6 * max(1.0, length)]
            if len(on_line) > len(best):
                best, best_direction = on_line, direction
    if len(best) < BASIN_POSITIONS:
        return None
    direction = best_direction
    if direction[0] < 0 or (direction[0] == 0 and direction[1] < 0):
        direction = -direction
    along = (points[best] - points[best[0]]) @ direction
    order = np.argsort(along, kind="stable")
    return ([surface[best[k]] for k in order], direction, along[order] - along[order][0])


def _with_positions(problem: Problem, positions: list[Position], title: str) -> Problem:
    return Problem(layers=problem.layers, loads=problem.loads, positions=positions,
                   interfaces=problem.interfaces, title=title, units=problem.units)


def _computed(problem: Problem, positions: list[Position], title: str, names: tuple[str, ...],
              mode, tolerance) -> dict[str, np.ndarray]:
    """The columns of the names at the positions, analysed MAX_POSITIONS at a
    time with one Analyser."""
    from ._analysis import Analyser
    from ._problem import MAX_POSITIONS

    analyser = Analyser(mode, tolerance)
    parts = [analyser.analyse(_with_positions(problem, positions[i:i + MAX_POSITIONS], title))
             for i in range(0, len(positions), MAX_POSITIONS)]
    return {name: np.concatenate([getattr(part, name) for part in parts]) for name in names}


def line_mode(result: Result) -> tuple[AnalysisMode, float | None]:
    """The mode in which the figure computes its lines for a Result: accurate
    mode, at the result's tolerance, for an accurate result; else the fixed
    stepping, whose values the checked mode's are."""
    if result.mode is AnalysisMode.ACCURATE:
        return AnalysisMode.ACCURATE, result.tolerance
    return AnalysisMode.FIXED, None


def basin_data(problem: Problem, result: Result) -> Basin:
    """The basin that figure() draws (see Basin), computed in line_mode()."""
    line = _surface_line(problem)
    if line is not None:
        indices, direction, distance = line
        x = result.x[indices]
        y = result.y[indices]
        return Basin(distance, x, y, result.u_z[indices], False,
                     (float(direction[0]), float(direction[1])))
    _, y_line = load_centroid(problem)
    reach = BASIN_REACH * length_scale(problem)
    if problem.loads:
        low = min(load.x - load.radius for load in problem.loads) - reach
        high = max(load.x + load.radius for load in problem.loads) + reach
    else:
        low, high = -reach, reach
    x = np.linspace(low, high, BASIN_POINTS)
    mode, tolerance = line_mode(result)
    computed = analyse(_with_positions(problem, [Position(float(v), y_line, 0.0, 1) for v in x],
                                       "surface deflection basin"), mode, tolerance)
    return Basin(computed.x - low, computed.x, computed.y, computed.u_z, True, (1.0, 0.0))


def _offsets(problem: Problem) -> list[tuple[float, float]]:
    offsets: list[tuple[float, float]] = []
    for p in problem.positions:
        if (p.x, p.y) not in offsets:
            offsets.append((p.x, p.y))
    return offsets or [load_centroid(problem)]


def profile_positions(problem: Problem, x: float, y: float) -> list[Position]:
    """The points of the depth profile at (x, y): each layer from its top to
    its bottom, named, so that both sides of each interface are computed;
    for more than FEW_LAYERS layers PROFILE_DEPTHS depths spread evenly, each
    in the layer that holds it (the upper at an interface)."""
    tops = [0.0] + interface_depths(problem)
    bottoms = tops[1:] + [figure_depth(problem)]
    count = len(problem.layers)
    if count > FEW_LAYERS:
        depths = np.linspace(0.0, bottoms[-1], PROFILE_DEPTHS)
        layers = np.searchsorted(np.array(tops[1:]), depths, side="left") + 1
        points = list(zip(depths, layers))
        # Both sides of each interface that is not bonded, where the
        # responses jump.
        points += [(tops[k + 1], side) for k, condition in enumerate(analysed_conditions(problem))
                   if condition != "bonded" for side in (k + 1, k + 2)]
        points.sort(key=lambda point: (point[0], point[1]))
        return [Position(x, y, float(z), int(k)) for z, k in points]
    per_layer = max(2, min(PROFILE_POINTS_PER_LAYER, 45 // count))
    positions = []
    for k, (top, bottom) in enumerate(zip(tops, bottoms), start=1):
        points = per_layer if k < count else PROFILE_POINTS_LAST_LAYER
        positions += [Position(x, y, float(z), k) for z in np.linspace(top, bottom, points)]
    return positions


def design_points(problem: Problem) -> list[tuple[float, float]]:
    """The plan points at which design_values() looks: a grid over the
    loaded areas and one radius around them, the loads' centres, the
    midpoints between two loads and the positions' offsets."""
    loads = problem.loads
    reach = max(load.radius for load in loads)
    low_x = min(load.x - load.radius for load in loads) - reach
    high_x = max(load.x + load.radius for load in loads) + reach
    low_y = min(load.y - load.radius for load in loads) - reach
    high_y = max(load.y + load.radius for load in loads) + reach
    points = [(load.x, load.y) for load in loads]
    if len(loads) <= DESIGN_PAIRS_UP_TO:
        points += [((a.x + b.x) / 2, (a.y + b.y) / 2)
                   for i, a in enumerate(loads) for b in loads[i + 1:]]
    points += [(p.x, p.y) for p in problem.positions]
    points += [(float(x), float(y)) for x in _grid(low_x, high_x) for y in _grid(low_y, high_y)]
    return list(dict.fromkeys(points))


def _grid(low: float, high: float) -> np.ndarray:
    """DESIGN_GRID points from low to high, one that rounding leaves a hair
    off 0 put at 0."""
    points = np.linspace(low, high, DESIGN_GRID)
    points[np.abs(points) <= 1e-12 * (high - low)] = 0.0
    return points


def design_values(problem: Problem, mode=AnalysisMode.FIXED,
                  tolerance: float | None = None) -> DesignValues | None:
    """The design values of the problem (see DesignValues), analysed in the
    mode at the design_points(): at the surface, at the bottom of layer 1
    (in layer 1) and on top of the last layer (in it). None without loads."""
    if not problem.loads:
        return None
    points = design_points(problem)
    interfaces = interface_depths(problem)
    depths = [(0.0, 1)]
    if interfaces:
        depths += [(interfaces[0], 1), (interfaces[-1], len(problem.layers))]
    wanted = [Position(x, y, z, layer) for x, y in points for z, layer in depths]
    values = _computed(problem, wanted, "design values",
                       ("x", "y", "z", "layer", "eps_x", "eps_y", "gamma_xy", "eps_z", "u_z"),
                       mode, tolerance)
    surface, asphalt, subgrade = (np.arange(k, len(wanted), len(depths)) for k in range(3))

    def at(i: int, value: float, direction: float | None = None) -> DesignValue:
        return DesignValue(float(value), float(values["x"][i]), float(values["y"][i]),
                           float(values["z"][i]), int(values["layer"][i]), direction)

    i = surface[np.argmin(values["u_z"][surface])]
    deflection = at(i, values["u_z"][i])
    if not interfaces:
        return DesignValues(None, None, deflection, len(points))
    eps_h = horizontal_tensile_strain(values["eps_x"], values["eps_y"], values["gamma_xy"])
    i = asphalt[np.argmin(eps_h[asphalt])]
    # No direction where the horizontal strain is the same in every one (on
    # the axis of a single load).
    spread = np.hypot((values["eps_x"][i] - values["eps_y"][i]) / 2, values["gamma_xy"][i] / 2)
    direction = (None if spread <= 1e-9 * abs(eps_h[i]) else
                 float(horizontal_tensile_direction(values["eps_x"][i], values["eps_y"][i],
                                                    values["gamma_xy"][i])))
    tensile = at(i, eps_h[i], direction)
    i = subgrade[np.argmax(values["eps_z"][subgrade])]
    return DesignValues(tensile, at(i, values["eps_z"][i]), deflection, len(points))


def profile_data(problem: Problem, mode=AnalysisMode.FIXED,
                 tolerance: float | None = None) -> tuple[list[Profile], int]:
    """The depth profiles that figure() draws, analysed in the mode, and how
    many offsets the problem's positions have (profiles are drawn for the
    first PROFILE_OFFSETS)."""
    offsets = _offsets(problem)
    profiles = []
    for x, y in offsets[:PROFILE_OFFSETS]:
        c = _computed(problem, profile_positions(problem, x, y), "depth profile",
                      ("z", "layer", "sigma_z", "eps_x", "eps_z", "eps_y", "eps_h"), mode,
                      tolerance)
        profiles.append(Profile(x, y, c["z"], c["layer"], c["sigma_z"], c["eps_x"], c["eps_z"],
                                c["eps_y"], c["eps_h"]))
    return profiles, len(offsets)


def _integration_text(result: Result) -> str:
    if result.mode is AnalysisMode.ACCURATE:
        largest = result.adaptive.largest_estimated_error if result.adaptive else math.nan
        return (f"integration: adaptive, to a tolerance of {result.tolerance:g} (korvan "
                f"--accurate), largest estimated error {largest:.1e}; the lines computed alike")
    text = "integration: korvan's fixed stepping"
    if result.mode is AnalysisMode.CHECKED:
        findings = result.adaptive.check_findings if result.adaptive else 0
        text += (f", checked by the adaptive integration (korvan's default): {findings} printed "
                 f"value{'s' if findings != 1 else ''} off by more than 1 %")
    else:
        text += " (korvan --no-check)"
    return text


def figure(problem: Problem, result: Result | None = None, *, mode=AnalysisMode.CHECKED,
           tolerance: float | None = None, number: int | None = None, note: str = "",
           fig: Figure | None = None) -> Figure:
    """The figure of one problem (see the module's description).

    result: the problem's Result when it is at hand, else the problem is
    analysed in the mode (and tolerance) of korvan.analyse(); the figure's
    own lines are computed in accurate mode for an accurate Result, with the
    fixed stepping otherwise. number: the problem's number in its file, for
    the title; note: a line added under the title; fig: a Figure to draw in
    (a new one of 15 by 10.5 in otherwise). Raises ProblemError when the
    problem, or one that the figure computes, cannot be analysed.
    """
    if result is None:
        result = analyse(problem, mode, tolerance)
    basin = basin_data(problem, result)
    profiles, offsets = profile_data(problem, *line_mode(result))
    design = design_values(problem, *line_mode(result))

    warnings = [f"WARNING: {w}" for w in result.warnings[:WARNINGS_SHOWN]]
    if len(result.warnings) > WARNINGS_SHOWN:
        more = len(result.warnings) - WARNINGS_SHOWN
        warnings.append(f"and {more} more warning{'s' if more > 1 else ''}")
    # korvan's notes (a structure analysed by the adaptive integration) first.
    warnings = list(result.notes) + warnings

    names = units_of(problem)
    layers = (f"{len(problem.layers)} layers; " if len(problem.layers) != 5 else "")
    opening = f"{layers}{_panels.loads_summary(problem)}; {len(problem.positions)} positions"
    units = (f"units {names.force}, {names.length}, {names.stress}, {names.displacement}; "
             "stresses and strains positive in compression")
    # A line that would run under the design values is broken before the units.
    together = len(opening) + len(units) + 2 <= SUMMARY_LINE
    summary = (f"{opening}; {units}" if together else f"{opening};\n{units}") + \
        f"\n{_integration_text(result)}"
    if note:
        summary += f"; {note}"
    fig = fig or Figure(figsize=(15, 10.5), dpi=100)
    bottom = 0.08 + (0.015 * len(warnings) + 0.01 if warnings else 0.0)
    top = 0.875 if together else 0.86
    grid = fig.add_gridspec(2, 4, left=0.06, right=0.95, top=top, bottom=bottom, hspace=0.3,
                            wspace=0.16, height_ratios=(1.0, 1.1))
    section = fig.add_subplot(grid[0, 0:3])
    plan = fig.add_subplot(grid[0, 3])
    basin_axes = fig.add_subplot(grid[1, 0])
    first = fig.add_subplot(grid[1, 1])
    depth_axes = [first, fig.add_subplot(grid[1, 2], sharey=first),
                  fig.add_subplot(grid[1, 3], sharey=first)]
    # The basin's panel needs room for its own labels.
    box = basin_axes.get_position()
    basin_axes.set_position([box.x0, box.y0, box.width * 0.86, box.height])

    _panels.draw_section(fig, section, problem, result)
    _panels.draw_plan(plan, problem, basin, profiles, design)
    _panels.draw_basin(basin_axes, problem, result, basin, design)
    _panels.draw_profiles(depth_axes, problem, result, profiles, offsets, design)

    heading = f"Problem {number}" if number is not None else "Problem"
    if problem.title:
        heading += f": {problem.title}"
    fig.suptitle(heading, fontsize=13, fontweight="bold", x=0.06, ha="left", y=0.975)
    fig.text(0.06, 0.948, summary, fontsize=9.5, ha="left", va="top", color="#333333",
             linespacing=1.4)
    # The design values at the right of the heading, each in its mark's colour.
    for n, (line, colour) in enumerate(_panels.design_lines(design, problem)):
        fig.text(0.66, 0.978 - 0.018 * n, line, fontsize=9, ha="left", va="top", color=colour,
                 fontweight="bold" if n == 0 else "normal")
    if warnings:
        fig.text(0.06, 0.008, "\n".join(warnings), fontsize=8.5, ha="left", va="bottom",
                 color="#8a4b00")
    return fig


def backcalculation(result, drops=None, *, stations=None, title: str = "") -> Figure:
    """The figure of a back-calculation (korvan.backcalculate).

    result a korvan.Backcalculation: the measured basins of its drops
    (drops, or those it was fitted to when None) and the fitted ones, the
    residual of each sensor, and the modulus of each layer with its 95 %
    interval on a log scale (the seed marked x; fixed layers grey, layers
    the basins do not determine red), its warnings at the foot.

    result a list of Backcalculations, one per station (as
    korvan.batch.backcalculate_many gives them): each free layer's modulus
    along the stations with its interval as a band, undetermined ones red,
    and the RMS fit of each station against the 2 % of its warning.
    stations: the stations' names or chainages (numbers are drawn to scale);
    by default each fit's drop's station.
    """
    if isinstance(result, Backcalculation):
        return _backcalc_plot.single(result, drops, title)
    return _backcalc_plot.along(result, stations, title)
