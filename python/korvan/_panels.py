"""The panels of korvan.plot's figure: the structure in section and in
plan, the deflection basin, the responses against depth. Each draws into
one matplotlib Axes what korvan.plot computed."""

from __future__ import annotations

import math
from typing import TYPE_CHECKING

import numpy as np
from matplotlib.figure import Figure
from matplotlib.patches import Circle, Rectangle

from ._problem import Load, Problem
from ._result import Result
from ._structure import (FEW_LAYERS, analysed_conditions, figure_depth, interface_depths,
                         labelled_layers, length_scale, number_text, units_of)

if TYPE_CHECKING:
    from .plot import Basin, DesignValue, DesignValues, Profile

MICRO = 1e6  # strains are drawn in microstrain
LABELLED_INTERFACES = 8  # at most this many interfaces named in the section

LAYER_COLOURS = ("#9e9e9e", "#e3cf9a", "#d4bb83", "#c2a77a", "#ad9370")
# Layers beyond five take shades between the base's and the subgrade's,
# alternating so that neighbours stay apart.
MORE_LAYER_COLOURS = ("#e3cf9a", "#cdb582", "#d9c38e", "#c2a77a", "#b89d74", "#ad9370")
OFFSET_COLOURS = ("#1f5fa8", "#c8501e", "#2e8b3a", "#8e3ba6")
LOAD_COLOUR = "#b22222"

def profile_quantities(problem: Problem) -> tuple:
    """(column, axis label, scale) of the three depth panels, in the
    problem's units: strains in microstrain (µε in SI)."""
    micro = "µε" if problem.units == "SI" else "microstrain"
    return (
        ("sigma_z", f"vertical stress σz, {units_of(problem).stress}", 1.0),
        ("eps_h", f"largest horizontal tensile strain εh, {micro}", MICRO),
        ("eps_z", f"vertical strain εz, {micro}", MICRO),
    )


def layer_colour(k: int, count: int) -> str:
    """The colour of layer k (from 0) of count: the last the subgrade's."""
    if count <= len(LAYER_COLOURS):
        return LAYER_COLOURS[k] if k < count - 1 else LAYER_COLOURS[-1]
    if k == 0:
        return LAYER_COLOURS[0]
    return LAYER_COLOURS[-1] if k == count - 1 else MORE_LAYER_COLOURS[(k - 1) % 6]


# How the design values are marked: (key of DesignValues, marker, colour,
# what it is).
DESIGN_MARKS = (
    ("tensile_strain", "v", "#6a1b9a", "tensile strain, bottom of layer 1"),
    ("subgrade_strain", "s", "#00695c", "vertical strain, top of the subgrade"),
    ("deflection", "D", "#000000", "surface deflection"),
)


def _direction_text(direction: float | None) -> str:
    if direction is None:
        return "in every direction"
    if min(direction, 180.0 - direction) < 0.5:
        return "along x"
    if abs(direction - 90.0) < 0.5:
        return "along y"
    return f"{direction:.0f}° from x"


def _where(value: DesignValue, length: str) -> str:
    return f"x, y = {value.x:.4g}, {value.y:.4g} {length}"


def design_lines(design: DesignValues | None, problem: Problem) -> list[tuple[str, str]]:
    """The heading's lines of the design values, each with its colour."""
    if design is None:
        return [("design values: none without a loaded area", "#000000")]
    symbols = {"v": "▼", "s": "■", "D": "◆"}
    names = units_of(problem)
    lines = [(f"design values, the largest of {design.points} plan points:", "#000000")]
    for key, marker, colour, what in DESIGN_MARKS:
        value = getattr(design, key)
        if value is None:
            continue
        if key == "deflection":
            amount = f"{value.value:.2f} {names.displacement}"
        else:
            amount = f"{value.value * MICRO:.0f} µε"
        if key == "tensile_strain":
            amount += f" {_direction_text(value.direction)}"
            what = "tensile strain, bottom of layer 1"
        elif key == "subgrade_strain":
            what = f"vertical strain, top of the subgrade (layer {len(problem.layers)})"
        lines.append((f"{symbols[marker]} {what}: {amount} at {_where(value, names.length)}",
                      colour))
    return lines


def _load_text(load: Load, problem: Problem) -> str:
    names = units_of(problem)
    if load.pressure is not None:
        return f"{number_text(load.pressure)} {names.stress}"
    return f"{number_text(load.load)} {names.force}"


