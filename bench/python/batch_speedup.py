"""How much a Dask cluster speeds up a large batch: 10,000 problems of a
four-wheel gear (dual tandem) analysed serially and on a LocalCluster of 2,
4 and all cores (one worker process of one thread per core), and on one
worker process of as many threads (the GIL is released while a problem is
analysed). Every distributed run is checked against the serial one bit for
bit.

    PYTHONPATH=build/python /usr/bin/python3 bench/python/batch_speedup.py
        [--problems N] [--chunk-size N] [--workers 2,4,15] [--repeat N]

The times exclude the start of each cluster (given apart): a cluster is
started once and serves many batches. The best of --repeat runs counts.
"""

from __future__ import annotations

import argparse
import os
import time

import numpy as np

import korvan
import korvan.batch


def gear_problem(i: int) -> korvan.Problem:
    """A dual tandem of 4 x 11,250 lb on one of 100 structures, with
    positions under a wheel and between the wheels at the surface, the
    bottom of the asphalt and the top of the subgrade."""
    asphalt = 3.0 + 0.1 * (i % 50)
    subgrade_modulus = 6000.0 + 1000.0 * ((i // 50) % 2)
    base = 8.0 + 2.0 * ((i // 100) % 3)
    layers = [korvan.Layer(400000, .35, asphalt), korvan.Layer(40000, .40, base),
              korvan.Layer(20000, .40, 10.0), korvan.Layer(12000, .45, 12.0),
              korvan.Layer(subgrade_modulus, .45)]
    loads = [korvan.Load(11250, 5.6, x, y) for x in (0.0, 13.5) for y in (0.0, 54.0)]
    subgrade = asphalt + base + 22.0
    positions = [korvan.Position(x, y, z, layer) for x, y in ((0.0, 0.0), (6.75, 0.0), (6.75, 27.0))
                 for z, layer in ((0.0, 1), (asphalt, 1), (subgrade, 5))]
    return korvan.Problem(layers=layers, loads=loads, positions=positions,
                          title=f"DUAL TANDEM {i + 1}")


def same(a: list, b: list) -> bool:
    return len(a) == len(b) and all(
        np.array_equal(x.values.view(np.uint64), y.values.view(np.uint64)) and
        x.warnings == y.warnings and x.integration == y.integration for x, y in zip(a, b))


def timed(run, repeat: int):
    best, found = float("inf"), None
    for _ in range(repeat):
        start = time.perf_counter()
        found = run()
        best = min(best, time.perf_counter() - start)
    return best, found


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--problems", type=int, default=10000)
    parser.add_argument("--chunk-size", type=int, default=korvan.batch.DEFAULT_CHUNK_SIZE)
    parser.add_argument("--workers", default=f"2,4,{os.cpu_count()}")
    parser.add_argument("--repeat", type=int, default=3)
    options = parser.parse_args()

    from dask.distributed import Client, LocalCluster

    problems = [gear_problem(i) for i in range(options.problems)]
    print(f"korvan {korvan.version()}: {len(problems)} problems of 4 wheels and 9 positions, "
          f"chunks of {options.chunk_size}, {os.cpu_count()} cores, best of {options.repeat}")
    serial_time, serial = timed(lambda: korvan.batch.analyse_many(problems, mode="fixed"),
                                options.repeat)
    print(f"{'serial':>24}: {serial_time:7.2f} s  {1e3 * serial_time / len(problems):6.3f} ms "
          "a problem")

    runs = [(n, True) for n in map(int, options.workers.split(","))]
    runs.append((int(options.workers.split(",")[-1]), False))
    for workers, processes in runs:
        start = time.perf_counter()
        cluster = LocalCluster(n_workers=workers if processes else 1,
                               threads_per_worker=1 if processes else workers,
                               processes=processes, dashboard_address=None)
        client = Client(cluster)
        started = time.perf_counter() - start
        spent, found = timed(lambda: korvan.batch.analyse_many(
            problems, client=client, chunk_size=options.chunk_size, mode="fixed"),
            options.repeat)
        client.close()
        cluster.close()
        name = (f"{workers} worker processes" if processes
                else f"1 process of {workers} threads")
        print(f"{name:>24}: {spent:7.2f} s  speed-up {serial_time / spent:5.2f}  "
              f"(cluster started in {started:.1f} s; same bits as serial: {same(serial, found)})")


if __name__ == "__main__":
    main()
