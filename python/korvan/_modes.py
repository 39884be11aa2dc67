"""korvan's integration modes: how the responses are integrated over the
transform parameter."""

from __future__ import annotations

import enum
import math
import numbers

from . import _korvan

DEFAULT_TOLERANCE = _korvan.DEFAULT_TOLERANCE  # of accurate mode, as korvan --accurate
CHECK_TOLERANCE = _korvan.CHECK_TOLERANCE  # of the check in checked mode, always
SMALLEST_TOLERANCE = _korvan.SMALLEST_TOLERANCE  # the range of accurate mode's tolerance
LARGEST_TOLERANCE = _korvan.LARGEST_TOLERANCE

# The library's modes by its names and codes: {name: code}.
_LIBRARY_CODES = dict(_korvan.MODES)


class AnalysisMode(enum.Enum):
    """The integration modes, by the names korvan's CSV and JSON give them.

    CHECKED: korvan's default and analyse()'s, the fixed stepping's values
    (the values users compare with stored results), each position computed
    again by the adaptive integration at a tolerance of 1e-4 and a warning
    for each position with a printed value more than 1 % off. FIXED: the
    same values alone, without the check and its warnings (korvan
    --no-check). ACCURATE: korvan --accurate[=TOL],
    every response by adaptive quadrature to a relative tolerance, with an
    error estimate for each position.
    """

    FIXED = "fixed"
    CHECKED = "fixed checked"
    ACCURATE = "accurate"


# Each mode's code for the extension, by its name; a name that the library
# does not know fails here, at import, rather than in an analysis.
_CODES = {mode: _LIBRARY_CODES[mode.value] for mode in AnalysisMode}
if len(_CODES) != len(_LIBRARY_CODES):
    raise ImportError(f"the library's modes are {sorted(_LIBRARY_CODES)}, "
                      f"the package's {sorted(m.value for m in AnalysisMode)}")


def power_of_ten(value: float) -> str:
    """A tolerance limit as the help texts write it: "1e-12"."""
    return f"1e{round(math.log10(value))}"


def choice(mode, tolerance) -> tuple[AnalysisMode, int, float | None]:
    """The mode, its code for the extension and the tolerance of a choice.

    mode: an AnalysisMode or its name ("fixed", "fixed checked",
    "accurate"); tolerance: accurate mode's, DEFAULT_TOLERANCE when None;
    the other modes take none. Raises ValueError or TypeError naming the
    value; the library refuses a tolerance outside 1e-12 to 1e-2.
    """
    try:
        mode = AnalysisMode(mode)
    except ValueError:
        names = ", ".join(repr(m.value) for m in AnalysisMode)
        raise ValueError(f"mode = {mode!r} is none of the integration modes ({names})") from None
    if mode is not AnalysisMode.ACCURATE:
        if tolerance is not None:
            raise ValueError(f"tolerance = {tolerance!r}: only accurate mode takes a tolerance")
        return mode, _CODES[mode], None
    if tolerance is None:
        return mode, _CODES[mode], DEFAULT_TOLERANCE
    if isinstance(tolerance, bool) or not isinstance(tolerance, numbers.Real):
        raise TypeError(f"tolerance = {tolerance!r} is not a real number")
    if not math.isfinite(float(tolerance)):
        raise ValueError(f"tolerance = {tolerance!r} is not a finite number")
    return mode, _CODES[mode], float(tolerance)


def refused_choice(error, tolerance) -> ValueError:
    """The library's refusal of a choice (an Error of kind invalid choice)."""
    return ValueError(f"{error.field} = {tolerance!r}: {error.message}" if error.field == "tolerance"
                      else error.message)
