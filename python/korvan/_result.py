"""The results of one problem: per position the twelve responses of korvan's
report and the values derived from them, as NumPy arrays; the warnings; the
integration summary.

Signs are those of the report: normal stresses and strains are positive in
compression, a downward displacement is negative. Values are in the
problem's units: for US customary lengths in in, stresses in psi and
displacements in mils (0.001 in), as the report prints them; for SI mm,
MPa and µm. Strains are dimensionless in both.
"""

from __future__ import annotations

from dataclasses import dataclass

import numpy as np

from . import _korvan
from ._modes import AnalysisMode
from ._problem import Problem
from ._units import SI, US, unit_system

# (accessor, unit, what) of each column of Result.values, in the order of
# the library's values of a position; each column's name in korvan's CSV
# and JSON comes from the library (_korvan.VALUE_NAMES).
_DESCRIPTIONS = (
    ("x", "in", "x of the position"),
    ("y", "in", "y of the position"),
    ("z", "in", "depth of the position"),
    ("sigma_x", "psi", "normal stress, x"),
    ("sigma_y", "psi", "normal stress, y"),
    ("sigma_z", "psi", "normal stress, z (vertical)"),
    ("tau_yz", "psi", "shear stress, yz"),
    ("tau_xz", "psi", "shear stress, xz"),
    ("tau_xy", "psi", "shear stress, xy"),
    ("eps_x", "in/in", "normal strain, x"),
    ("eps_y", "in/in", "normal strain, y"),
    ("eps_z", "in/in", "normal strain, z (vertical)"),
    ("u_x", "mils", "displacement, x"),
    ("u_y", "mils", "displacement, y"),
    ("u_z", "mils", "displacement, z (a deflection is negative)"),
    ("gamma_yz", "in/in", "engineering shear strain, yz"),
    ("gamma_xz", "in/in", "engineering shear strain, xz"),
    ("gamma_xy", "in/in", "engineering shear strain, xy"),
    ("sigma_1", "psi", "greatest principal stress (compression)"),
    ("sigma_2", "psi", "intermediate principal stress"),
    ("sigma_3", "psi", "least principal stress (tension)"),
    ("eps_1", "in/in", "greatest principal strain"),
    ("eps_2", "in/in", "intermediate principal strain"),
    ("eps_3", "in/in", "least principal strain"),
)
if len(_DESCRIPTIONS) != len(_korvan.VALUE_NAMES):
    raise ImportError(f"the library gives {len(_korvan.VALUE_NAMES)} values of a position, "
                      f"the package describes {len(_DESCRIPTIONS)}")
# (accessor, column of korvan's CSV, unit, what): the columns of
# Result.values, in the order of the CSV from x_in to eps_3.
COLUMNS = tuple((accessor, csv, unit, what) for (accessor, unit, what), csv
                in zip(_DESCRIPTIONS, _korvan.VALUE_NAMES))
_COLUMN_INDEX = {name: i for i, (name, *_rest) in enumerate(COLUMNS)}

_SI_UNITS = {"in": ("mm", "mm"), "psi": ("MPa", "MPa"), "in/in": ("-", ""),
             "mils": ("µm", "um")}


def _si_column(accessor: str, csv: str, unit: str, what: str) -> tuple:
    shown, ascii_name = _SI_UNITS[unit]
    us_suffix = {"in": "_in", "psi": "_psi", "mils": "_mils"}.get(unit, "")
    stem = csv[:-len(us_suffix)] if us_suffix else csv
    return (accessor, f"{stem}_{ascii_name}" if ascii_name else stem, shown, what)


# The same columns of a problem in SI units: mm, MPa, strains
# dimensionless, displacements in µm (sigma_x_MPa, u_z_um).
SI_COLUMNS = tuple(_si_column(*column) for column in COLUMNS)


def columns(units: str = US) -> tuple:
    """COLUMNS for a problem in the units ("US" or "SI")."""
    return SI_COLUMNS if unit_system(units) == SI else COLUMNS


def horizontal_tensile_strain(eps_x, eps_y, gamma_xy):
    """The smaller principal value of the horizontal strain tensor, whose
    diagonal holds eps_x and eps_y and whose other terms half the
    engineering shear strain gamma_xy: the most tensile normal strain in any
    horizontal direction. With korvan's signs (compression positive) it is
    negative in tension, and the design's tensile strain at the bottom of
    the asphalt is its most negative value."""
    eps_x, eps_y, gamma_xy = (np.asarray(v, dtype=np.float64) for v in (eps_x, eps_y, gamma_xy))
    return (eps_x + eps_y) / 2 - np.hypot((eps_x - eps_y) / 2, gamma_xy / 2)


