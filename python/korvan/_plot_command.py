"""korvan-plot: one figure per problem of a problem data file or of korvan's
JSON document."""

from __future__ import annotations

import argparse
import os
import sys

from . import _korvan
from ._modes import DEFAULT_TOLERANCE, AnalysisMode

USAGE_END = """\
Each figure shows the structure to scale (section and plan, with the
moduli, the loaded areas and the positions), the surface deflection basin,
and the vertical stress and the horizontal and vertical strains against
depth at the positions' offsets. A problem of a data file is analysed by
the korvan package as korvan analyses it (--accurate and --no-check as
korvan's); a problem of korvan's JSON is drawn with the values that korvan
wrote. The basin and the depth profiles are computed for the figure, in
accurate mode for accurate values, else by the fixed stepping. The
figures are INPUT's name with the problem's number, pave4-001.png,
pave4-002.png, ..., in DIR; an existing file is never overwritten.

exit status: 0 every problem was drawn; 1 a problem could not be analysed
(the others are drawn), INPUT could not be read, or a figure could not be
written; 2 the command line was wrong.
"""


def _arguments(argv):
    # --accurate takes its value after "=" only, as korvan's option does: the
    # next argument is never taken for it.
    argv = list(sys.argv[1:] if argv is None else argv)
    argv = [f"--accurate={DEFAULT_TOLERANCE!r}" if a == "--accurate" else a for a in argv]
    parser = argparse.ArgumentParser(
        prog="korvan-plot", description="Figures of the problems of a korvan problem data "
        "file or of the JSON document of korvan --json.", epilog=USAGE_END,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("input", metavar="INPUT", help="a problem data file or korvan's JSON")
    parser.add_argument("--out", metavar="DIR", default=".",
                        help="the folder of the figures (the current one by default)")
    parser.add_argument("--format", choices=("png", "svg"), default="png",
                        help="the figures' format (png by default)")
    modes = parser.add_mutually_exclusive_group()
    modes.add_argument("--accurate", metavar="TOL", type=float,
                       help="a data file's problems by the adaptive integration to the relative "
                       f"tolerance TOL, 1e-12 to 1e-2 (--accurate alone: {DEFAULT_TOLERANCE:g}), "
                       "as korvan --accurate")
    modes.add_argument("--no-check", action="store_true",
                       help="a data file's problems by the fixed stepping alone, as korvan "
                       "--no-check; by default it is checked, as korvan checks it")
    parser.add_argument("--version", action="version", version=f"korvan-plot {_korvan.version()}")
    return parser.parse_args(argv)


def _is_json(path: str) -> bool:
    with open(path, "rb") as file:
        return file.read(64).lstrip()[:1] == b"{"


def _fail(message: str) -> int:
    print(f"korvan-plot: {message}", file=sys.stderr)
    return 1


def _drawings(path: str, analyser):
    """(number, problem, result or None, reason) of every problem: of a data
    file analysed by the analyser, of korvan's JSON as korvan wrote them."""
    from ._analysis import read_data_file, result_or_error
    from ._errors import ProblemError
    if _is_json(path):
        from ._korvan_json import read_korvan_json
        for entry in read_korvan_json(path):
            yield entry.number, entry.problem, entry.result, entry.reason
        return
    problems = read_data_file(path)
    for number, (problem, outcome) in enumerate(zip(problems, analyser.outcomes(problems)),
                                                start=1):
        found = result_or_error(outcome, problem, number)
        if isinstance(found, ProblemError):
            yield number, problem, None, found.message
        else:
            yield number, problem, found, ""


def main(argv=None) -> int:
    arguments = _arguments(argv)
    from ._analysis import Analyser
    from ._errors import DataFileError, ProblemError

    path = arguments.input
    stem = os.path.splitext(os.path.basename(path))[0]
    if arguments.accurate is not None:
        chosen = (AnalysisMode.ACCURATE, arguments.accurate)
    else:
        chosen = (AnalysisMode.FIXED if arguments.no_check else AnalysisMode.CHECKED, None)
    try:
        analyser = Analyser(*chosen)
    except ValueError as error:
        print(f"korvan-plot: --accurate: {error}", file=sys.stderr)
        return 2
    try:
        if _is_json(path) and (arguments.accurate is not None or arguments.no_check):
            print(f"korvan-plot: \"{path}\" is korvan's JSON, drawn with the values korvan "
                  "wrote: --accurate and --no-check are for data files", file=sys.stderr)
            return 2
        drawings = list(_drawings(path, analyser))
    except (OSError, DataFileError) as error:
        return _fail(str(error) if isinstance(error, DataFileError) else
                     f"cannot read \"{path}\": {error.strerror or error}")
    except (ValueError, KeyError, TypeError) as error:
        return _fail(f"\"{path}\" is not korvan's JSON document: {error}")
    if not os.path.isdir(arguments.out):
        return _fail(f"the folder \"{arguments.out}\" does not exist")

    names = {number: os.path.join(arguments.out, f"{stem}-{number:03d}.{arguments.format}")
             for number, *_rest in drawings}
    existing = [name for name in names.values() if os.path.lexists(name)]
    if existing:
        return _fail(f"\"{existing[0]}\" exists: korvan-plot never overwrites a file"
                     + (f" ({len(existing)} of the figures exist)" if len(existing) > 1 else ""))

    from . import plot  # matplotlib, once there is something to draw

    status = 0
    for number, problem, result, reason in drawings:
        if result is None:
            status = _fail(f"problem {number} is not drawn: it cannot be analysed: {reason}")
            continue
        try:
            figure = plot.figure(problem, result, number=number)
        except ProblemError as error:
            status = _fail(f"problem {number} is not drawn: {error}")
            continue
        name = names[number]
        try:
            with open(name, "xb") as file:
                figure.savefig(file, format=arguments.format)
        except OSError as error:
            return _fail(f"cannot write \"{name}\": {error.strerror or error}")
        print(name)
    return status


if __name__ == "__main__":
    sys.exit(main())
