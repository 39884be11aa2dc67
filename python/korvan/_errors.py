"""The exceptions of korvan."""

from __future__ import annotations

import re


class KorvanError(Exception):
    """The base of korvan's own exceptions."""


class ProblemError(KorvanError, ValueError):
    """A problem that cannot be analysed, or cannot be written to a data file.

    ``message`` is korvan's reason, in the words of its report
    ("THE MODULUS OF LAYER 2 IS 0 OR LESS"); ``field`` names the value
    refused as a path into the Problem ("layers[1].modulus", "loads" for
    their number; empty when the refusal is about no single value) and
    ``value`` is that value. ``kind`` is "invalid problem" (the data are
    outside what the analysis accepts), "analysis failed" (no result was
    found), "not analysed" (korvan refuses the problem as its data file
    gives it) or "value not writable" (a data file cannot hold the value).
    ``problem`` is the 1-based number of the problem in its list or file,
    or None.
    """

    def __init__(self, message: str, *, kind: str = "invalid problem", field: str = "",
                 value: object = None, problem: int | None = None):
        self.message = message
        self.kind = kind
        self.field = field
        self.value = value
        self.problem = problem
        super().__init__(message, kind, field, value, problem)

    def __str__(self) -> str:
        text = self.message
        if self.field:
            text = f"{self.field} = {self.value!r}: {text}"
        if self.problem is not None:
            text = f"problem {self.problem}: {text}"
        return text

    def __reduce__(self):
        return (_problem_error, (self.message, self.kind, self.field, self.value, self.problem))


def _problem_error(message, kind, field, value, problem):
    return ProblemError(message, kind=kind, field=field, value=value, problem=problem)


class DataFileError(KorvanError):
    """A problem data file that cannot be read, or a file that cannot be written.

    ``str(error)`` is korvan's message, naming the file, the problem, the
    line, the item and the text found (``problem data file "pave.dat",
    problem 2, line 9: cannot read the modulus of layer 1 from "5OOOO."``);
    ``path`` is the file, ``problem`` the number of the problem (0 for the
    file header, None when the file could not be opened or written) and
    ``line`` the line number that the message names, or None.
    """

    def __init__(self, message: str, *, path: str = "", problem: int | None = None):
        self.message = message
        self.path = path
        self.problem = problem
        found = re.search(r"\bline (\d+)\b", message)
        self.line = int(found.group(1)) if found else None
        super().__init__(message, path, problem)

    def __str__(self) -> str:
        return self.message
