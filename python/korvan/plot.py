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
  - the vertical stress and the horizontal and vertical strains against
    depth at the plan offsets of the positions (four at most), computed for
    the figure in every layer on both sides of each interface, with the
    problem's own positions marked by their results.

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
from matplotlib.patches import Circle, Rectangle

from ._analysis import analyse
from ._problem import InterfaceCondition, Load, Position, Problem
from ._result import Result

# A basin drawn from the problem's own surface positions needs this many on
# one line; otherwise it is computed along x.
BASIN_POSITIONS = 5
# At most this many plan offsets get a depth profile.
PROFILE_OFFSETS = 4
# Points of a computed depth profile in each of layers 1 to 4, and in the
# top part of layer 5: 4 * 9 + 10 positions, one problem per offset.
PROFILE_POINTS_PER_LAYER = 9
PROFILE_POINTS_LAYER_5 = 10
# Points of a computed basin, and how far it reaches beyond the loads.
BASIN_POINTS = 49
BASIN_REACH = 48.0  # in

# Warnings written at the foot of the figure; the Result holds them all.
WARNINGS_SHOWN = 3

MICRO = 1e6  # strains are drawn in microstrain

LAYER_COLOURS = ("#9e9e9e", "#e3cf9a", "#d4bb83", "#c2a77a", "#ad9370")
OFFSET_COLOURS = ("#1f5fa8", "#c8501e", "#2e8b3a", "#8e3ba6")
LOAD_COLOUR = "#b22222"


@dataclass(frozen=True)
class Basin:
    """The surface deflection basin that figure() draws.

    distance: along the line from its start (in); x, y: the points (in);
    u_z: the vertical displacement (mils, a deflection negative), each the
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
    of each interface), layer 5 to the depth of the figure; sigma_z (psi),
    eps_x, eps_z (in/in): the Result values of those points.
    """

    x: float
    y: float
    z: np.ndarray
    layer: np.ndarray
    sigma_z: np.ndarray
    eps_x: np.ndarray
    eps_z: np.ndarray


def interface_depths(problem: Problem) -> list[float]:
    """The depths of interfaces 1 to 4, in."""
    return list(np.cumsum([layer.thickness for layer in problem.layers[:-1]]))


def figure_depth(problem: Problem) -> float:
    """How deep the figure reaches: a quarter below the last interface, and
    below the deepest position."""
    bottom = interface_depths(problem)[-1]
    deepest = max((p.z for p in problem.positions), default=0.0)
    return max(1.25 * bottom, deepest + 0.1 * bottom)


def _load_centroid(problem: Problem) -> tuple[float, float]:
    if not problem.loads:
        return 0.0, 0.0
    return (float(np.mean([load.x for load in problem.loads])),
            float(np.mean([load.y for load in problem.loads])))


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
                   interfaces=problem.interfaces, title=title)


def basin_data(problem: Problem, result: Result) -> Basin:
    """The basin that figure() draws (see Basin)."""
    line = _surface_line(problem)
    if line is not None:
        indices, direction, distance = line
        x = result.x[indices]
        y = result.y[indices]
        return Basin(distance, x, y, result.u_z[indices], False,
                     (float(direction[0]), float(direction[1])))
    _, y_line = _load_centroid(problem)
    if problem.loads:
        low = min(load.x - load.radius for load in problem.loads) - BASIN_REACH
        high = max(load.x + load.radius for load in problem.loads) + BASIN_REACH
    else:
        low, high = -BASIN_REACH, BASIN_REACH
    x = np.linspace(low, high, BASIN_POINTS)
    computed = analyse(_with_positions(problem, [Position(float(v), y_line, 0.0, 1) for v in x],
                                       "surface deflection basin"))
    return Basin(computed.x - low, computed.x, computed.y, computed.u_z, True, (1.0, 0.0))


def _offsets(problem: Problem) -> list[tuple[float, float]]:
    offsets: list[tuple[float, float]] = []
    for p in problem.positions:
        if (p.x, p.y) not in offsets:
            offsets.append((p.x, p.y))
    return offsets or [_load_centroid(problem)]


def profile_positions(problem: Problem, x: float, y: float) -> list[Position]:
    """The points of the depth profile at (x, y): each layer from its top to
    its bottom, named, so that both sides of each interface are computed."""
    tops = [0.0] + interface_depths(problem)
    bottoms = tops[1:] + [figure_depth(problem)]
    positions = []
    for k, (top, bottom) in enumerate(zip(tops, bottoms), start=1):
        count = PROFILE_POINTS_PER_LAYER if k < 5 else PROFILE_POINTS_LAYER_5
        positions += [Position(x, y, float(z), k) for z in np.linspace(top, bottom, count)]
    return positions


