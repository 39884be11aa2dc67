"""korvan-plot: one figure per problem of a problem data file, a problem
document or korvan's JSON document; the figures of korvan-backcalc's JSON."""

from __future__ import annotations

import argparse
import os
import sys

from . import _korvan
from ._modes import DEFAULT_TOLERANCE, LARGEST_TOLERANCE, SMALLEST_TOLERANCE, AnalysisMode
from ._modes import power_of_ten as _power_of_ten

USAGE_END = """\
Each figure shows the structure to scale (section and plan, with the
moduli, the loaded areas and the positions), the surface deflection basin,
the vertical stress, the largest horizontal tensile strain and the vertical
strain against depth at the positions' offsets, and the design values with
where they occur: the largest tensile strain at the bottom of layer 1, the
largest vertical strain on top of the subgrade (the last layer) and the
largest surface deflection, in the problem's units. A problem of a data
file or a problem document (JSON whose "format" is "korvan problem
document") is analysed by the korvan package as korvan analyses it
(--accurate and --no-check as korvan's); a problem of korvan's JSON is
drawn with the values that korvan wrote. The
basin, the depth profiles and the design values are computed for the
figure, in accurate mode for accurate values, else by the fixed stepping.
The figures are INPUT's name with the problem's number, pave4-001.png,
pave4-002.png, ..., in DIR, which is made when it does not exist; an
existing file is never overwritten. A JSON document of a run that did not
end complete (read failure, write failure, interrupted) is drawn as far as
it goes, with a warning on standard error.

The JSON document of korvan-backcalc --json gets one figure per drop (the
measured and fitted basins, the residuals, the moduli with their 95 %
intervals), NAME-001.png, ..., and for two drops or more NAME-stations.png,
the moduli along the stations with their intervals and the RMS fit.

exit status: 0 every problem was drawn; 1 a problem could not be analysed
(the others are drawn), INPUT could not be read, a JSON document's run did
not end complete (its problems are drawn), or a figure could not be
written; 2 the command line was wrong.
"""


def _is_tolerance(text: str) -> bool:
    try:
        float(text)
    except ValueError:
        return False
    return True


def _joined_accurate(argv: list[str]) -> list[str]:
    """The arguments with --accurate and its value as one, --accurate=TOL:
    "--accurate TOL" when the next argument reads as a number (INPUT is a
    file's name, never a number here), "--accurate" alone otherwise."""
    joined = []
    arguments = iter(range(len(argv)))
    for i in arguments:
        if argv[i] != "--accurate":
            joined.append(argv[i])
        elif i + 1 < len(argv) and _is_tolerance(argv[i + 1]):
            joined.append(f"--accurate={argv[i + 1]}")
            next(arguments)
        else:
            joined.append(f"--accurate={DEFAULT_TOLERANCE!r}")
        if argv[i] == "--":
            joined += argv[i + 1:]
            break
    return joined


