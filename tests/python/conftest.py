"""Fixtures of the Python package's tests: the repository's files, korvan's
own CSV and JSON of a data file, and a comparison of floats bit for bit."""

import csv
import json
import os
import subprocess
from pathlib import Path

import numpy as np
import pytest

import korvan

SOURCE = Path(os.environ.get("KORVAN_SOURCE_DIR", Path(__file__).resolve().parents[2]))
KORVAN = os.environ.get("KORVAN_BINARY", str(SOURCE / "build/analysis/korvan"))
KORVAN_PLOT = os.environ.get("KORVAN_PLOT", str(SOURCE / "build/python/korvan-plot"))

EXAMPLES = [
    "examples/two_layer_check.dat",
    "examples/dual_wheel_partial_slip.dat",
    "examples/full_slip_buried.dat",
    "tests/analysis/stepping/data/driver_examples.dat",
    "tests/api/data/refused_and_warned.dat",
]


def source(path: str) -> Path:
    return SOURCE / path


def run_korvan(data_file, folder: Path, *options: str) -> subprocess.CompletedProcess:
    """korvan on data_file with --csv and --json into folder (k.csv, k.json)."""
    return subprocess.run(
        [KORVAN, *options, "--csv", str(folder / "k.csv"), "--json", str(folder / "k.json"),
         str(data_file), str(folder / "k.rpt")],
        stdin=subprocess.DEVNULL, capture_output=True, text=True)


def csv_rows(path: Path) -> list[dict]:
    with open(path, newline="", encoding="utf-8", errors="surrogateescape") as file:
        return list(csv.DictReader(file))


def json_document(path: Path) -> dict:
    with open(path, encoding="utf-8") as file:
        return json.load(file)


def bits(values) -> np.ndarray:
    """The bit patterns of float64 values: equal only when the doubles are
    the same, -0.0 and 0.0 told apart."""
    return np.ascontiguousarray(values, dtype=np.float64).view(np.uint64)


def same_results(a: korvan.Result, b: korvan.Result) -> bool:
    errors = [r.estimated_relative_error for r in (a, b)]
    return (np.array_equal(bits(a.values), bits(b.values))
            and np.array_equal(a.layer, b.layer) and a.warnings == b.warnings
            and a.integration == b.integration and (a.mode, a.tolerance, a.adaptive) ==
            (b.mode, b.tolerance, b.adaptive)
            and ((errors[0] is None and errors[1] is None) or
                 (errors[0] is not None and errors[1] is not None and
                  np.array_equal(bits(errors[0]), bits(errors[1])))))


def four_layers(asphalt: float = 4.0) -> list:
    return [korvan.Layer(500000, .35, asphalt), korvan.Layer(50000, .40, 12),
            korvan.Layer(20000, .45, 10), korvan.Layer(15000, .45, 20), korvan.Layer(10000, .45)]


def dual_wheel(asphalt: float = 4.0, **changes) -> korvan.Problem:
    """A dual wheel on a five-layer structure, positions under a wheel and
    between the wheels at the bottom of the asphalt and on the subgrade."""
    values = dict(
        layers=four_layers(asphalt),
        loads=[korvan.Load(4500, 4.23, 0, 0), korvan.Load(4500, 4.23, 13.5, 0)],
        positions=[korvan.Position(x, 0, z, layer) for x in (0, 6.75)
                   for z, layer in ((0, 1), (asphalt, 1), (asphalt + 42, 5))],
        title=f"DUAL WHEEL, ASPHALT {asphalt:g} IN.")
    values.update(changes)
    return korvan.Problem(**values)


def mixed_problems() -> list:
    """Both integration rules, warnings and varied sizes."""
    problems = []
    for i in range(23):
        changes = {}
        if i % 3 == 1:
            changes["interfaces"] = [korvan.Interface.full_slip(), korvan.Interface.bonded(),
                                     korvan.Interface.bonded()]
        if i % 4 == 2:
            changes["positions"] = [korvan.Position(0, 0, 100, 2)]  # outside its layer: a warning
        problems.append(dual_wheel(2.0 + 0.5 * i, **changes))
    return problems


@pytest.fixture
def problem() -> korvan.Problem:
    return dual_wheel()