def profile_data(problem: Problem) -> tuple[list[Profile], int]:
    """The depth profiles that figure() draws, and how many offsets the
    problem's positions have (profiles are drawn for the first
    PROFILE_OFFSETS)."""
    offsets = _offsets(problem)
    profiles = []
    for x, y in offsets[:PROFILE_OFFSETS]:
        computed = analyse(_with_positions(problem, profile_positions(problem, x, y),
                                           "depth profile"))
        profiles.append(Profile(x, y, computed.z, computed.layer, computed.sigma_z,
                                computed.eps_x, computed.eps_z))
    return profiles, len(offsets)


def _number(value: float) -> str:
    """A value as an engineer reads it: 500,000; 0.35; 5.35."""
    if value == int(value) and abs(value) >= 1000:
        return f"{value:,.0f}"
    return f"{value:g}"


def _load_text(load: Load) -> str:
    if load.pressure is not None:
        return f"{_number(load.pressure)} psi"
    return f"{_number(load.load)} lb"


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
            texts.append(f"partial slip {_number(interface.slip_value)}")
        else:
            texts.append("bonded")
    return texts + ["bonded"]


def _loads_summary(problem: Problem) -> str:
    loads = problem.loads
    if not loads:
        return "no loaded areas"
    texts = {(_load_text(load), load.radius) for load in loads}
    if len(texts) == 1:
        text, radius = texts.pop()
        each = "" if len(loads) == 1 else " each"
        return (f"{len(loads)} loaded area{'s' if len(loads) > 1 else ''} of {text}{each} "
                f"on a radius of {_number(radius)} in")
    summary = f"{len(loads)} loaded areas"
    if all(load.pressure is None for load in loads):
        summary += f", {_number(sum(load.load for load in loads))} lb in all"
    return summary


def _box_aspect(fig: Figure, ax) -> float:
    width, height = fig.get_size_inches()
    box = ax.get_position()
    return (box.width * width) / (box.height * height)


def _spread_labels(centres: list[float], height: float, low: float, high: float) -> list[float]:
    """Label positions near centres (top to bottom, increasing) at least
    height apart, within low to high."""
    placed = []
    for centre in centres:
        placed.append(max(centre, placed[-1] + height) if placed else max(centre, low))
    overflow = placed[-1] - high if placed else 0.0
    if overflow > 0:
        for i in range(len(placed) - 1, -1, -1):
            limit = high if i == len(placed) - 1 else placed[i + 1] - height
            placed[i] = min(placed[i], limit)
    return placed


