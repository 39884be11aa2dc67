"""Monte Carlo of a design's strains and damage: 100,000 samples of a dual
wheel's 10 positions (the bottom of the asphalt and the top of the subgrade
at five points across the axle), five moduli and two thicknesses random,
through korvan.design.monte_carlo with a vectorized model that analyses
every sample in one korvan.analyse_sweep call on the threads of this
process; then the same model one Python call a sample on a few samples,
for the cost of that way.

    PYTHONPATH=build/python /usr/bin/python3 bench/python/monte_carlo_speed.py
        [--samples N] [--jobs N] [--mode fixed|checked] [--repeat N] [--serial N]

The best of --repeat runs counts; the time is of the whole call (the
samples drawn, the sweep, the damage and the summary).
"""

from __future__ import annotations

import argparse
import dataclasses
import os
import time

import numpy as np

import korvan
import korvan.design
from korvan.design import RandomInput, monte_carlo

MODES = {"fixed": korvan.AnalysisMode.FIXED, "checked": korvan.AnalysisMode.CHECKED}

INPUTS = [RandomInput("E1", 500000, 0.25, "lognormal"), RandomInput("E2", 50000, 0.2, "lognormal"),
          RandomInput("E3", 20000, 0.2, "lognormal"), RandomInput("E4", 15000, 0.2, "lognormal"),
          RandomInput("E5", 10000, 0.3, "lognormal"), RandomInput("h1", 5.0, 0.08),
          RandomInput("h2", 12.0, 0.1)]


def problem() -> korvan.Problem:
    layers = [korvan.Layer(500000, .35, 5), korvan.Layer(50000, .40, 12),
              korvan.Layer(20000, .45, 10), korvan.Layer(15000, .45, 20), korvan.Layer(10000, .45)]
    positions = [korvan.Position(x, 0, z, layer) for x in (0, 3.375, 6.75, 10.125, 13.5)
                 for z, layer in ((5, 1), (47, 5))]
    return korvan.Problem(layers=layers, positions=positions,
                          loads=[korvan.Load(9000, 5.35, 0, 0), korvan.Load(9000, 5.35, 13.5, 0)])


def allowable(model: korvan.design.TransferFunction, strain, modulus=None):
    """The model's N for arrays of strains (and moduli in psi)."""
    n = model.c * model.k1 * np.power(strain, -model.k2)
    return n if modulus is None or model.k3 == 0 else n * np.power(modulus, -model.k3)


def model_of(template: korvan.Problem, jobs: int, mode, repetitions: float):
    fatigue = korvan.design.transfer_function("asphalt-institute-fatigue")
    rutting = korvan.design.transfer_function("asphalt-institute-rutting")

    def outputs(eps_x, eps_y, gamma_xy, eps_z, e1):
        tension = -np.min(korvan.horizontal_tensile_strain(eps_x, eps_y, gamma_xy)[..., 0::2],
                          axis=-1)
        compression = np.max(eps_z[..., 1::2], axis=-1)
        damage = np.maximum(repetitions / allowable(fatigue, tension, e1),
                            repetitions / allowable(rutting, compression))
        return {"tension": tension, "compression": compression, "damage": damage}

    def every(x):
        n = len(x["E1"])
        moduli = np.column_stack([x[f"E{k}"] for k in range(1, 6)])
        thicknesses = np.tile([layer.thickness for layer in template.layers[:4]], (n, 1))
        thicknesses[:, 0], thicknesses[:, 1] = x["h1"], x["h2"]
        sweep = korvan.analyse_sweep(template, moduli=moduli, thicknesses=thicknesses,
                                     jobs=jobs, mode=mode)
        if sweep.errors:
            raise RuntimeError(f"{len(sweep.errors)} samples could not be analysed")
        return outputs(sweep.eps_x, sweep.eps_y, sweep.gamma_xy, sweep.eps_z, x["E1"])

    analyser = korvan.Analyser(mode)

    def one(x):
        layers = [korvan.Layer(x[f"E{k + 1}"], layer.poisson_ratio,
                               {0: x["h1"], 1: x["h2"]}.get(k, layer.thickness))
                  for k, layer in enumerate(template.layers)]
        r = analyser.analyse(dataclasses.replace(template, layers=layers))
        found = outputs(*(np.asarray(v) for v in (r.eps_x, r.eps_y, r.gamma_xy, r.eps_z)),
                        x["E1"])
        return {name: float(value) for name, value in found.items()}

    return every, one


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--samples", type=int, default=100000)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--mode", choices=sorted(MODES), default="checked")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--serial", type=int, default=200,
                        help="samples of the one-call-a-sample model")
    args = parser.parse_args()
    template = problem()
    every, one = model_of(template, args.jobs, MODES[args.mode], repetitions=1e6)

    best, summary = float("inf"), None
    for _ in range(args.repeat):
        start = time.perf_counter()
        summary = monte_carlo(every, INPUTS, args.samples, seed=1, vectorized=True)
        best = min(best, time.perf_counter() - start)
    damage = summary.outputs["damage"]
    p, error = summary.probability_at_most("damage", 1.0)
    print(f"{args.samples} samples, {args.mode} mode, {args.jobs} jobs: {best:.2f} s "
          f"({best / args.samples * 1e6:.1f} us a sample); damage mean {damage.mean:.4g} "
          f"sd {damage.sd:.4g}, P(damage <= 1) = {p:.4f} +- {error:.4f}")

    start = time.perf_counter()
    serial = monte_carlo(one, INPUTS, args.serial, seed=1)
    took = time.perf_counter() - start
    head = monte_carlo(every, INPUTS, args.serial, seed=1, vectorized=True)
    same = all(serial.outputs_sampled[k].tobytes() == head.outputs_sampled[k].tobytes()
               for k in serial.outputs_sampled)
    print(f"one call a sample, one thread: {took / args.serial * 1e6:.0f} us a sample "
          f"({args.serial} samples); the same bits as the sweep: {same}")


if __name__ == "__main__":
    main()
