"""korvan's JSON document (korvan --json) read back as problems and results."""

from __future__ import annotations

import json
import math

import numpy as np

from ._problem import Interface, InterfaceCondition, Layer, Load, Position, Problem
from ._modes import AnalysisMode
from ._result import AdaptiveIntegration, AnalysisWarning, Integration, Result, columns
from ._units import NAMES, US, unit_system

_CONDITIONS = {c.value: c for c in InterfaceCondition}


class JsonProblem:
    """One problem object of the document: number, the Problem, the Result
    of its values (None, with the reason, when korvan did not analyse it)
    and the run's AnalysisMode."""

    def __init__(self, number: int, problem: Problem, result: Result | None, reason: str,
                 mode: str):
        self.number = number
        self.problem = problem
        self.result = result
        self.reason = reason
        self.mode = mode


def _problem_of(entry: dict, units: str) -> Problem:
    """The problem of an entry whose values are in the units ("US" or "SI"):
    its keys name them (modulus_psi, modulus_MPa, stiffness_MPa_mm)."""
    names = NAMES[units]
    stress, length = f"_{names.stress}", f"_{names.length}"
    structure = entry["structure"]
    layers = [Layer(layer["modulus" + stress], layer["poisson_ratio"], layer["thickness" + length])
              for layer in structure["layers"]]
    interfaces = []
    for interface in structure["interfaces"]:
        condition = _CONDITIONS[interface["condition"]]
        if condition is InterfaceCondition.SPRING:
            interfaces.append(Interface.spring(
                interface["stiffness_" + names.spring.replace("/", "_")]))
        else:
            interfaces.append(Interface(condition, interface.get("slip_value", 1.0)))
    loads = [Load(area["load_" + names.force], area["radius" + length], area["x" + length],
                  area["y" + length])
             for area in entry["loaded_areas"]]
    positions = [Position(p["x" + length], p["y" + length], p["z" + length], p["layer"])
                 for p in entry["positions"]]
    return Problem(layers=layers, loads=loads, positions=positions, interfaces=interfaces or None,
                   title=entry["title"], units=units)


def _number(value) -> float:
    return math.nan if value is None else float(value)


def _adaptive_of(summary) -> AdaptiveIntegration | None:
    if summary is None or "tolerance_reached" not in summary:
        return None
    return AdaptiveIntegration(summary["tolerance_reached"], summary["largest_estimated_error"],
                               summary["transform_points"], summary["panels"],
                               summary.get("findings", 0))


def _result_of(problem: Problem, entry: dict, tolerance: float | None) -> Result:
    rows = entry["positions"]
    named = columns(problem.units)
    values = np.array([[row[csv] for _name, csv, *_rest in named] for row in rows],
                      dtype=np.float64).reshape(len(rows), len(named))
    layer = np.array([row["layer"] for row in rows], dtype=np.int32)
    warnings = tuple(AnalysisWarning(w["about"], w["number"] or 0, w["text"])
                     for w in entry["warnings"])
    summary = entry["integration"]
    mode = AnalysisMode(summary.get("mode", "fixed"))
    # A general structure's values are the adaptive integration's, at a
    # tolerance of their own, whatever the run's.
    tolerance = summary.get("tolerance", tolerance) if mode is AnalysisMode.ACCURATE else tolerance
    # In accurate mode there is no fixed stepping: its summary is then the
    # zeros that korvan.analyse gives.
    fixed = mode is not AnalysisMode.ACCURATE
    integration = (Integration(summary["scheme"], float(summary["initial_step"]),
                               int(summary["transform_points"]), float(summary["last_m"]),
                               float(summary["last_step"]))
                   if fixed else Integration("weddle", 0.0, 0, 0.0, 0.0))
    errors = [row.get("estimated_relative_error") for row in rows]
    estimated = (None if all(e is None for e in errors) else
                 np.array([_number(e) for e in errors], dtype=np.float64))
    adaptive = _adaptive_of(summary.get("check") if mode is AnalysisMode.CHECKED else summary)
    return Result(problem, values, layer, warnings, integration, mode,
                  tolerance if mode is not AnalysisMode.FIXED else None, estimated, adaptive,
                  tuple(entry.get("notes", ())))


class JsonDocument:
    """The problems of a document and how korvan's run ended: end_status
    "complete", "read failure", "write failure" or "interrupted" (korvan's
    words), end_message its line of standard error, if any."""

    def __init__(self, problems: list[JsonProblem], end_status: str, end_message: str):
        self.problems = problems
        self.end_status = end_status
        self.end_message = end_message

    def __iter__(self):
        return iter(self.problems)

    def __len__(self) -> int:
        return len(self.problems)


def _problem_number(entry: dict) -> int:
    number = entry["number"]
    if isinstance(number, bool) or not isinstance(number, int) or number < 1:
        raise ValueError(f"the problem number {json.dumps(number)} is not a whole number from 1")
    return number


def read_korvan_json(path) -> JsonDocument:
    """Every problem of a document that korvan --json wrote. Raises
    ValueError, KeyError or TypeError for a document that is not korvan's."""
    with open(path, encoding="utf-8") as document:
        contents = json.load(document)
    if not isinstance(contents, dict) or not isinstance(contents.get("problems"), list):
        raise ValueError("the document is not an object holding \"problems\"")
    mode = AnalysisMode(contents.get("mode", "fixed"))
    tolerance = contents.get("tolerance")
    units = unit_system(contents.get("units", US))
    found = []
    for entry in contents["problems"]:
        number = _problem_number(entry)
        problem = _problem_of(entry, units)
        analysed = entry["status"] == "ok"
        found.append(JsonProblem(number, problem,
                                 _result_of(problem, entry, tolerance) if analysed else None,
                                 "" if analysed else entry.get("reason") or "", mode))
    end = contents.get("end")
    if not isinstance(end, dict):
        # A document that korvan could not end: its JSON file failed.
        return JsonDocument(found, "incomplete", "")
    return JsonDocument(found, str(end.get("status", "incomplete")), str(end.get("message") or ""))