def _arguments(argv):
    argv = _joined_accurate(list(sys.argv[1:] if argv is None else argv))
    parser = argparse.ArgumentParser(
        prog="korvan-plot", description="Figures of the problems of a korvan problem data "
        "file, a problem document or the JSON document of korvan --json.", epilog=USAGE_END,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("input", metavar="INPUT",
                        help="a problem data file, a problem document or korvan's JSON")
    parser.add_argument("--out", metavar="DIR", default=".",
                        help="the folder of the figures (the current one by default), made "
                        "when it does not exist")
    parser.add_argument("--format", choices=("png", "svg"), default="png",
                        help="the figures' format (png by default)")
    modes = parser.add_mutually_exclusive_group()
    modes.add_argument("--accurate", metavar="TOL", type=float,
                       help="the problems of a data file or problem document by the adaptive "
                       "integration to the relative tolerance TOL, "
                       f"{_power_of_ten(SMALLEST_TOLERANCE)} to "
                       f"{_power_of_ten(LARGEST_TOLERANCE)} (--accurate alone: "
                       f"{DEFAULT_TOLERANCE:g}), as korvan --accurate; --accurate TOL and "
                       "--accurate=TOL alike")
    modes.add_argument("--no-check", action="store_true",
                       help="the problems of a data file or problem document by the fixed "
                       "stepping alone, as korvan --no-check; by default it is checked, as "
                       "korvan checks it")
    parser.add_argument("--version", action="version", version=f"korvan-plot {_korvan.version()}")
    return parser.parse_args(argv)


PROBLEM_DOCUMENT_FORMAT = "korvan problem document"


def _is_json(path: str) -> bool:
    """Whether the file is a JSON document rather than a data file (whose
    first line is a heading): it begins with an object, an array or a
    literal."""
    with open(path, "rb") as file:
        start = file.read(64).lstrip()
    return start[:1] in (b"{", b"[", b'"') or start.split(b" ")[0].rstrip() in (
        b"null", b"true", b"false")


def _is_problem_document(path: str) -> bool:
    """Whether a JSON file is a problem document (its "format" says so)
    rather than korvan's results."""
    import json
    try:
        with open(path, "rb") as file:
            document = json.load(file)
    except ValueError:
        return False  # not JSON: refused as korvan's results would be
    return isinstance(document, dict) and document.get("format") == PROBLEM_DOCUMENT_FORMAT


def _fail(message: str) -> int:
    print(f"korvan-plot: {message}", file=sys.stderr)
    return 1


def _drawings(path: str, analyser) -> tuple[list, bool]:
    """(number, problem, result or None, reason) of every problem: of a data
    file analysed by the analyser, of korvan's JSON as korvan wrote them;
    and whether the input holds every problem (a JSON document of a run that
    did not end complete does not: a warning says so)."""
    from ._analysis import read_data_file, read_problem_document, result_or_error
    from ._errors import ProblemError
    document = _is_json(path) and _is_problem_document(path)
    if _is_json(path) and not document:
        from ._korvan_json import read_korvan_json
        document = read_korvan_json(path)
        complete = document.end_status == "complete"
        if not complete:
            count = len(document)
            print(f"korvan-plot: warning: \"{path}\": korvan's run ended with the status "
                  f"\"{document.end_status}\"" +
                  (f" ({document.end_message})" if document.end_message else "") +
                  (f"; the {count} problems it holds are drawn" if count != 1 else
                   "; the 1 problem it holds is drawn"),
                  file=sys.stderr)
        return [(entry.number, entry.problem, entry.result, entry.reason)
                for entry in document], complete
    problems = read_problem_document(path) if document else read_data_file(path)
    drawings = []
    for number, (problem, outcome) in enumerate(zip(problems, analyser.outcomes(problems)),
                                                start=1):
        found = result_or_error(outcome, problem, number)
        if isinstance(found, ProblemError):
            drawings.append((number, problem, None, found.message))
        else:
            drawings.append((number, problem, found, ""))
    return drawings, True


def _backcalc_figures(path: str, arguments, stem: str) -> int:
    """The figures of korvan-backcalc's JSON document: one per drop fitted
    and, for two or more, the moduli along the stations."""
    from ._backcalc_json import read_backcalc_json
    try:
        drops = read_backcalc_json(path)
    except OSError as error:
        return _fail(f"cannot read \"{path}\": {error.strerror or error}")
    except (ValueError, KeyError, TypeError, IndexError) as error:
        return _fail(f"\"{path}\" is not korvan-backcalc's JSON document: {error}")
    fits = [fit for _number, _station, fit, _reason in drops if fit is not None]
    names = {number: os.path.join(arguments.out, f"{stem}-{number:03d}.{arguments.format}")
             for number, _station, fit, _reason in drops if fit is not None}
    if len(fits) >= 2:
        names["stations"] = os.path.join(arguments.out, f"{stem}-stations.{arguments.format}")
    try:
        os.makedirs(arguments.out, exist_ok=True)
    except OSError as error:
        return _fail(f"cannot make the folder \"{arguments.out}\": {error.strerror or error}")
    existing = [name for name in names.values() if os.path.lexists(name)]
    if existing:
        return _fail(f"\"{existing[0]}\" exists: korvan-plot never overwrites a file")
    from . import plot
    status = 0
    figures = [(number, fit) for number, _station, fit, _reason in drops if fit is not None]
    if len(fits) >= 2:
        figures.append(("stations", fits))
    for number, station, fit, reason in drops:
        if fit is None:
            status = _fail(f"drop {number} (station \"{station}\") is not drawn: it was not "
                           f"analysed: {reason}")
    for key, drawn in figures:
        try:
            with open(names[key], "xb") as file:
                plot.backcalculation(drawn).savefig(file, format=arguments.format)
        except OSError as error:
            return _fail(f"cannot write \"{names[key]}\": {error.strerror or error}")
        print(names[key])
    return status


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
    from ._backcalc_json import is_backcalc_json
    try:
        if _is_json(path) and is_backcalc_json(path):
            if arguments.accurate is not None or arguments.no_check:
                print(f"korvan-plot: \"{path}\" is korvan-backcalc's JSON: --accurate and "
                      "--no-check are for data files", file=sys.stderr)
                return 2
            return _backcalc_figures(path, arguments, stem)
    except OSError as error:
        return _fail(f"cannot read \"{path}\": {error.strerror or error}")
    try:
        if (_is_json(path) and not _is_problem_document(path) and
                (arguments.accurate is not None or arguments.no_check)):
            print(f"korvan-plot: \"{path}\" is korvan's JSON, drawn with the values korvan "
                  "wrote: --accurate and --no-check are for data files", file=sys.stderr)
            return 2
        drawings, complete = _drawings(path, analyser)
    except (OSError, DataFileError) as error:
        return _fail(str(error) if isinstance(error, DataFileError) else
                     f"cannot read \"{path}\": {error.strerror or error}")
    except (ValueError, KeyError, TypeError, AttributeError, IndexError) as error:
        return _fail(f"\"{path}\" is not korvan's JSON document: {error}")
    numbers = [number for number, *_rest in drawings]
    twice = sorted({number for number in numbers if numbers.count(number) > 1})
    if twice:
        return _fail(f"\"{path}\" holds problem {twice[0]} more than once: its figures would have "
                     "one name")
    if os.path.lexists(arguments.out) and not os.path.isdir(arguments.out):
        return _fail(f"--out \"{arguments.out}\" is not a folder")
    try:
        os.makedirs(arguments.out, exist_ok=True)
    except OSError as error:
        return _fail(f"cannot make the folder \"{arguments.out}\": {error.strerror or error}")

    names = {number: os.path.join(arguments.out, f"{stem}-{number:03d}.{arguments.format}")
             for number, *_rest in drawings}
    existing = [name for name in names.values() if os.path.lexists(name)]
    if existing:
        return _fail(f"\"{existing[0]}\" exists: korvan-plot never overwrites a file"
                     + (f" ({len(existing)} of the figures exist)" if len(existing) > 1 else ""))

    from . import plot  # matplotlib, once there is something to draw

    status = 0 if complete else 1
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
