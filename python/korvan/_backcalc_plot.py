"""The figures of a back-calculation (korvan.plot.backcalculation).

One fit: the measured basins (markers) and the fitted ones (lines) against
the sensors' offsets, the residuals of each sensor, and the moduli of the
layers on a log scale with their 95 % intervals, the seeds marked, fixed
layers grey, undetermined ones red, a profile interval dashed. Many fits
(a list, one per station): each free layer's modulus along the stations
with its interval as a band, and the RMS fit of each station.
"""

from __future__ import annotations

import math
from typing import Sequence

import numpy as np
from matplotlib.figure import Figure

from ._backcalc import Backcalculation
from ._units import NAMES

FREE_COLOUR = "tab:blue"
FIXED_COLOUR = "0.55"
UNDETERMINED_COLOUR = "tab:red"
RMS_LIMIT = 2.0  # % : above it the fit is flagged


def _value(value: float) -> str:
    """A modulus as read: four significant digits, no exponent."""
    if not math.isfinite(value):
        return "-"
    digits = max(0, 3 - int(math.floor(math.log10(abs(value))))) if value else 1
    return f"{value:,.{digits}f}"


def _plain_ticks(axes, axis: str = "y") -> None:
    """Log-scale ticks in plain numbers; the minor ones labelled too when
    the axis spans less than a factor of 10."""
    from matplotlib.ticker import FuncFormatter

    def tick(value, _position):
        text = _value(value)
        return text.rstrip("0").rstrip(".") if "." in text else text

    scale = axes.yaxis if axis == "y" else axes.xaxis
    scale.set_major_formatter(FuncFormatter(tick))
    low, high = axes.get_ylim() if axis == "y" else axes.get_xlim()
    if low > 0 and high / low < 10:
        scale.set_minor_formatter(FuncFormatter(tick))
    axes.tick_params(axis=axis, which="minor", labelsize=7)


def _drops_of(result: Backcalculation, drops) -> tuple:
    drops = result.drops if drops is None else tuple(drops)
    if len(drops) != len(result.fitted):
        raise ValueError(f"backcalculation: {len(drops)} drops for a fit of {len(result.fitted)}")
    return drops


def _roles(result: Backcalculation) -> list[str]:
    roles = []
    for layer in range(len(result.moduli)):
        if layer in result.free_layers:
            roles.append("free")
        elif math.isfinite(result.intervals[layer][0]):
            roles.append("tied")
        else:
            roles.append("fixed")
    return roles


def _basins(axes, result: Backcalculation, drops: tuple, names) -> None:
    colours = [f"C{i % 10}" for i in range(len(drops))]
    for i, (drop, fitted) in enumerate(zip(drops, result.fitted)):
        label = drop.station or f"drop {i + 1}"
        axes.plot(drop.offsets, drop.deflections, "o", color=colours[i], markersize=5,
                  label=f"{label} measured")
        axes.plot(drop.offsets, fitted, "-", color=colours[i], linewidth=1.3,
                  label=f"{label} fitted")
    axes.invert_yaxis()  # a deflection downwards, drawn downwards
    axes.set_xlabel(f"offset from the plate's centre, {names.length}")
    axes.set_ylabel(f"deflection, {names.displacement}")
    axes.set_title("Measured and fitted basins", fontsize=10, loc="left")
    axes.grid(True, linewidth=.4, alpha=.5)
    axes.legend(fontsize=7, ncol=2 if len(drops) > 2 else 1)


def _residuals(axes, result: Backcalculation, drops: tuple, names) -> None:
    count = len(drops)
    for i, (drop, residual) in enumerate(zip(drops, result.residuals)):
        spacing = np.min(np.diff(drop.offsets)) if len(drop.offsets) > 1 else 1.0
        width = .8 * spacing / max(count, 1)
        axes.bar(drop.offsets + (i - (count - 1) / 2) * width, residual, width=width,
                 color=f"C{i % 10}", label=drop.station or f"drop {i + 1}")
    axes.axhline(0, color="black", linewidth=.6)
    axes.set_xlabel(f"offset from the plate's centre, {names.length}")
    axes.set_ylabel(f"fitted - measured, {names.displacement}")
    axes.set_title(f"Residuals (RMS {result.rms_percent:.2f} %)", fontsize=10, loc="left")
    axes.grid(True, axis="y", linewidth=.4, alpha=.5)


def _moduli(axes, result: Backcalculation, names) -> None:
    roles = _roles(result)
    layers = np.arange(1, len(result.moduli) + 1)
    for index, (layer, role) in enumerate(zip(layers, roles)):
        modulus = result.moduli[index]
        low, high = result.intervals[index]
        colour = (UNDETERMINED_COLOUR if index in result.undetermined
                  else FIXED_COLOUR if role == "fixed" else FREE_COLOUR)
        profiled = index in result.profiled
        if math.isfinite(low):
            drawn = axes.errorbar([modulus], [layer], xerr=[[modulus - low], [high - modulus]],
                                  fmt="o", color=colour, capsize=4, markersize=6)
            if profiled:  # a profile interval: dashed
                for bar in drawn.lines[2]:
                    bar.set_linestyle("--")
        else:
            axes.plot([modulus], [layer], "s", color=colour, markersize=6)
        seed = result.problem.layers[index].modulus
        if role == "free":
            axes.plot([seed], [layer], "x", color="0.3", markersize=6)
        text = _value(modulus)
        if math.isfinite(low):
            text += f"  [{_value(low)} to {_value(high)}]"
        role_text = f"{role}, profile interval" if profiled else role
        axes.annotate(f"{text}  {role_text}", (modulus, layer), textcoords="offset points",
                      xytext=(0, 8), ha="center", fontsize=7, color=colour)
    axes.set_xscale("log")
    _plain_ticks(axes, "x")
    axes.set_yticks(layers, [f"layer {k}" for k in layers])
    axes.set_ylim(len(layers) + .7, .3)
    profile = "; dashed: profile" if result.profiled else ""
    axes.set_xlabel(f"modulus, {names.stress} (95 % interval{profile}; x the seed)")
    axes.set_title("Moduli", fontsize=10, loc="left")
    axes.grid(True, axis="x", which="both", linewidth=.4, alpha=.5)