def _draw_section(fig: Figure, ax, problem: Problem, result: Result) -> None:
    depth = figure_depth(problem)
    interfaces = interface_depths(problem)
    above = 0.16 * depth  # room for the loads above the surface
    xs = [load.x - load.radius for load in problem.loads] + \
         [load.x + load.radius for load in problem.loads] + [p.x for p in problem.positions]
    centre = (min(xs) + max(xs)) / 2 if xs else 0.0
    needed = (max(xs) - min(xs) if xs else 0.0) + 0.3 * depth
    half = max(needed, (depth + above) * _box_aspect(fig, ax)) / 2
    left, right = centre - half, centre + half
    ax.set_xlim(left, right)
    ax.set_ylim(depth, -above)
    ax.set_aspect("equal")

    tops = [0.0] + interfaces
    bottoms = interfaces + [depth]
    for k, (top, bottom) in enumerate(zip(tops, bottoms)):
        ax.add_patch(Rectangle((left, top), right - left, bottom - top, facecolor=LAYER_COLOURS[k],
                               edgecolor="none", zorder=0))
    for z, condition in zip(interfaces, analysed_conditions(problem)):
        bonded = condition == "bonded"
        ax.axhline(z, color="#333333", linewidth=0.8 if bonded else 1.2,
                   linestyle="-" if bonded else "--", zorder=1)
        if not bonded:
            ax.text(right - 0.01 * (right - left), z, f"interface: {condition}", ha="right",
                    va="bottom", fontsize=8.5, color="#222222", zorder=4)
    ax.axhline(0.0, color="black", linewidth=1.2, zorder=1)

    # Layer labels at the left, kept apart where layers are thin.
    text_height = (depth + above) / (ax.get_position().height * fig.get_size_inches()[1] * 72) * 12
    centres = [(top + bottom) / 2 for top, bottom in zip(tops, bottoms)]
    placed = _spread_labels(centres, text_height, 0.5 * text_height, depth - 0.5 * text_height)
    for k, (layer, centre, at) in enumerate(zip(problem.layers, centres, placed)):
        thickness = "semi-infinite" if k == 4 else f"h = {_number(layer.thickness)} in"
        label = (f"{k + 1}: E = {_number(layer.modulus)} psi, ν = {_number(layer.poisson_ratio)}, "
                 f"{thickness}")
        x_text = left + 0.01 * (right - left)
        ax.text(x_text, at, label, ha="left", va="center", fontsize=8.5, zorder=5,
                bbox=dict(boxstyle="round,pad=0.15", facecolor="white", edgecolor="none",
                          alpha=0.75))
        if abs(at - centre) > 1e-9:
            ax.plot([x_text, x_text], [centre, at], color="#444444", linewidth=0.6, zorder=4)

    # Loaded areas: their width in section, a pressure block with arrows.
    block = 0.05 * depth
    groups: dict[float, list[Load]] = {}
    for load in problem.loads:
        groups.setdefault(round(load.x, 6), []).append(load)
    for i, load in enumerate(problem.loads):
        ax.add_patch(Rectangle((load.x - load.radius, -block), 2 * load.radius, block,
                               facecolor=LOAD_COLOUR, edgecolor="black", linewidth=0.6,
                               alpha=0.8, zorder=3))
        for xa in np.linspace(load.x - 0.7 * load.radius, load.x + 0.7 * load.radius, 3):
            ax.annotate("", xy=(xa, -block), xytext=(xa, -block - 0.06 * depth),
                        arrowprops=dict(arrowstyle="-|>", color=LOAD_COLOUR, linewidth=0.8),
                        zorder=3)
    # Each column of loads is labelled where the labels do not run into one
    # another; the plan numbers every load.
    labels = {}
    for x, group in groups.items():
        texts = {_load_text(load) for load in group}
        labels[x] = (f"{len(group)} × {texts.pop()}" if len(texts) == 1 and len(group) > 1
                     else " + ".join(_load_text(load) for load in group))
    per_character = (right - left) / (ax.get_position().width * fig.get_size_inches()[0] * 72) * 5
    xs_sorted = sorted(labels)
    fits = all((xs_sorted[i + 1] - xs_sorted[i]) >
               per_character * (len(labels[xs_sorted[i]]) + len(labels[xs_sorted[i + 1]])) / 2 + 1
               for i in range(len(xs_sorted) - 1))
    if fits:
        for x, text in labels.items():
            ax.text(x, -block - 0.075 * depth, text, ha="center", va="bottom", fontsize=8,
                    color=LOAD_COLOUR)

    # Positions, numbered where they are few.
    if problem.positions:
        ax.plot(result.x, result.z, linestyle="none", marker="o", markersize=4.5,
                markerfacecolor="white", markeredgecolor="black", zorder=6)
        if len(problem.positions) <= 12:
            names: dict[tuple[float, float], list[str]] = {}
            for i, p in enumerate(problem.positions):
                names.setdefault((p.x, p.z), []).append(str(i + 1))
            for (x, z), numbers in names.items():
                ax.annotate(",".join(numbers), (x, z), xytext=(4, -3), textcoords="offset points",
                            fontsize=7.5, zorder=6)
    ax.set_yticks([t for t in ax.get_yticks() if 0.0 <= t <= depth])
    ax.set_xlabel("x, in")
    ax.set_ylabel("depth z, in")
    ax.set_title("Structure to scale (section along x; the positions as circles)", fontsize=10)


