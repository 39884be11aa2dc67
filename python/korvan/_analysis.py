"""analyse(), the data files and run(): the C++ library's calls, with its
refusals raised as ProblemError and DataFileError."""

from __future__ import annotations

import os
import re
from collections import namedtuple
from typing import Iterable

from . import _korvan
from ._errors import DataFileError, ProblemError
from ._modes import AnalysisMode, choice, refused_choice
from ._problem import Problem, from_native, native
from ._result import Result, result_of

# The library's names of the fields of a problem, and this package's.
_FIELD_NAMES = (("loadedAreas", "loads"), ("poissonRatio", "poisson_ratio"),
                ("slipValue", "slip_value"))


def _field_and_value(field: str, problem: Problem) -> tuple[str, object]:
    """The package's path of a field that the library names, and its value."""
    for theirs, ours in _FIELD_NAMES:
        field = field.replace(theirs, ours)
    value: object = problem
    for name, index in re.findall(r"(\w+)(?:\[(\d+)\])?", field):
        value = getattr(value, name, None)
        if index and isinstance(value, tuple):
            value = value[int(index)] if int(index) < len(value) else None
    if field in ("loads", "positions"):
        value = len(value)
    return field, value


# A refusal as it travels from a worker: a plain tuple, unlike the
# extension's Error objects.
Refused = namedtuple("Refused", "kind message field")


def _refused(error) -> Refused:
    return Refused(error.kind, error.message, error.field)


def natives(problems: Iterable[Problem]) -> list:
    """Each problem as the extension takes it, or korvan's refusal of it (a
    str): what outcomes_of() analyses."""
    return [problem.refusal or native(problem) for problem in problems]


def outcomes_of(items: list, code: int = 0, tolerance: float | None = None,
                analyser=None) -> list:
    """The extension's results tuple of each item of natives(), or a
    Refused: the one path of analyse(), Analyser, run() and korvan.batch,
    wherever it runs. The analysis is the mode's of code (an Analyser made
    for the call) or the extension's Analyser's."""
    problems = [item for item in items if not isinstance(item, str)]
    if analyser is not None:
        analysed = analyser.analyse_all(problems)
    else:
        analysed = _korvan.analyse_all(problems, code, tolerance or 0.0)
        if isinstance(analysed, _korvan.Error):
            raise refused_choice(analysed, tolerance)
    return merged_outcomes(items, analysed)


def merged_outcomes(items: list, analysed: list) -> list:
    """The outcomes of items (a korvan refusal, a str, or a problem) from
    the extension's results tuples or Errors of the problems among them."""
    analysed = iter(analysed)
    found = []
    for item in items:
        if isinstance(item, str):
            found.append(Refused("not analysed", item, ""))
        else:
            outcome = next(analysed)
            found.append(_refused(outcome) if isinstance(outcome, _korvan.Error) else outcome)
    return found


def outcomes(problems: Iterable[Problem], mode=AnalysisMode.CHECKED, tolerance=None) -> list:
    """outcomes_of() the problems in the mode."""
    _mode, code, tolerance = choice(mode, tolerance)
    return outcomes_of(natives(problems), code, tolerance)


def problem_error(refused: Refused, problem: Problem, number: int | None = None) -> ProblemError:
    field, value = _field_and_value(refused.field, problem) if refused.field else ("", None)
    return ProblemError(refused.message, kind=refused.kind, field=field, value=value,
                        problem=number)


def result_or_error(outcome, problem: Problem, number: int | None = None):
    if isinstance(outcome, Refused):
        return problem_error(outcome, problem, number)
    return result_of(problem, outcome)


def _problem(problem) -> Problem:
    if not isinstance(problem, Problem):
        raise TypeError(f"{problem!r} is not a korvan.Problem")
    return problem


def analyse(problem: Problem, mode=AnalysisMode.CHECKED, tolerance: float | None = None) -> Result:
    """Analyses the problem: korvan's computation, to the last bit.

    mode: AnalysisMode.CHECKED (the default), korvan's default: the fixed
    stepping's values checked by the adaptive integration, with korvan's
    warnings, a warning for each position found off among them;
    AnalysisMode.FIXED, the same values without the check and its warnings,
    as korvan --no-check (a fraction of the time); AnalysisMode.ACCURATE, as
    korvan --accurate=TOL, tolerance 1e-6 unless given (1e-12 to 1e-2). The
    names "fixed checked", "fixed" and "accurate" stand for the modes. The
    checked and the accurate mode make a workspace of about 11 MB for the
    call: an Analyser keeps one for many problems.

    Raises ProblemError when the problem cannot be analysed: its data are
    outside the limits of the analysis (the error names the value; nothing
    is computed) or no result was found; ValueError for a mode or tolerance
    that korvan's options could not give. The GIL is released while the
    problem is analysed, so threads analyse problems at once.
    """
    [outcome] = outcomes([_problem(problem)], mode, tolerance)
    found = result_or_error(outcome, problem)
    if isinstance(found, ProblemError):
        raise found
    return found


def _path(path) -> bytes:
    """The file name as the library takes it. A name holding a NUL raises
    ValueError, as open() does: the system would end the name there."""
    name = os.fsencode(path)
    if b"\0" in name:
        raise ValueError(f"embedded null byte in the file name {os.fsdecode(name)!r}")
    return name


