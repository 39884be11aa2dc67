"""The readable report, the CSV and the JSON of a design check, and its
figures: damage by group and mode, damage against thickness with the
design point, the distribution of damage."""

from __future__ import annotations

import csv
import io
import json
import math

__all__ = ["design_csv", "design_json", "design_report", "draw_figures"]


def _g(value, digits=4):
    return "-" if value is None else f"{value:.{digits}g}"


def _length(units):
    return "mm" if units == "SI" else "in"


def design_report(document, check, found=None, reliability=None) -> str:
    """The report as text."""
    case = document.case
    units = case.structure.units
    out = io.StringIO()
    w = out.write
    w(f"KORVAN DESIGN CHECK{': ' + document.title if document.title else ''}\n\n")
    w(f"Structure ({units}): " + ", ".join(
        f"E{k + 1} = {_g(l.modulus, 6)}" + ("" if l.thickness is None else
                                            f" h{k + 1} = {_g(l.thickness, 6)}")
        for k, l in enumerate(case.structure.layers)) + "\n")
    w(f"Design period {_g(case.design_years)} years, traffic growth "
      f"{_g(100 * case.growth_rate)} % a year; fatigue: "
      + ", ".join(f.name for f in case.fatigue) + f"; rutting: {case.rutting.name}\n\n")
    w("Critical strains, allowable repetitions and damage\n")
    w(f"{'group':<16}{'period':<12}{'mode':<18}{'strain':>12}{'x':>9}{'y':>9}{'z':>9}"
      f"{'repetitions':>13}{'allowable':>12}{'damage':>11}{'error':>10}\n")
    for cell in check.cells:
        group = case.groups[cell.group].name
        period = case.periods[cell.period].name if case.periods else "-"
        for m in cell.modes:
            w(f"{group[:15]:<16}{period[:11]:<12}{(m.mode + ' ' + str(m.layer)):<18}"
              f"{m.strain:>12.4e}{m.x:>9.2f}{m.y:>9.2f}{m.z:>9.2f}{cell.repetitions:>13.4g}"
              f"{m.allowable:>12.4g}{m.damage:>11.4g}{m.estimated_error:>10.2g}\n")
    w("\nDamage by mode (Miner's rule)\n")
    for k, total in enumerate(check.modes):
        mark = "  governing" if k == check.governing else ""
        w(f"  {total.label:<24}{total.damage:>12.4g}  +- {total.estimated_error:.2g}{mark}\n")
    w("\nDamage by load group\n")
    for g, totals in enumerate(check.groups):
        w(f"  {case.groups[g].name[:22]:<24}" + "".join(f"{t.damage:>12.4g}" for t in totals)
          + "\n")
    if case.periods:
        w("\nDamage by period\n")
        for p, totals in enumerate(check.periods):
            w(f"  {case.periods[p].name[:22]:<24}" + "".join(f"{t.damage:>12.4g}" for t in totals)
              + "\n")
    w(f"\nDamage {check.damage:.4g} (+- {check.estimated_error:.2g} from the strains' "
      f"estimated errors): the design {'lasts' if check.damage <= 1 else 'does not last'} "
      "the design period\n")
    w(f"Life: {_g(check.life_repetitions)} repetitions of the mix, "
      f"{_g(check.life_years)} years\n")
    for warning in check.warnings:
        w(f"WARNING: {warning}\n")
    if found is not None:
        spec = document.thickness_search
        w(f"\nThickness of layer {spec.layer} that lasts (target damage {_g(spec.target)}, "
          f"{_g(spec.lower)} to {_g(spec.upper)} {_length(units)}, to "
          f"{_g(spec.resolution)} {_length(units)}): ")
        w(f"{found.thickness:.4g} {_length(units)}, damage {found.damage:.4g}\n"
          if found.thickness is not None else "none\n")
        if found.note:
            w(f"  {found.note}\n")
        w("  " + "; ".join(f"{t:.4g}: {d:.4g}" for t, d in found.curve) + "\n")
    if reliability is not None:
        summary, p, p_error, indices = reliability
        w(f"\nReliability: {summary.samples} samples, seed {summary.seed}\n")
        for name, s in summary.outputs.items():
            w(f"  {name:<28} mean {s.mean:.4g}  sd {s.sd:.4g}  "
              + "  ".join(f"p{int(q)} {v:.4g}" for q, v in s.percentiles.items()) + "\n")
        w(f"  P(damage <= 1) = {p:.4f} +- {p_error:.4f} (sampling error); the solver's "
          f"damage error at the mean point is {check.estimated_error:.2g}\n")
        if indices is not None:
            w(f"  Sobol indices of the damage ({indices.evaluations} evaluations): "
              + "; ".join(f"{name} first-order {indices.first_order['damage'][name]:.3f}, total "
                          f"{indices.total['damage'][name]:.3f}"
                          for name in indices.first_order["damage"]) + "\n")
    return out.getvalue()