def _draw_plan(ax, problem: Problem, basin: Basin, profiles: list[Profile]) -> None:
    for i, load in enumerate(problem.loads):
        ax.add_patch(Circle((load.x, load.y), load.radius, facecolor=LOAD_COLOUR, alpha=0.35,
                            edgecolor=LOAD_COLOUR, linewidth=0.8))
        if len(problem.loads) <= 8:
            ax.text(load.x, load.y + 0.55 * load.radius, str(i + 1), ha="center", va="center",
                    fontsize=8)
    ax.plot(basin.x, basin.y, color="#555555", linewidth=0.9, linestyle=":",
            label="deflection basin")
    if problem.positions:
        ax.plot([p.x for p in problem.positions], [p.y for p in problem.positions],
                linestyle="none", marker="+", color="black", markersize=7, label="positions")
    for colour, profile in zip(OFFSET_COLOURS, profiles):
        ax.plot([profile.x], [profile.y], linestyle="none", marker="o", markersize=8,
                markerfacecolor="none", markeredgecolor=colour, markeredgewidth=1.6)
    # The loads and positions fill the plan; the basin's line runs beyond.
    xs = [v for load in problem.loads for v in (load.x - load.radius, load.x + load.radius)]
    ys = [v for load in problem.loads for v in (load.y - load.radius, load.y + load.radius)]
    xs += [p.x for p in problem.positions]
    ys += [p.y for p in problem.positions]
    size = max(max(xs) - min(xs), max(ys) - min(ys), 12.0) if xs else 24.0
    centre = ((max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2) if xs else (0.0, 0.0)
    ax.set_xlim(centre[0] - 0.65 * size, centre[0] + 0.65 * size)
    ax.set_ylim(centre[1] - 0.65 * size, centre[1] + 0.65 * size)
    ax.set_aspect("equal", adjustable="datalim")
    ax.yaxis.tick_right()
    ax.yaxis.set_label_position("right")
    ax.set_xlabel("x, in")
    ax.set_ylabel("y, in")
    ax.set_title("Plan: loaded areas and positions", fontsize=10)
    ax.legend(fontsize=7.5, loc="upper right", framealpha=0.8)
    ax.grid(True, linewidth=0.4, alpha=0.5)


def _draw_basin(ax, problem: Problem, result: Result, basin: Basin) -> None:
    start = np.array([basin.x[0], basin.y[0]]) - np.array(basin.direction) * basin.distance[0]
    along_x = basin.direction == (1.0, 0.0)
    if basin.computed:
        line, = ax.plot(basin.distance + (start[0] if along_x else 0.0), basin.u_z,
                        color="#1f5fa8", linewidth=1.6, label="computed for the figure")
        line.set_gid("basin-computed")
        # The problem's own surface positions on the line, with their results.
        own = [i for i, p in enumerate(problem.positions)
               if p.z == 0.0 and abs(p.y - basin.y[0]) < 1e-9]
        if own:
            markers, = ax.plot(result.x[own], result.u_z[own], linestyle="none", marker="o",
                               color="black", markersize=5, label="the problem's positions")
            markers.set_gid("basin-results")
        where = f"along x at y = {basin.y[0]:g} in, through the centroid of the loads"
    else:
        markers, = ax.plot(basin.distance, basin.u_z, marker="o", color="#1f5fa8",
                           markersize=5, linewidth=1.4, label="the problem's surface positions")
        markers.set_gid("basin-results")
        where = (f"along the line of the surface positions from ({basin.x[0]:g}, {basin.y[0]:g}) "
                 "in")
    # Where the line passes through loaded areas.
    for load in problem.loads:
        offset = np.array([load.x, load.y]) - start
        along = float(offset @ np.array(basin.direction))
        across = abs(float(offset[0] * basin.direction[1] - offset[1] * basin.direction[0]))
        if across < load.radius:
            half = math.sqrt(load.radius ** 2 - across ** 2)
            base = start[0] if (basin.computed and along_x) else 0.0
            ax.axvspan(base + along - half, base + along + half, color=LOAD_COLOUR, alpha=0.12,
                       linewidth=0)
    ax.axhline(0.0, color="black", linewidth=0.6)
    ax.set_xlabel("x, in" if basin.computed and along_x else "distance along the line, in")
    ax.set_ylabel("deflection u_z, mils (downward negative)")
    ax.set_title(f"Surface deflection basin\n{where}", fontsize=10)
    ax.legend(fontsize=7.5, loc="best", framealpha=0.85)
    ax.grid(True, linewidth=0.4, alpha=0.5)


PROFILE_QUANTITIES = (
    ("sigma_z", "vertical stress σz, psi", 1.0),
    ("eps_x", "horizontal strain εx, microstrain", MICRO),
    ("eps_z", "vertical strain εz, microstrain", MICRO),
)


def _draw_profiles(axes, problem: Problem, result: Result, profiles: list[Profile],
                   offsets: int) -> None:
    depth = figure_depth(problem)
    interfaces = interface_depths(problem)
    for column, (ax, (name, label, scale)) in enumerate(zip(axes, PROFILE_QUANTITIES)):
        for k, z in enumerate(interfaces):
            ax.axhline(z, color="#777777", linewidth=0.7, linestyle="--", zorder=0)
        ax.axvline(0.0, color="black", linewidth=0.6, zorder=0)
        for n, (colour, profile) in enumerate(zip(OFFSET_COLOURS, profiles)):
            values = getattr(profile, name) * scale
            for k in range(1, 6):
                inside = profile.layer == k
                label = f"x = {profile.x:g}, y = {profile.y:g} in" if k == 1 else None
                line, = ax.plot(values[inside], profile.z[inside], color=colour, linewidth=1.4,
                                label=label)
                line.set_gid(f"profile-computed:{name}:{n}:{k}")
            own = [i for i, p in enumerate(problem.positions)
                   if (p.x, p.y) == (profile.x, profile.y)]
            if own:
                markers, = ax.plot(result.column(name)[own] * scale, result.z[own],
                                   linestyle="none", marker="o", markersize=5,
                                   markerfacecolor="white", markeredgecolor=colour,
                                   markeredgewidth=1.4, zorder=5)
                markers.set_gid(f"profile-results:{name}:{n}")
        ax.set_ylim(depth, 0.0)
        ax.set_xlabel(f"{label}\n(compression positive)")
        ax.grid(True, linewidth=0.4, alpha=0.5)
        if column == 0:
            ax.set_ylabel("depth z, in")
        else:
            ax.tick_params(labelleft=False)
    # The layers named beside the last panel, clear of the curves.
    tops = [0.0] + interfaces
    bottoms = interfaces + [depth]
    names = axes[-1].twinx()
    names.set_ylim(depth, 0.0)
    names.set_yticks([(top + bottom) / 2 for top, bottom in zip(tops, bottoms)])
    names.set_yticklabels([f"layer {k}" for k in range(1, 6)], fontsize=8, color="#444444")
    names.tick_params(length=0)
    shown = f"{len(profiles)} of {offsets} offsets" if offsets > len(profiles) else \
        ("at the load centroid" if not problem.positions else "at the positions' offsets")
    axes[1].set_title(f"Against depth, {shown}: lines computed for the figure, "
                      "circles the problem's positions", fontsize=10)
    axes[0].legend(fontsize=7.5, loc="best", framealpha=0.85)


def figure(problem: Problem, result: Result | None = None, *, number: int | None = None,
           note: str = "", fig: Figure | None = None) -> Figure:
    """The figure of one problem (see the module's description).

    result: the problem's Result when it is at hand (analysed otherwise);
    number: the problem's number in its file, for the title; note: a line
    added under the title; fig: a Figure to draw in (a new one of 15 by
    10.5 in otherwise). Raises ProblemError when the problem, or one that
    the figure computes, cannot be analysed.
    """
    if result is None:
        result = analyse(problem)
    basin = basin_data(problem, result)
    profiles, offsets = profile_data(problem)

    warnings = [f"WARNING: {w}" for w in result.warnings[:WARNINGS_SHOWN]]
    if len(result.warnings) > WARNINGS_SHOWN:
        more = len(result.warnings) - WARNINGS_SHOWN
        warnings.append(f"and {more} more warning{'s' if more > 1 else ''}")

    fig = fig or Figure(figsize=(15, 10.5), dpi=100)
    bottom = 0.08 + (0.015 * len(warnings) + 0.01 if warnings else 0.0)
    grid = fig.add_gridspec(2, 4, left=0.06, right=0.95, top=0.9, bottom=bottom, hspace=0.3,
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

    _draw_section(fig, section, problem, result)
    _draw_plan(plan, problem, basin, profiles)
    _draw_basin(basin_axes, problem, result, basin)
    _draw_profiles(depth_axes, problem, result, profiles, offsets)

    heading = f"Problem {number}" if number is not None else "Problem"
    if problem.title:
        heading += f": {problem.title}"
    fig.suptitle(heading, fontsize=13, fontweight="bold", x=0.06, ha="left", y=0.975)
    summary = (f"{_loads_summary(problem)}; {len(problem.positions)} positions; units lb, in, "
               "psi, mils; stresses and strains positive in compression")
    if note:
        summary += f"\n{note}"
    fig.text(0.06, 0.935, summary, fontsize=9.5, ha="left", va="top" if note else "baseline",
             color="#333333")
    if warnings:
        fig.text(0.06, 0.008, "\n".join(warnings), fontsize=8.5, ha="left", va="bottom",
                 color="#8a4b00")
    return fig
