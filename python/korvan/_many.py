"""analyse_many() and analyse_sweep(): many problems on the cores of this
machine, in one process, each thread with a workspace of its own made once.

The results are those of korvan.analyse(), bit for bit, in the order of the
problems, whatever the number of threads."""

from __future__ import annotations

import dataclasses
import numbers
from typing import Iterable

import numpy as np

from . import _korvan
from ._analysis import Refused, merged_outcomes, problem_error, result_or_error
from ._errors import ProblemError
from ._modes import AnalysisMode, choice, refused_choice
from ._problem import Layer, Problem, native
from ._result import COLUMNS, AnalysisWarning


def _jobs(jobs) -> int:
    """The extension's count of threads: 0 for every core."""
    if jobs is None:
        return 0
    if isinstance(jobs, bool) or not isinstance(jobs, numbers.Integral):
        raise TypeError(f"jobs = {jobs!r} is not a whole number")
    if jobs < 1:
        raise ValueError(f"jobs = {jobs!r}: give a whole number of 1 or more, or None for "
                         "every core")
    return min(int(jobs), 2**31 - 1)


def analyse_many(problems: Iterable[Problem], jobs: int | None = None,
                 mode=AnalysisMode.CHECKED, tolerance: float | None = None) -> list:
    """The Result of each problem, in the order of the problems, as
    korvan.analyse(problem, mode, tolerance) gives it, analysed on jobs
    threads of this process (every core this process may run on when jobs
    is None; never more threads than problems or cores).

    A problem that cannot be analysed stands as its ProblemError, numbered
    by its place in the list from 1, at its place in the list; the others
    are analysed all the same. Raises TypeError for an item that is not a
    Problem and ValueError or TypeError for a bad jobs, mode or tolerance,
    before anything is analysed. The GIL is released while the problems are
    analysed.
    """
    problems = list(problems)
    for i, problem in enumerate(problems):
        if not isinstance(problem, Problem):
            raise TypeError(f"problems[{i}] = {problem!r} is not a korvan.Problem")
    threads = _jobs(jobs)
    _mode, code, tolerance = choice(mode, tolerance)
    items = [problem.refusal or problem for problem in problems]
    # The extension makes each problem's tuple with native() while the
    # problems before it are analysed.
    analysed = _korvan.analyse_many([item for item in items if not isinstance(item, str)], native,
                                    code, tolerance or 0.0, threads)
    if isinstance(analysed, _korvan.Error):
        raise refused_choice(analysed, tolerance)
    found = merged_outcomes(items, analysed)
    return [result_or_error(outcome, problem, number)
            for number, (problem, outcome) in enumerate(zip(problems, found), start=1)]


@dataclasses.dataclass(frozen=True, eq=False)
class Sweep:
    """The results of the variants of one problem, as arrays.

    problem: the template; values: float64 array of (variants, positions,
    24), the columns of korvan.COLUMNS (NaN for a variant that could not be
    analysed); layers: int32 array of (variants, positions), the layer whose
    equations gave the responses (0 for a variant not analysed);
    estimated_relative_error: float64 array of (variants, positions), NaN
    where a position has none (every position in the fixed mode); warnings:
    (variant, AnalysisWarning) pairs, variants from 0; errors: {variant:
    ProblemError} of the variants that could not be analysed, each numbered
    from 1 (problem = variant + 1). Each column has an accessor of its name:
    sweep.eps_z is values[:, :, 11].
    """

    problem: Problem
    values: np.ndarray
    layers: np.ndarray
    estimated_relative_error: np.ndarray
    warnings: tuple
    errors: dict
    _arrays: dict = dataclasses.field(default=None, repr=False, compare=False)

    def __len__(self) -> int:
        return self.values.shape[0]

    def variant(self, index: int) -> Problem:
        """The Problem of variant index, as it was analysed."""
        return _variant(self.problem, self._arrays, index)


def _sweep_column(index: int, name: str, unit: str, what: str) -> property:
    def get(self: Sweep) -> np.ndarray:
        return self.values[:, :, index]

    get.__name__ = name
    get.__doc__ = f"{what}, {unit}: (variants, positions), a view of values[:, :, {index}]."
    return property(get)


for _i, (_name, _csv, _unit, _what) in enumerate(COLUMNS):
    setattr(Sweep, _name, _sweep_column(_i, _name, _unit, _what))