def loads_summary(problem: Problem) -> str:
    loads = problem.loads
    if not loads:
        return "no loaded areas"
    names = units_of(problem)
    texts = {(_load_text(load, problem), load.radius) for load in loads}
    if len(texts) == 1:
        text, radius = texts.pop()
        each = "" if len(loads) == 1 else " each"
        return (f"{len(loads)} loaded area{'s' if len(loads) > 1 else ''} of {text}{each} "
                f"on a radius of {number_text(radius)} {names.length}")
    summary = f"{len(loads)} loaded areas"
    if all(load.pressure is None for load in loads):
        summary += f", {number_text(sum(load.load for load in loads))} {names.force} in all"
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


def draw_section(fig: Figure, ax, problem: Problem, result: Result) -> None:
    depth = figure_depth(problem)
    interfaces = interface_depths(problem)
    above = 0.18 * depth  # room for the loads above the surface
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
    count = len(problem.layers)
    for k, (top, bottom) in enumerate(zip(tops, bottoms)):
        ax.add_patch(Rectangle((left, top), right - left, bottom - top,
                               facecolor=layer_colour(k, count), edgecolor="none", zorder=0))
    conditions = analysed_conditions(problem)
    # Of many interfaces, the bonded ones are hairlines and only some of the
    # others are named, as many as there is room for.
    named = [k for k, condition in enumerate(conditions) if condition != "bonded"]
    if len(named) > LABELLED_INTERFACES:
        named = [named[int(i)] for i in np.linspace(0, len(named) - 1, LABELLED_INTERFACES)]
    for k, (z, condition) in enumerate(zip(interfaces, conditions)):
        bonded = condition == "bonded"
        width = (0.8 if count <= FEW_LAYERS else 0.3) if bonded else 1.2
        ax.axhline(z, color="#333333", linewidth=width, linestyle="-" if bonded else "--",
                   zorder=1)
        if k in named:
            text = f"interface: {condition}" if count <= 5 else f"interface {k + 1}: {condition}"
            ax.text(right - 0.01 * (right - left), z, text, ha="right", va="bottom",
                    fontsize=8.5, color="#222222", zorder=4)
    ax.axhline(0.0, color="black", linewidth=1.2, zorder=1)

    # Layer labels at the left, kept apart where layers are thin; of many
    # layers only some are named.
    names = units_of(problem)
    text_height = (depth + above) / (ax.get_position().height * fig.get_size_inches()[1] * 72) * 12
    shown = labelled_layers(problem)
    centres = [(tops[k] + bottoms[k]) / 2 for k in shown]
    placed = _spread_labels(centres, text_height, 0.5 * text_height, depth - 0.5 * text_height)
    for k, centre, at in zip(shown, centres, placed):
        layer = problem.layers[k]
        thickness = ("semi-infinite" if k == count - 1 else
                     f"h = {number_text(layer.thickness)} {names.length}")
        label = (f"{k + 1}: E = {number_text(layer.modulus)} {names.stress}, "
                 f"ν = {number_text(layer.poisson_ratio)}, {thickness}")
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
    for load in problem.loads:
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
        texts = {_load_text(load, problem) for load in group}
        labels[x] = (f"{len(group)} × {texts.pop()}" if len(texts) == 1 and len(group) > 1
                     else " + ".join(_load_text(load, problem) for load in group))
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
            numbered: dict[tuple[float, float], list[str]] = {}
            for i, p in enumerate(problem.positions):
                numbered.setdefault((p.x, p.z), []).append(str(i + 1))
            for (x, z), numbers in numbered.items():
                ax.annotate(",".join(numbers), (x, z), xytext=(4, -3), textcoords="offset points",
                            fontsize=7.5, zorder=6)
    ax.set_yticks([t for t in ax.get_yticks() if 0.0 <= t <= depth])
    ax.set_xlabel(f"x, {names.length}")
    ax.set_ylabel(f"depth z, {names.length}")
    title = "Structure to scale (section along x; the positions as circles)"
    if len(shown) < count:
        title += f": {count} layers, {len(shown)} of them named"
    ax.set_title(title, fontsize=10)


