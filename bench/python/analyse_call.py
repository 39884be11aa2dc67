"""One korvan.analyse() call against one run of the program korvan, on the
problem of examples/two_layer_check.dat (and any other data file's first
problem).

    PYTHONPATH=build/python /usr/bin/python3 bench/python/analyse_call.py
        [--korvan build/analysis/korvan] [DATAFILE]

The calls are timed with timeit (the best of 7 rounds): analyse() with the
fixed stepping alone, in its and korvan's default mode (checked) and in
accurate mode, and a kept Analyser in checked mode; the program,
started as a process that writes its report and reads nothing from the
keyboard, in its default mode and with --no-check, the best of 30 runs.
"""

from __future__ import annotations

import argparse
import os
import subprocess
import tempfile
import time
import timeit

import korvan

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def best_run(command: list[str], folder: str, runs: int = 30) -> float:
    best = float("inf")
    for run in range(runs):
        report = os.path.join(folder, f"r{run}.rpt")
        start = time.perf_counter()
        subprocess.run(command + [report], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        best = min(best, time.perf_counter() - start)
        os.remove(report)
    return best


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("datafile", nargs="?",
                        default=os.path.join(SOURCE, "examples", "two_layer_check.dat"))
    parser.add_argument("--korvan", default=os.path.join(SOURCE, "build", "analysis", "korvan"))
    options = parser.parse_args()

    problem = korvan.read_data_file(options.datafile)[0]
    print(f"{problem.title}: {len(problem.loads)} loaded areas, {len(problem.positions)} "
          "positions")
    checked = korvan.Analyser("fixed checked")
    calls = {}
    for name, call in (('analyse(problem, "fixed")', lambda: korvan.analyse(problem, "fixed")),
                       ('analyse(problem, "fixed checked")',
                        lambda: korvan.analyse(problem, "fixed checked")),
                       ("Analyser(checked).analyse(problem)", lambda: checked.analyse(problem)),
                       ('analyse(problem, "accurate")',
                        lambda: korvan.analyse(problem, "accurate"))):
        timer = timeit.Timer(call)
        number, _ = timer.autorange()
        calls[name] = min(timer.repeat(repeat=7, number=number)) / number
        print(f"{name:>36}: {calls[name] * 1e3:8.3f} ms")
    with tempfile.TemporaryDirectory() as folder:
        for name, extra, against in (
                ("korvan (default, checked)", [], 'analyse(problem, "fixed checked")'),
                ("korvan --no-check", ["--no-check"], 'analyse(problem, "fixed")')):
            spent = best_run([options.korvan, *extra, options.datafile], folder)
            print(f"{name:>36}: {spent * 1e3:8.3f} ms  ({spent / calls[against]:.0f} x "
                  f"{against})")


if __name__ == "__main__":
    main()