_LAYERS = _korvan.LAYERS


def _array(name: str, given, width: int) -> np.ndarray | None:
    if given is None:
        return None
    try:
        array = np.ascontiguousarray(given, dtype=np.float64)
    except (TypeError, ValueError) as refused:
        raise TypeError(f"{name}: {refused}") from None
    if array.ndim != 2 or array.shape[1] != width:
        raise ValueError(f"{name} has the shape {array.shape}: give (variants, {width}), one "
                         f"value for each of layers 1 to {width} in a row per variant")
    # As a Layer refuses one: no variant could be made of it.
    bad = np.argwhere(~np.isfinite(array))
    if len(bad):
        row, column = bad[0]
        raise ValueError(f"{name}[{row}, {column}] = {array[row, column]!r} is not a finite "
                         "number")
    return array


def _variant(problem: Problem, arrays: dict, index: int) -> Problem:
    layers = []
    for k, layer in enumerate(problem.layers):
        modulus, ratio, thickness = layer.modulus, layer.poisson_ratio, layer.thickness
        if arrays["moduli"] is not None:
            modulus = float(arrays["moduli"][index, k])
        if arrays["poisson_ratios"] is not None:
            ratio = float(arrays["poisson_ratios"][index, k])
        if arrays["thicknesses"] is not None and k < _LAYERS - 1:
            thickness = float(arrays["thicknesses"][index, k])
        layers.append(Layer(modulus, ratio, thickness))
    return dataclasses.replace(problem, layers=layers)


def analyse_sweep(problem: Problem, moduli=None, poisson_ratios=None, thicknesses=None,
                  jobs: int | None = None, mode=AnalysisMode.CHECKED,
                  tolerance: float | None = None) -> Sweep:
    """The problem analysed once for each row of the arrays, each row giving
    its layers' values in place of the problem's: moduli and poisson_ratios
    of (variants, 5), thicknesses of (variants, 4) (layers 1 to 4); an array
    left out keeps the problem's values. Analysed as analyse_many() analyses
    (jobs, mode and tolerance alike), bit for bit as korvan.analyse() of each
    variant, but without a Python object for each variant: the results come
    back as the arrays of a Sweep.

    A variant that cannot be analysed (a modulus of 0, a Poisson's ratio
    above .5) has its ProblemError in Sweep.errors and NaN in its rows; the
    others are analysed all the same. Raises ProblemError when the problem
    itself is refused (Problem.refusal), ValueError or TypeError for arrays
    of other shapes, or that hold values that are no finite numbers (as a
    Layer would), and for a bad jobs, mode or tolerance; nothing is analysed
    then.
    """
    if not isinstance(problem, Problem):
        raise TypeError(f"{problem!r} is not a korvan.Problem")
    if problem.refusal:
        raise ProblemError(problem.refusal, kind="not analysed")
    arrays = {"moduli": _array("moduli", moduli, _LAYERS),
              "poisson_ratios": _array("poisson_ratios", poisson_ratios, _LAYERS),
              "thicknesses": _array("thicknesses", thicknesses, _LAYERS - 1)}
    given = [array for array in arrays.values() if array is not None]
    if not given:
        raise ValueError("analyse_sweep: give moduli, poisson_ratios or thicknesses")
    if len({array.shape[0] for array in given}) > 1:
        raise ValueError("analyse_sweep: the arrays hold different numbers of variants: "
                         + ", ".join(f"{name} {array.shape[0]}" for name, array in arrays.items()
                                     if array is not None))
    threads = _jobs(jobs)
    _mode, code, tolerance = choice(mode, tolerance)
    found = _korvan.analyse_sweep(native(problem), arrays["moduli"], arrays["poisson_ratios"],
                                  arrays["thicknesses"], code, tolerance or 0.0, threads)
    if isinstance(found, _korvan.Error):
        raise refused_choice(found, tolerance)
    values, layers, estimates, warnings, refused = found
    for array in (values, layers, estimates):
        array.flags.writeable = False
    errors = {}
    for index, error in refused:
        variant = _variant(problem, arrays, index)
        errors[index] = problem_error(Refused(error.kind, error.message, error.field), variant,
                                      index + 1)
    return Sweep(problem, values, layers, estimates,
                 tuple((index, AnalysisWarning(subject, number, text))
                       for index, subject, number, text in warnings), errors, arrays)
