"""Reliability: random inputs, Monte Carlo with a seed, and Sobol indices.

    from korvan.design import RandomInput, monte_carlo, sobol_indices
    inputs = [RandomInput("E1", 500000, cov=0.2, distribution="lognormal"),
              RandomInput("h1", 4, cov=0.05)]
    summary = monte_carlo(model, inputs, samples=2000, seed=1)
    summary.outputs["damage"].mean, summary.probability_at_most("damage", 1.0)

A model is a function of a dict {name: value} giving a dict {output: float}
(say the critical strains and the damage of a design case). The samples
come from NumPy's PCG64 generator seeded with `seed`: the same seed gives
the same bits. `map` spreads the model's calls: the built-in map (the
default, serial), a concurrent.futures executor's map (every core), or a
Dask client's (korvan.batch's cluster): map_of(client). A vectorized model
takes every sample at once (its inputs as arrays), for korvan.analyse_sweep.

Sobol indices: Saltelli's sampling (two independent matrices A and B and,
for each input i, A with its column i taken from B), the first-order index
by Saltelli's 2010 estimator S_i = mean(f_B (f_ABi - f_A)) / V and the
total index by Jansen's ST_i = mean((f_A - f_ABi)^2) / (2 V), V the
variance of f over A and B together, every f centred on its mean over A and
B first (which changes no index and lessens the noise of the first).
"""

from __future__ import annotations

import math
from dataclasses import dataclass, field

import numpy as np

__all__ = ["MonteCarloSummary", "OutputSummary", "RandomInput", "SobolIndices", "map_of",
           "monte_carlo", "sobol_indices"]

PERCENTILES = (5.0, 10.0, 50.0, 90.0, 95.0)


@dataclass(frozen=True)
class RandomInput:
    """An input with its mean and coefficient of variation (sd / mean, 0 or
    more), normal or lognormal (the lognormal's own mean and CoV are the
    ones given)."""

    name: str
    mean: float
    cov: float
    distribution: str = "normal"

    def __post_init__(self):
        for item, value in (("mean", self.mean), ("cov", self.cov)):
            if isinstance(value, bool) or not isinstance(value, (int, float)) or \
                    not math.isfinite(value):
                raise ValueError(f"random input {self.name}: {item} = {value!r} is not a finite "
                                 "number")
        if self.cov < 0:
            raise ValueError(f"random input {self.name}: the coefficient of variation "
                             f"{self.cov!r} is below 0")
        if self.distribution not in ("normal", "lognormal"):
            raise ValueError(f"random input {self.name}: distribution {self.distribution!r} is "
                             "not normal or lognormal")
        if self.distribution == "lognormal" and self.mean <= 0:
            raise ValueError(f"random input {self.name}: a lognormal input's mean "
                             f"{self.mean!r} must be above 0")

    def values(self, normals: np.ndarray) -> np.ndarray:
        """The input's values for standard normal deviates."""
        if self.distribution == "normal":
            return self.mean + self.mean * self.cov * normals
        sigma2 = math.log1p(self.cov * self.cov)
        mu = math.log(self.mean) - sigma2 / 2
        return np.exp(mu + math.sqrt(sigma2) * normals)


@dataclass(frozen=True)
class OutputSummary:
    mean: float
    sd: float
    standard_error: float  # of the mean: sd / sqrt(n)
    percentiles: dict  # {5.0: value, ...}


@dataclass(frozen=True)
class MonteCarloSummary:
    samples: int
    seed: int
    inputs: np.ndarray  # samples x inputs
    outputs_sampled: dict  # {output: array of samples}
    outputs: dict = field(default_factory=dict)  # {output: OutputSummary}

    def probability_at_most(self, output: str, limit: float = 1.0) -> tuple[float, float]:
        """P(output <= limit) and its sampling error sqrt(p (1 - p) / n)."""
        values = self.outputs_sampled[output]
        p = float(np.mean(values <= limit))
        return p, math.sqrt(p * (1 - p) / len(values))


@dataclass(frozen=True)
class SobolIndices:
    first_order: dict  # {output: {input: S_i}}
    total: dict  # {output: {input: ST_i}}
    evaluations: int


def map_of(client):
    """The map of a Dask client (korvan.batch's cluster), in order."""
    def mapped(function, items):
        return client.gather(client.map(function, list(items), pure=False))
    return mapped