def draw_plan(ax, problem: Problem, basin: Basin, profiles: list[Profile],
              design: DesignValues | None = None) -> None:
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
    if design is not None:
        for key, marker, colour, what in DESIGN_MARKS:
            value = getattr(design, key)
            mark, = ax.plot([value.x], [value.y], linestyle="none", marker=marker, markersize=6,
                            markerfacecolor=colour, markeredgecolor="white",
                            markeredgewidth=0.6, label=f"largest {what}", zorder=6)
            mark.set_gid(f"design:{key}")
    # The loads and positions fill the plan; the basin's line runs beyond.
    xs = [v for load in problem.loads for v in (load.x - load.radius, load.x + load.radius)]
    ys = [v for load in problem.loads for v in (load.y - load.radius, load.y + load.radius)]
    xs += [p.x for p in problem.positions]
    ys += [p.y for p in problem.positions]
    scale = length_scale(problem)
    size = max(max(xs) - min(xs), max(ys) - min(ys), 12.0 * scale) if xs else 24.0 * scale
    centre = ((max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2) if xs else (0.0, 0.0)
    ax.set_xlim(centre[0] - 0.65 * size, centre[0] + 0.65 * size)
    ax.set_ylim(centre[1] - 0.65 * size, centre[1] + 0.65 * size)
    ax.set_aspect("equal", adjustable="datalim")
    ax.yaxis.tick_right()
    ax.yaxis.set_label_position("right")
    length = units_of(problem).length
    ax.set_xlabel(f"x, {length}")
    ax.set_ylabel(f"y, {length}")
    ax.set_title("Plan: loaded areas and positions", fontsize=10)
    ax.legend(fontsize=7.5, loc="upper right", framealpha=0.8)
    ax.grid(True, linewidth=0.4, alpha=0.5)


def draw_basin(ax, problem: Problem, result: Result, basin: Basin,
               design: DesignValues | None = None) -> None:
    # A computed basin runs along x and is drawn against x; a basin of the
    # problem's own positions against the distance along their line.
    names = units_of(problem)
    start = np.array([basin.x[0], basin.y[0]])
    direction = np.array(basin.direction)
    origin = float(basin.x[0]) if basin.computed else 0.0
    if basin.computed:
        line, = ax.plot(basin.distance + origin, basin.u_z, color="#1f5fa8", linewidth=1.6,
                        label="computed for the figure")
        line.set_gid("basin-computed")
        # The problem's own surface positions on the line, with their results.
        own = [i for i, p in enumerate(problem.positions)
               if p.z == 0.0 and abs(p.y - basin.y[0]) < 1e-9]
        if own:
            markers, = ax.plot(result.x[own], result.u_z[own], linestyle="none", marker="o",
                               color="black", markersize=5, label="the problem's positions")
            markers.set_gid("basin-results")
        where = (f"along x at y = {basin.y[0]:g} {names.length}, through the centroid of the "
                 "loads")
    else:
        markers, = ax.plot(basin.distance, basin.u_z, marker="o", color="#1f5fa8",
                           markersize=5, linewidth=1.4, label="the problem's surface positions")
        markers.set_gid("basin-results")
        where = (f"along the line of the surface positions from ({basin.x[0]:g}, {basin.y[0]:g}) "
                 f"{names.length}")
    # Where the line passes through loaded areas.
    for load in problem.loads:
        offset = np.array([load.x, load.y]) - start
        along = float(offset @ direction)
        across = abs(float(offset[0] * direction[1] - offset[1] * direction[0]))
        if across < load.radius:
            half = math.sqrt(load.radius ** 2 - across ** 2)
            ax.axvspan(origin + along - half, origin + along + half, color=LOAD_COLOUR,
                       alpha=0.12, linewidth=0)
    ax.axhline(0.0, color="black", linewidth=0.6)
    if design is not None:
        # The largest deflection, wherever it lies in plan: a level to read
        # the basin against.
        ax.axhline(design.deflection.value, color=DESIGN_MARKS[2][2], linewidth=0.8,
                   linestyle="-.",
                   label=f"largest: {design.deflection.value:.2f} {names.displacement}",
                   gid="design-level:deflection")
    ax.set_xlabel(f"x, {names.length}" if basin.computed else
                  f"distance along the line, {names.length}")
    ax.set_ylabel(f"deflection u_z, {names.displacement} (downward negative)")
    ax.set_title(f"Surface deflection basin\n{where}", fontsize=10)
    ax.legend(fontsize=7.5, loc="best", framealpha=0.85)
    ax.grid(True, linewidth=0.4, alpha=0.5)


def draw_profiles(axes, problem: Problem, result: Result, profiles: list[Profile],
                  offsets: int, design: DesignValues | None = None) -> None:
    depth = figure_depth(problem)
    interfaces = interface_depths(problem)
    count = len(problem.layers)
    names = units_of(problem)
    conditions = analysed_conditions(problem)
    not_bonded = np.array([condition != "bonded" for condition in conditions], dtype=bool)
    for column, (ax, (name, label, scale)) in enumerate(zip(axes, profile_quantities(problem))):
        for k, z in enumerate(interfaces):
            if count <= FEW_LAYERS or conditions[k] != "bonded":
                ax.axhline(z, color="#777777", linewidth=0.7, linestyle="--", zorder=0)
        ax.axvline(0.0, color="black", linewidth=0.6, zorder=0)
        for n, (colour, profile) in enumerate(zip(OFFSET_COLOURS, profiles)):
            values = getattr(profile, name) * scale
            legend = f"x = {profile.x:g}, y = {profile.y:g} {names.length}"
            # Each layer its own line, so that the jumps at the interfaces
            # show; of many layers, one line through the layers between two
            # interfaces that are not bonded ("part" 0, 1, ...).
            parts = (profile.layer if count <= FEW_LAYERS else
                     np.array([np.count_nonzero(not_bonded[:k - 1]) for k in profile.layer]))
            for k in np.unique(parts):
                inside = parts == k
                line, = ax.plot(values[inside], profile.z[inside], color=colour, linewidth=1.4,
                                label=legend if k == parts[0] else None)
                line.set_gid(f"profile-computed:{name}:{n}:{k}" if count <= FEW_LAYERS else
                             f"profile-computed:{name}:{n}:part{k}")
            own = [i for i, p in enumerate(problem.positions)
                   if (p.x, p.y) == (profile.x, profile.y)]
            if own:
                markers, = ax.plot(getattr(result, name)[own] * scale, result.z[own],
                                   linestyle="none", marker="o", markersize=5,
                                   markerfacecolor="white", markeredgecolor=colour,
                                   markeredgewidth=1.4, zorder=5)
                markers.set_gid(f"profile-results:{name}:{n}")
        mark = {"eps_h": "tensile_strain", "eps_z": "subgrade_strain"}.get(name)
        if design is not None and mark is not None and getattr(design, mark) is not None:
            key, marker, colour, what = next(m for m in DESIGN_MARKS if m[0] == mark)
            value = getattr(design, key)
            star, = ax.plot([value.value * scale], [value.z], linestyle="none", marker=marker,
                            markersize=7, markerfacecolor=colour, markeredgecolor="white",
                            markeredgewidth=0.6, zorder=7)
            star.set_gid(f"design:{key}:{name}")
            ax.annotate(f"largest {value.value * scale:.0f}\nat x = {value.x:.4g}, "
                        f"y = {value.y:.4g}", (value.value * scale, value.z), xytext=(6, 4),
                        textcoords="offset points", fontsize=7.5, color=colour, zorder=7,
                        bbox=dict(boxstyle="round,pad=0.15", facecolor="white",
                                  edgecolor="none", alpha=0.8))
        ax.set_ylim(depth, 0.0)
        ax.set_xlabel(f"{label}\n(compression positive)")
        ax.grid(True, linewidth=0.4, alpha=0.5)
        if column == 0:
            ax.set_ylabel(f"depth z, {names.length}")
        else:
            ax.tick_params(labelleft=False)
    # The layers named beside the last panel, clear of the curves.
    tops = [0.0] + interfaces
    bottoms = interfaces + [depth]
    # Of many layers, a name closer than a thirtieth of the depth to the one
    # above it is left out (the section names every one of them).
    named = []
    for k in labelled_layers(problem):
        if not named or count <= FEW_LAYERS or \
                (tops[k] + bottoms[k] - tops[named[-1]] - bottoms[named[-1]]) / 2 >= depth / 30:
            named.append(k)
    layer_names = axes[-1].twinx()
    layer_names.set_ylim(depth, 0.0)
    layer_names.set_yticks([(tops[k] + bottoms[k]) / 2 for k in named])
    layer_names.set_yticklabels([f"layer {k + 1}" for k in named], fontsize=8, color="#444444")
    layer_names.tick_params(length=0)
    shown = f"{len(profiles)} of {offsets} offsets" if offsets > len(profiles) else \
        ("at the load centroid" if not problem.positions else "at the positions' offsets")
    axes[1].set_title(f"Against depth, {shown}: lines computed for the figure, "
                      "circles the problem's positions", fontsize=10)
    axes[0].legend(fontsize=7.5, loc="best", framealpha=0.85)