def horizontal_tensile_direction(eps_x, eps_y, gamma_xy):
    """The direction of horizontal_tensile_strain(), in degrees from x, 0
    to 180 (0 along x, 90 along y; for equal principal values, 90)."""
    eps_x, eps_y, gamma_xy = (np.asarray(v, dtype=np.float64) for v in (eps_x, eps_y, gamma_xy))
    greater = np.degrees(0.5 * np.arctan2(gamma_xy, eps_x - eps_y))
    return np.mod(greater + 90.0, 180.0)


@dataclass(frozen=True)
class AnalysisWarning:
    """Data that the analysis computes but whose results deserve caution.

    subject: "problem", "loaded area" or "position"; number: the 1-based
    number of the loaded area or position (0 for the problem); text:
    korvan's ("DEPTH 4.010 IN. LIES OUTSIDE LAYER 1 (0.000 TO 4.000 IN.)").
    """

    subject: str
    number: int
    text: str

    def __str__(self) -> str:
        if self.subject == "problem":
            return self.text
        return f"{self.subject.upper()} {self.number}: {self.text}"


@dataclass(frozen=True)
class Integration:
    """How the integration over the transform parameter m went.

    rule: "weddle" (adhesion or partial slip at interfaces 1 and 2) or
    "simpson" (full slip); initial_step: the report's INTEGRATION STEP and,
    like last_transform_parameter and last_step, in units of
    1 / (thickness of layer 1); transform_points: the values of m at which
    the layered system was solved.
    """

    rule: str
    initial_step: float
    transform_points: int
    last_transform_parameter: float
    last_step: float


@dataclass(frozen=True)
class AdaptiveIntegration:
    """How the adaptive integration went: in accurate mode the values' own,
    in checked mode the check's.

    tolerance_reached: False when it ended at its bound on the work before
    every position reached the tolerance (a warning names them);
    largest_estimated_error: the largest of the positions' estimates;
    transform_points: values of m at which the layered system was solved;
    panels: Gauss-Kronrod panels of 21 points; check_findings: in checked
    mode the printed values found off by more than 1 % (0 in accurate mode).
    """

    tolerance_reached: bool
    largest_estimated_error: float
    transform_points: int
    panels: int
    check_findings: int


