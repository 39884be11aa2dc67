"""korvan.analyse_many and korvan.analyse_sweep on the threads of one
process: 10,000 problems of a four-wheel gear (batch_speedup.py's) at
jobs 1, 2, 4, 8 and every core, each run checked against jobs=1 bit for
bit; then a sweep of 100,000 variants of one gear problem (moduli and
thicknesses from arrays) at jobs 1 and every core.

    PYTHONPATH=build/python /usr/bin/python3 bench/python/many_speedup.py
        [--problems N] [--variants N] [--jobs 1,2,4,8] [--repeat N] [--mode fixed]

The best of --repeat runs counts; the times are of the whole call, with
the problems' conversion and the Results' making.
"""

from __future__ import annotations

import argparse
import os
import sys

import numpy as np

import korvan

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from batch_speedup import gear_problem, same, timed  # noqa: E402


def sweep_arrays(variants: int) -> tuple[np.ndarray, np.ndarray]:
    """Moduli and thicknesses of layers 1 to 4 over a grid of variants."""
    k = np.arange(variants)
    moduli = np.empty((variants, 5))
    moduli[:] = (400000, 40000, 20000, 12000, 6000)
    moduli[:, 0] *= 0.5 + (k % 10) / 10
    moduli[:, 4] *= 0.6 + (k // 10 % 10) / 10
    thicknesses = np.empty((variants, 4))
    thicknesses[:] = (3.0, 8.0, 10.0, 12.0)
    thicknesses[:, 0] += (k // 100 % 10) * 0.5
    thicknesses[:, 1] += (k // 1000 % 100) * 0.1
    return moduli, thicknesses


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--problems", type=int, default=10000)
    parser.add_argument("--variants", type=int, default=100000)
    parser.add_argument("--jobs", default=None, help="comma-separated; default 1,2,4,8,all")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--mode", default="fixed checked")
    arguments = parser.parse_args()
    cores = len(os.sched_getaffinity(0))
    jobs = ([int(j) for j in arguments.jobs.split(",")] if arguments.jobs else
            sorted({j for j in (1, 2, 4, 8) if j <= cores} | {cores}))

    problems = [gear_problem(i) for i in range(arguments.problems)]
    print(f"{arguments.problems} four-wheel problems, mode {arguments.mode!r}, {cores} cores")
    serial = None
    one = None
    for n in jobs:
        seconds, found = timed(lambda: korvan.analyse_many(problems, jobs=n, mode=arguments.mode),
                               arguments.repeat)
        if serial is None:
            serial, one = found, seconds
        elif not same(serial, found):
            raise SystemExit(f"jobs={n} differs from jobs={jobs[0]}")
        print(f"  jobs {n:3d}: {seconds:8.3f} s   {one / seconds:5.2f}x   "
              f"{one / seconds / n * jobs[0]:4.2f} of the jobs")

    if arguments.variants:
        moduli, thicknesses = sweep_arrays(arguments.variants)
        template = gear_problem(0)
        print(f"{arguments.variants} variants of one problem (analyse_sweep)")
        first = None
        for n in (jobs[0], jobs[-1]):
            seconds, found = timed(lambda: korvan.analyse_sweep(
                template, moduli=moduli, thicknesses=thicknesses, jobs=n, mode=arguments.mode), 1)
            if first is None:
                first, one = found, seconds
            elif not np.array_equal(first.values.view(np.uint64), found.values.view(np.uint64)):
                raise SystemExit(f"the sweep at jobs={n} differs from jobs={jobs[0]}")
            print(f"  jobs {n:3d}: {seconds:8.3f} s   {one / seconds:5.2f}x   "
                  f"{len(found.errors)} refused, {len(found.warnings)} warnings")


if __name__ == "__main__":
    main()