def design_csv(document, check) -> str:
    """One row per group, period and mode."""
    case = document.case
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(["group", "period", "mode", "layer", "strain", "x", "y", "z", "repetitions",
                     "allowable", "damage", "estimated_error"])
    for cell in check.cells:
        for m in cell.modes:
            writer.writerow([case.groups[cell.group].name,
                             case.periods[cell.period].name if case.periods else "",
                             m.mode, m.layer, repr(m.strain), repr(m.x), repr(m.y), repr(m.z),
                             repr(cell.repetitions), repr(m.allowable), repr(m.damage),
                             repr(m.estimated_error)])
    return out.getvalue()


def design_json(document, check, found=None, reliability=None) -> str:
    case = document.case
    value = {
        "title": document.title,
        "units": case.structure.units,
        "damage": check.damage,
        "estimated_error": check.estimated_error,
        "governing": check.modes[check.governing].label,
        "design_repetitions": check.design_repetitions,
        "life_repetitions": check.life_repetitions,
        "life_years": check.life_years,
        "modes": [vars(t) for t in check.modes],
        "groups": [{"name": case.groups[g].name, "modes": [vars(t) for t in totals]}
                   for g, totals in enumerate(check.groups)],
        "periods": [{"name": case.periods[p].name if case.periods else "",
                     "modes": [vars(t) for t in totals]}
                    for p, totals in enumerate(check.periods)],
        "cells": [{"group": c.group, "period": c.period, "repetitions": c.repetitions,
                   "modes": [vars(m) for m in c.modes]} for c in check.cells],
        "warnings": check.warnings,
    }
    if found is not None:
        value["thickness_search"] = {"thickness": found.thickness, "damage": found.damage,
                                     "monotone": found.monotone, "note": found.note,
                                     "curve": [list(p) for p in found.curve]}
    if reliability is not None:
        summary, p, p_error, indices = reliability
        value["reliability"] = {
            "samples": summary.samples, "seed": summary.seed,
            "probability_damage_at_most_1": p, "sampling_error": p_error,
            "outputs": {name: {"mean": s.mean, "sd": s.sd, "standard_error": s.standard_error,
                               "percentiles": {str(q): v for q, v in s.percentiles.items()}}
                        for name, s in summary.outputs.items()}}
        if indices is not None:
            value["reliability"]["sobol"] = {"first_order": indices.first_order,
                                             "total": indices.total,
                                             "evaluations": indices.evaluations}
    return json.dumps(value, indent=1, allow_nan=False) + "\n"


def draw_figures(document, check, found=None, reliability=None):
    """[(name, Figure)]: damage by group and mode; damage against thickness
    with the design point; the distribution of damage."""
    import matplotlib
    matplotlib.use("Agg")
    from matplotlib.figure import Figure
    case = document.case
    figures = []
    fig = Figure(figsize=(7, 4))
    ax = fig.add_subplot()
    names = [g.name for g in case.groups]
    width = 0.8 / max(1, len(check.modes))
    for m, total in enumerate(check.modes):
        values = [check.groups[g][m].damage for g in range(len(names))]
        ax.bar([g + (m - (len(check.modes) - 1) / 2) * width for g in range(len(names))], values,
               width, label=total.label)
    ax.set_xticks(range(len(names)), names, rotation=20, ha="right")
    ax.set_ylabel("damage (Miner's sum)")
    ax.set_title("Damage by load group and mode")
    ax.legend()
    fig.tight_layout()
    figures.append(("damage_by_group", fig))
    if found is not None and found.curve:
        spec = document.thickness_search
        fig = Figure(figsize=(7, 4))
        ax = fig.add_subplot()
        t, d = zip(*found.curve)
        ax.semilogy(t, d, "o-", label="damage")
        ax.axhline(spec.target, color="grey", linestyle="--", label=f"target {spec.target:g}")
        current = case.structure.layers[spec.layer - 1].thickness
        ax.semilogy([current], [check.damage], "s", color="black",
                    label=f"design point ({current:g})")
        if found.thickness is not None:
            ax.axvline(found.thickness, color="green", linestyle=":",
                       label=f"lasts from {found.thickness:.3g}")
        ax.set_xlabel(f"thickness of layer {spec.layer}, {_length(case.structure.units)}")
        ax.set_ylabel("damage")
        ax.set_title("Damage against thickness")
        ax.legend()
        fig.tight_layout()
        figures.append(("damage_against_thickness", fig))
    if reliability is not None:
        summary, p, p_error, _indices = reliability
        fig = Figure(figsize=(7, 4))
        ax = fig.add_subplot()
        values = summary.outputs_sampled["damage"]
        ax.hist(values, bins=max(10, int(math.sqrt(len(values)))), color="tab:blue", alpha=0.8)
        ax.axvline(1.0, color="red", linestyle="--", label="damage 1")
        ax.set_xlabel("damage")
        ax.set_ylabel("samples")
        ax.set_title(f"Distribution of damage: P(damage <= 1) = {p:.3f} +- {p_error:.3f}")
        ax.legend()
        fig.tight_layout()
        figures.append(("damage_distribution", fig))
    return figures