def single(result: Backcalculation, drops=None, title: str = "") -> Figure:
    drops = _drops_of(result, drops)
    names = NAMES[result.units]
    figure = Figure(figsize=(12, 7.5), layout="constrained")
    grid = figure.add_gridspec(2, 2, width_ratios=(1.25, 1))
    _basins(figure.add_subplot(grid[0, 0]), result, drops, names)
    _residuals(figure.add_subplot(grid[1, 0]), result, drops, names)
    _moduli(figure.add_subplot(grid[:, 1]), result, names)
    state = "converged" if result.converged else "NOT converged"
    heading = title or result.problem.title or "Back-calculation"
    what = (f"station {drops[0].station}" if len(drops) == 1 and drops[0].station else
            f"{len(drops)} drop{'s' if len(drops) != 1 else ''}")
    figure.suptitle(f"{heading}: {what}, {state} "
                    f"after {result.iterations} iterations, {result.forward_analyses} forward "
                    "analyses", fontsize=11)
    if result.warnings:
        shown = result.warnings[:4]
        figure.text(.01, .005, "\n".join(f"warning: {w}" for w in shown),
                    fontsize=7, color=UNDETERMINED_COLOUR, va="bottom")
        # The panels above the warnings' lines, which the layout does not see.
        below = .01 + .0165 * len(shown)
        figure.get_layout_engine().set(rect=(0, below, 1, 1 - below))
    return figure


def _positions(results: Sequence[Backcalculation], stations) -> tuple[np.ndarray, list[str]]:
    labels = [r.stations[0] if r.drops and r.drops[0].station else f"{i + 1}"
              for i, r in enumerate(results)] if stations is None else [str(s) for s in stations]
    if len(labels) != len(results):
        raise ValueError(f"backcalculation: {len(labels)} stations for {len(results)} fits")
    try:
        positions = np.array([float(label) for label in labels])
    except ValueError:
        positions = np.arange(1, len(results) + 1, dtype=float)
    return positions, labels


def along(results: Sequence[Backcalculation], stations=None, title: str = "") -> Figure:
    """Each layer's modulus along the stations, with its interval."""
    results = list(results)
    if not results:
        raise ValueError("backcalculation: no fits to draw")
    for i, result in enumerate(results):
        if not isinstance(result, Backcalculation):
            raise TypeError(f"backcalculation: results[{i}] = {result!r} is not a "
                            "korvan.Backcalculation")
    names = NAMES[results[0].units]
    positions, labels = _positions(results, stations)
    layers = len(results[0].moduli)
    drawn = [k for k in range(layers)
             if any(k in r.free_layers or math.isfinite(r.intervals[k][0]) for r in results)]
    figure = Figure(figsize=(12, 2.1 * (len(drawn) + 1) + 1), layout="constrained")
    axes = figure.subplots(len(drawn) + 1, 1, sharex=True, squeeze=False)[:, 0]
    for panel, layer in zip(axes, drawn):
        moduli = np.array([r.moduli[layer] for r in results])
        low = np.array([r.intervals[layer][0] for r in results])
        high = np.array([r.intervals[layer][1] for r in results])
        undetermined = np.array([layer in r.undetermined for r in results])
        panel.fill_between(positions, low, high, color=FREE_COLOUR, alpha=.18, linewidth=0,
                           label="95 % interval")
        panel.plot(positions, moduli, "-", color=FREE_COLOUR, linewidth=1)
        panel.plot(positions[~undetermined], moduli[~undetermined], "o", color=FREE_COLOUR,
                   markersize=4, label="modulus")
        if undetermined.any():
            panel.plot(positions[undetermined], moduli[undetermined], "o",
                       color=UNDETERMINED_COLOUR, markersize=5, label="undetermined")
        panel.set_yscale("log")
        _plain_ticks(panel)
        panel.set_ylabel(f"E{layer + 1}, {names.stress}")
        panel.grid(True, which="both", linewidth=.4, alpha=.5)
        panel.legend(fontsize=7, loc="upper right")
    rms = np.array([r.rms_percent for r in results])
    bad = rms > RMS_LIMIT
    last = axes[-1]
    last.bar(positions, rms, width=.7 * (np.min(np.diff(positions)) if len(positions) > 1 else 1),
             color=np.where(bad, UNDETERMINED_COLOUR, "0.6"))
    last.axhline(RMS_LIMIT, color=UNDETERMINED_COLOUR, linewidth=.7, linestyle="--")
    last.set_ylabel("RMS fit, %")
    last.set_xlabel("station")
    if not np.array_equal(positions, np.arange(1, len(results) + 1, dtype=float)) or \
            stations is not None or len(results) <= 30:
        step = max(1, len(results) // 30)
        last.set_xticks(positions[::step], labels[::step], rotation=45 if len(results) > 12 else 0,
                        fontsize=7)
    heading = title or results[0].problem.title or "Back-calculation"
    figure.suptitle(f"{heading}: moduli along {len(results)} stations", fontsize=11)
    return figure