def _file_error(error, path) -> DataFileError:
    return DataFileError(error.message, path=os.fsdecode(_path(path)),
                         problem=error.problem if error.kind == "bad data file" else None)


def read_data_file(path) -> list[Problem]:
    """Every problem of a problem data file, as korvan reads it.

    Raises DataFileError, with korvan's message (file, problem, line, item
    and the text found), when the file cannot be opened or a value cannot
    be read. A problem that korvan would not analyse as the file gives it
    (more than 20 loaded areas or 50 positions) keeps the first 20 or 50 and
    carries korvan's reason in Problem.refusal.
    """
    records = _korvan.read_data_file(_path(path))
    if isinstance(records, _korvan.Error):
        raise _file_error(records, path)
    return [from_native(problem, refusal) for problem, refusal in records]


def _writable(problems: Iterable[Problem]) -> list[tuple]:
    problems = [_problem(p) for p in problems]
    for number, problem in enumerate(problems, start=1):
        if problem.refusal:
            raise ProblemError(problem.refusal, kind="not analysed", problem=number)
    return problems


def _write_error(error, problems: list[Problem], path=None):
    if error.kind in ("cannot write file", "cannot read file"):
        return _file_error(error, path)
    problem = problems[error.problem - 1] if 0 < error.problem <= len(problems) else None
    field, value = (_field_and_value(error.field, problem) if error.field and problem
                    else ("", None))
    return ProblemError(error.message, kind=error.kind, field=field, value=value,
                        problem=error.problem or None)


def format_data_file(problems: Iterable[Problem]) -> bytes:
    """The data file of the problems, byte for byte as korvan-prep writes it.

    Each value is rounded to the decimals of its field, as korvan-prep holds
    it. Raises ProblemError (naming the problem and the value) for a value
    that korvan-prep refuses to save: too wide for its field, one that
    korvan would read back as invalid, a partial slip value that would be
    written as 0 (full slip), or a problem that analyse() refuses as invalid.
    """
    problems = _writable(problems)
    contents = _korvan.format_data_file([native(p) for p in problems])
    if isinstance(contents, _korvan.Error):
        raise _write_error(contents, problems)
    return contents


def write_data_file(path, problems: Iterable[Problem]) -> None:
    """Writes format_data_file(problems) to a new file at path.

    A file is never overwritten: DataFileError when path exists or cannot be
    created; ProblemError as format_data_file() (and then nothing is
    written).
    """
    name = _path(path)
    problems = _writable(problems)
    error = _korvan.write_data_file(name, [native(p) for p in problems])
    if error is not None:
        raise _write_error(error, problems, path)


def run(path, errors: str = "return", mode=AnalysisMode.CHECKED,
        tolerance: float | None = None) -> list:
    """Every problem of a data file, analysed as korvan analyses the file,
    in the mode of analyse(): by default korvan's, AnalysisMode.CHECKED, with
    the warnings that korvan writes.

    Raises DataFileError as read_data_file(). A problem that cannot be
    analysed gives, at its place in the list, the ProblemError (with its
    problem number) instead of a Result; with errors="raise" the first such
    error is raised.
    """
    if errors not in ("return", "raise"):
        raise ValueError(f"errors = {errors!r}: give \"return\" or \"raise\"")
    analyser = Analyser(mode, tolerance)  # a choice is refused before the file is read
    problems = read_data_file(path)
    found = [result_or_error(outcome, problem, number) for number, (problem, outcome)
             in enumerate(zip(problems, analyser.outcomes(problems)), start=1)]
    if errors == "raise":
        for item in found:
            if isinstance(item, ProblemError):
                raise item
    return found


class Analyser:
    """Analyses problems one after another in one mode, keeping what the
    analysis needs besides the problem: the workspace of about 11 MB of the
    adaptive integration (checked and accurate mode), which analyse() makes
    for every call.

        analyser = korvan.Analyser(korvan.AnalysisMode.ACCURATE, tolerance=1e-8)
        results = [analyser.analyse(problem) for problem in problems]

    Threads may share an Analyser, but it analyses for one thread at a time
    (the others wait, the GIL released); give each thread its own to have
    them analyse at once. Raises ValueError or TypeError for a mode or
    tolerance that korvan's options could not give.
    """

    def __init__(self, mode=AnalysisMode.CHECKED, tolerance: float | None = None):
        self.mode, code, self.tolerance = choice(mode, tolerance)
        made = _korvan.analyser(code, self.tolerance or 0.0)
        if isinstance(made, _korvan.Error):
            raise refused_choice(made, tolerance)
        self._native = made

    def __repr__(self) -> str:
        tolerance = f", tolerance={self.tolerance!r}" if self.tolerance is not None else ""
        return f"korvan.Analyser({self.mode}{tolerance})"

    def __reduce__(self):
        return (Analyser, (self.mode, self.tolerance))

    def outcomes(self, problems: list[Problem]) -> list:
        """outcomes_of() the problems with this Analyser."""
        return outcomes_of(natives(problems), analyser=self._native)

    def analyse(self, problem: Problem) -> Result:
        """As korvan.analyse(problem) in the Analyser's mode."""
        [outcome] = self.outcomes([_problem(problem)])
        found = result_or_error(outcome, problem)
        if isinstance(found, ProblemError):
            raise found
        return found


def version() -> str:
    """The library's version, the same as korvan --version."""
    return _korvan.version()