class Result:
    """The results of one problem, one row per position in the order of the
    problem's positions.

    values: a read-only float64 array of (positions, 24), the columns of
    COLUMNS; each column also by name: result.sigma_z, result.eps_x,
    result.u_z, ... (see COLUMNS for every name and unit). layer: the layer
    whose equations gave each row. warnings: AnalysisWarnings;
    integration: the fixed stepping's Integration summary (transform_points
    0 in accurate mode, which does not run it); mode: the AnalysisMode;
    tolerance: the adaptive integration's (accurate mode's, or the check's
    1e-4), None in fixed mode; estimated_relative_error: per position how
    far its values may be from the exact integrals, as a fraction (accurate
    mode: the integration's own estimate; checked mode: how far the fixed
    stepping's values lie from the check's), None in fixed mode and when the
    check could not be made; adaptive: the AdaptiveIntegration summary or
    None; problem: the Problem analysed; units: the problem's, "US" or
    "SI", in which every value is given; columns: COLUMNS in those units
    (SI_COLUMNS for SI: sigma_x_MPa, u_z_um, ...); notes: korvan's lines
    about the analysis besides the warnings (a structure that the fixed
    stepping cannot analyse is analysed by the adaptive integration whatever
    the mode asked for, mode ACCURATE, and a note says so).
    """

    __slots__ = ("problem", "values", "layer", "warnings", "integration", "mode", "tolerance",
                 "estimated_relative_error", "adaptive", "notes")

    def __init__(self, problem: Problem, values: np.ndarray, layer: np.ndarray,
                 warnings: tuple[AnalysisWarning, ...], integration: Integration,
                 mode: AnalysisMode = AnalysisMode.FIXED, tolerance: float | None = None,
                 estimated_relative_error: np.ndarray | None = None,
                 adaptive: AdaptiveIntegration | None = None, notes: tuple[str, ...] = ()):
        for array in (values, layer, estimated_relative_error):
            if array is not None:
                array.flags.writeable = False
        self.problem = problem
        self.values = values
        self.layer = layer
        self.warnings = warnings
        self.integration = integration
        self.mode = mode
        self.tolerance = tolerance
        self.estimated_relative_error = estimated_relative_error
        self.adaptive = adaptive
        self.notes = notes

    @property
    def units(self) -> str:
        return self.problem.units

    @property
    def columns(self) -> tuple:
        return columns(self.units)

    def __len__(self) -> int:
        return self.values.shape[0]

    def __repr__(self) -> str:
        title = f" {self.problem.title!r}" if self.problem.title else ""
        return (f"<korvan.Result{title}: {len(self)} positions, {len(self.warnings)} warnings, "
                f"{self.mode.value}>")

    def __getstate__(self):
        return tuple(getattr(self, name) for name in Result.__slots__)

    def __setstate__(self, state):
        Result.__init__(self, *state)

    def column(self, name: str) -> np.ndarray:
        """The column of an accessor's name ("sigma_z") or a CSV column's in
        the result's units ("sigma_z_psi", "sigma_z_MPa")."""
        if name not in _COLUMN_INDEX:
            for i, (_accessor, csv, *_rest) in enumerate(self.columns):
                if csv == name:
                    return self.values[:, i]
            raise KeyError(f"no column {name!r}; the columns are "
                           f"{', '.join(c[0] for c in COLUMNS)}")
        return self.values[:, _COLUMN_INDEX[name]]

    @property
    def eps_h(self) -> np.ndarray:
        """The largest horizontal tensile strain, dimensionless, one value per
        position: horizontal_tensile_strain(eps_x, eps_y, gamma_xy), the most
        tensile normal strain in any horizontal direction. Negative in
        tension; under a dual wheel often eps_y's rather than eps_x's."""
        return horizontal_tensile_strain(self.eps_x, self.eps_y, self.gamma_xy)

    def records(self) -> list[dict]:
        """One dict per position, with the names of korvan's CSV columns:
        position, layer, x_in ... eps_3, warnings (as the CSV's cell: the
        warnings about the position, its problem and the loaded areas, in
        their order, joined by " | "), mode, tolerance and
        estimated_relative_error (None where the CSV's cell is empty)."""
        rows = []
        errors = self.estimated_relative_error
        for i in range(len(self)):
            row = {"position": i + 1, "layer": int(self.layer[i])}
            row.update((csv, float(self.values[i, j]))
                       for j, (_a, csv, *_r) in enumerate(self.columns))
            row["warnings"] = " | ".join(str(w) for w in self.warnings
                                         if w.subject != "position" or w.number == i + 1)
            row["mode"] = self.mode.value
            row["tolerance"] = self.tolerance
            row["estimated_relative_error"] = (
                None if errors is None or np.isnan(errors[i]) else float(errors[i]))
            rows.append(row)
        return rows

    def to_dataframe(self):
        """The records as a pandas DataFrame (pandas is needed for this only)."""
        try:
            import pandas
        except ImportError as missing:
            raise ImportError("Result.to_dataframe() needs pandas (Debian: python3-pandas); "
                              "Result.records() gives the same rows as dicts") from missing
        return pandas.DataFrame.from_records(self.records())


def _column_property(index: int, name: str, unit: str, what: str) -> property:
    def get(self: Result) -> np.ndarray:
        return self.values[:, index]

    get.__name__ = name
    get.__doc__ = (f"{what}, {unit} (in SI {SI_COLUMNS[index][2]}): one value per position (a "
                   f"view of values[:, {index}]).")
    return property(get)


for _i, (_name, _csv, _unit, _what) in enumerate(COLUMNS):
    setattr(Result, _name, _column_property(_i, _name, _unit, _what))


def result_of(problem: Problem, native: tuple) -> Result:
    """The Result of the extension's results tuple for problem."""
    values, layer, warnings, integration, mode, tolerance, errors, adaptive, units, notes = native
    if units != problem.units:
        raise AssertionError(f"the results are in {units} units, the problem in {problem.units}")
    return Result(problem, values, layer,
                  tuple(AnalysisWarning(*warning) for warning in warnings),
                  Integration(*integration), AnalysisMode(mode), tolerance, errors,
                  None if adaptive is None else AdaptiveIntegration(*adaptive), tuple(notes))
