"""korvan-design: a design check from a design document (JSON)."""

from __future__ import annotations

import argparse
import os
import sys
from concurrent.futures import ThreadPoolExecutor

from ._analysis import version
from ._errors import ProblemError
from .design_check import check_design, thickness_that_lasts
from .design_document import DesignDocumentError, read_design_document, with_values
from .design_reliability import monte_carlo, sobol_indices
from .design_report import design_csv, design_json, design_report, draw_figures

DESCRIPTION = """Checks a pavement design given by a design document (JSON; the schema
is in the manual's design.md): the critical strains of every load group
and period found by a search, the allowable repetitions by the transfer
functions, the damage by Miner's rule, the life, and when the document asks
for them the thickness that lasts and the reliability. The report goes to
standard output or --report FILE."""

EXIT_STATUS = """exit status: 0 the check was made and every file written; 1 the document
could not be read or was refused, or a file could not be written; 2 the command
line was wrong, or a file to write exists already."""


def parser() -> argparse.ArgumentParser:
    p = argparse.ArgumentParser(prog="korvan-design", description=DESCRIPTION,
                                epilog=EXIT_STATUS)
    p.add_argument("document", help="the design document (JSON)")
    p.add_argument("--report", metavar="FILE", help="write the report to FILE (a new file)")
    p.add_argument("--csv", metavar="FILE", help="write the damage of every group, period and "
                   "mode as CSV to FILE (a new file)")
    p.add_argument("--json", metavar="FILE", help="write the results as JSON to FILE (a new file)")
    p.add_argument("--figures", metavar="DIR", help="draw the figures as PNG files into DIR")
    p.add_argument("--jobs", metavar="N", type=int, default=1,
                   help="run the reliability's checks on N threads at once (default 1)")
    p.add_argument("--version", action="version", version=f"korvan-design {version()}")
    return p


def _new(path: str, contents: str) -> None:
    with open(path, "x", encoding="utf-8") as file:
        file.write(contents)


def main(argv=None) -> int:
    args = parser().parse_args(argv)
    if args.jobs < 1:
        print(f"korvan-design: --jobs {args.jobs} is not a whole number of 1 or more",
              file=sys.stderr)
        return 2
    for name in ("report", "csv", "json"):
        path = getattr(args, name)
        if path and os.path.exists(path):
            print(f"korvan-design: {path} exists already: korvan-design never overwrites a file",
                  file=sys.stderr)
            return 2
    try:
        document = read_design_document(args.document)
        case = document.case
        check = check_design(case)
        found = None
        if document.thickness_search:
            s = document.thickness_search
            found = thickness_that_lasts(case, s.layer, s.lower, s.upper, s.resolution, s.target,
                                         s.curve_points)
        reliability = None
        if document.reliability:
            r = document.reliability

            def model(values):
                sampled = check_design(with_values(case, values))
                out = {"damage": sampled.damage}
                for total in sampled.modes:
                    out[f"damage, {total.label}"] = total.damage
                return out
            inputs = [i for _, i in r.inputs]
            with ThreadPoolExecutor(args.jobs) as pool:
                # The library releases the GIL while it checks a case.
                mapped = pool.map if args.jobs > 1 else map
                summary = monte_carlo(model, inputs, r.samples, r.seed, map=mapped)
                indices = None if not r.sobol_samples else sobol_indices(
                    lambda v: {"damage": model(v)["damage"]}, inputs, r.sobol_samples, r.seed,
                    map=mapped)
            reliability = (summary, *summary.probability_at_most("damage", 1.0), indices)
    except OSError as error:
        print(f"korvan-design: cannot read {args.document}: {error.strerror}", file=sys.stderr)
        return 1
    except (DesignDocumentError, ProblemError, ValueError) as error:
        print(f"korvan-design: {args.document}: {error}" if not isinstance(
            error, DesignDocumentError) else f"korvan-design: {error}", file=sys.stderr)
        return 1
    report = design_report(document, check, found, reliability)
    try:
        if args.report:
            _new(args.report, report)
        else:
            sys.stdout.write(report)
        if args.csv:
            _new(args.csv, design_csv(document, check))
        if args.json:
            _new(args.json, design_json(document, check, found, reliability))
        if args.figures:
            os.makedirs(args.figures, exist_ok=True)
            for name, figure in draw_figures(document, check, found, reliability):
                figure.savefig(os.path.join(args.figures, f"{name}.png"), dpi=100)
    except OSError as error:
        print(f"korvan-design: cannot write {error.filename}: {error.strerror}", file=sys.stderr)
        return 1
    return 0