def _check(inputs, samples, seed):
    if not inputs:
        raise ValueError("there is no random input")
    names = [i.name for i in inputs]
    if len(set(names)) != len(names):
        raise ValueError(f"random inputs named twice: {names}")
    if isinstance(samples, bool) or not isinstance(samples, int) or samples < 2:
        raise ValueError(f"samples = {samples!r} is not a whole number of 2 or more")
    if isinstance(seed, bool) or not isinstance(seed, int) or seed < 0:
        raise ValueError(f"seed = {seed!r} is not a whole number of 0 or more")


def _evaluate(model, inputs, matrix, map, vectorized):
    if vectorized:
        found = model({i.name: matrix[:, k].copy() for k, i in enumerate(inputs)})
        columns = {name: np.asarray(values, dtype=np.float64) for name, values in found.items()}
        for name, values in columns.items():
            if values.shape != (len(matrix),):
                raise ValueError(f"the model's output {name!r} has the shape {values.shape}, "
                                 f"not ({len(matrix)},): one value for each sample")
    else:
        results = list(map(model, [{i.name: float(v) for i, v in zip(inputs, row)}
                                   for row in matrix]))
        columns = {name: np.array([float(r[name]) for r in results], dtype=np.float64)
                   for name in results[0]}
    for name, values in columns.items():
        if not np.all(np.isfinite(values)):
            raise ValueError(f"the model's output {name!r} is not a finite number in every "
                             "sample")
    return columns


def _matrix(inputs, normals):
    return np.column_stack([i.values(normals[:, k]) for k, i in enumerate(inputs)])


def monte_carlo(model, inputs, samples=1000, seed=0, map=map,
                vectorized=False) -> MonteCarloSummary:
    """The model's outputs over `samples` draws of the inputs: each output's
    mean, sd, the standard error of the mean and percentiles (5, 10, 50, 90,
    95). With vectorized=True the model is called once, with {name: array of
    every sample's value}, and gives {output: array of one value a sample}:
    the way to analyse the samples in one call (korvan.analyse_sweep on the
    threads of this process) rather than one Python call a sample; map is
    not used then."""
    _check(inputs, samples, seed)
    normals = np.random.Generator(np.random.PCG64(seed)).standard_normal((samples, len(inputs)))
    matrix = _matrix(inputs, normals)
    sampled = _evaluate(model, inputs, matrix, map, vectorized)
    summaries = {}
    for name, values in sampled.items():
        sd = float(np.std(values, ddof=1))
        summaries[name] = OutputSummary(
            float(np.mean(values)), sd, sd / math.sqrt(samples),
            {p: float(np.percentile(values, p)) for p in PERCENTILES})
    return MonteCarloSummary(samples, seed, matrix, sampled, summaries)


def sobol_indices(model, inputs, samples=1000, seed=0, map=map,
                  vectorized=False) -> SobolIndices:
    """First-order and total Sobol indices of every output for every input,
    from samples * (len(inputs) + 2) model calls (one call of them all with
    vectorized=True, as for monte_carlo)."""
    _check(inputs, samples, seed)
    k = len(inputs)
    normals = np.random.Generator(np.random.PCG64(seed)).standard_normal((samples, 2 * k))
    a, b = normals[:, :k], normals[:, k:]
    blocks = [a, b]
    for i in range(k):
        ab = a.copy()
        ab[:, i] = b[:, i]
        blocks.append(ab)
    outputs = _evaluate(model, inputs, _matrix(inputs, np.vstack(blocks)), map, vectorized)
    first, total = {}, {}
    for name, values in outputs.items():
        f = values.reshape(k + 2, samples)
        # Centred on the mean of A and B: the same indices, less noise.
        f = f - np.mean(f[:2])
        fa, fb = f[0], f[1]
        variance = float(np.var(np.concatenate([fa, fb]), ddof=1))
        first[name], total[name] = {}, {}
        for i, random_input in enumerate(inputs):
            fab = f[2 + i]
            if variance == 0:
                s = st = 0.0
            else:
                s = float(np.mean(fb * (fab - fa)) / variance)
                st = float(np.mean((fa - fab) ** 2) / (2 * variance))
            first[name][random_input.name] = s
            total[name][random_input.name] = st
    return SobolIndices(first, total, samples * (k + 2))
