"""korvan-plot: one figure per problem of a problem data file or of korvan's
JSON document."""

from __future__ import annotations

import argparse
import os
import sys

from . import _korvan

USAGE_END = """\
Each figure shows the structure to scale (section and plan, with the
moduli, the loaded areas and the positions), the surface deflection basin,
and the vertical stress and the horizontal and vertical strains against
depth at the positions' offsets. A problem of a data file is analysed by
the korvan package; a problem of korvan's JSON is drawn with the values
that korvan wrote (the basin and the depth profiles are computed for the
figure). The figures are INPUT's name with the problem's number,
pave4-001.png, pave4-002.png, ..., in DIR; an existing file is never
overwritten.

exit status: 0 every problem was drawn; 1 a problem could not be analysed
(the others are drawn), INPUT could not be read, or a figure could not be
written; 2 the command line was wrong.
"""


def _arguments(argv):
    parser = argparse.ArgumentParser(
        prog="korvan-plot", description="Figures of the problems of a korvan problem data "
        "file or of the JSON document of korvan --json.", epilog=USAGE_END,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("input", metavar="INPUT", help="a problem data file or korvan's JSON")
    parser.add_argument("--out", metavar="DIR", default=".",
                        help="the folder of the figures (the current one by default)")
    parser.add_argument("--format", choices=("png", "svg"), default="png",
                        help="the figures' format (png by default)")
    parser.add_argument("--version", action="version", version=f"korvan-plot {_korvan.version()}")
    return parser.parse_args(argv)


def _is_json(path: str) -> bool:
    with open(path, "rb") as file:
        return file.read(64).lstrip()[:1] == b"{"


def _fail(message: str) -> int:
    print(f"korvan-plot: {message}", file=sys.stderr)
    return 1


def _drawings(path: str):
    """(number, problem, result or None, reason, note) of every problem."""
    from ._analysis import read_data_file, result_or_error, outcomes
    from ._errors import ProblemError
    if _is_json(path):
        from ._korvan_json import read_korvan_json
        for entry in read_korvan_json(path):
            note = ""
            if entry.mode == "accurate":
                note = ("circles: korvan --accurate; lines: computed for the figure with the fixed "
                        "stepping")
            yield entry.number, entry.problem, entry.result, entry.reason, note
        return
    problems = read_data_file(path)
    for number, (problem, outcome) in enumerate(zip(problems, outcomes(problems)), start=1):
        found = result_or_error(outcome, problem, number)
        if isinstance(found, ProblemError):
            yield number, problem, None, found.message, ""
        else:
            yield number, problem, found, "", ""


def main(argv=None) -> int:
    arguments = _arguments(argv)
    from ._errors import DataFileError, ProblemError

    path = arguments.input
    stem = os.path.splitext(os.path.basename(path))[0]
    try:
        drawings = list(_drawings(path))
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
    for number, problem, result, reason, note in drawings:
        if result is None:
            status = _fail(f"problem {number} is not drawn: it cannot be analysed: {reason}")
            continue
        try:
            figure = plot.figure(problem, result, number=number, note=note)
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
