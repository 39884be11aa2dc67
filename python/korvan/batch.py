"""Many problems at once: serially, or spread over the workers of a Dask
cluster (dask.distributed, Debian's python3-distributed).

    from dask.distributed import Client
    import korvan.batch

    results = korvan.batch.analyse_many(problems)                    # serially
    with Client("tcp://scheduler-host:8786") as client:               # or LocalCluster()
        results = korvan.batch.analyse_many(problems, client=client)

Either way the results are those of korvan.analyse(), bit for bit, in the
order of the problems. Every worker needs korvan installed (the same
version) in the interpreter it runs.

backcalculate_many(problem, drops, client=client) fits each drop on its own,
as korvan.backcalculate(problem, [drop], ...) does, on the cluster alike.
"""

from __future__ import annotations

import pickle
from typing import Iterable, Sequence

from . import _backcalc
from ._analysis import Analyser, Refused, natives, outcomes_of, result_or_error
from ._errors import ProblemError
from ._modes import AnalysisMode, choice
from ._problem import Problem

DEFAULT_CHUNK_SIZE = 100


def _chunks(items: Sequence, size: int) -> list:
    return [items[start:start + size] for start in range(0, len(items), size)]


def _packed(value) -> bytes:
    return pickle.dumps(value, protocol=pickle.HIGHEST_PROTOCOL)


def analyse_chunk(chunk: bytes) -> bytes:
    """On a worker: the outcomes of a chunk of problems, with one Analyser
    for the chunk. The chunk is (mode code, tolerance, the problems as the
    extension takes them: natives()); it and the outcomes travel as one
    pickled bytes object each, which Dask sends as one piece (a list of
    results would go as a piece for each of their arrays, far slower)."""
    code, tolerance, items = pickle.loads(chunk)
    return _packed(outcomes_of(items, code, tolerance))


def _on_cluster(client, problems: list[Problem], chunk_size: int, code: int,
                tolerance: float | None) -> list:
    """The results of the problems from the cluster, each chunk taken in as
    it is done, while the others are still analysed."""
    from distributed import as_completed

    chunks = _chunks(problems, chunk_size)
    futures = client.map(analyse_chunk,
                         [_packed((code, tolerance, natives(chunk))) for chunk in chunks],
                         pure=False)
    place = {future.key: i for i, future in enumerate(futures)}
    results: list = [None] * len(problems)
    try:
        for future, packed in as_completed(futures, with_results=True):
            found = pickle.loads(packed)
            i = place[future.key]
            first = i * chunk_size
            if len(found) != len(chunks[i]):
                raise RuntimeError(f"the cluster returned {len(found)} results for the "
                                   f"{len(chunks[i])} problems from {first + 1}")
            for k, (problem, outcome) in enumerate(zip(chunks[i], found)):
                results[first + k] = result_or_error(outcome, problem, first + k + 1)
    except BaseException:
        client.cancel(futures)
        raise
    return results


def analyse_many(problems: Iterable[Problem], client=None, chunk_size: int = DEFAULT_CHUNK_SIZE,
                 errors: str = "raise", mode=AnalysisMode.CHECKED,
                 tolerance: float | None = None) -> list:
    """The Result of each problem, in the order of the problems, as
    korvan.analyse(problem, mode, tolerance) gives it: by default checked,
    with korvan's warnings (AnalysisMode.FIXED for the fixed stepping
    alone).

    Without a client the problems are analysed here, one after the other.
    With a dask.distributed Client they are sent in chunks of chunk_size
    problems to the cluster's workers, each chunk one task; the call waits
    for every chunk. When a task fails (a worker dies as often as the
    cluster allows, distributed.scheduler.allowed-failures), the tasks still
    waiting are cancelled and the worker's error is raised: a batch never
    returns part of its results.

    A problem that cannot be analysed raises its ProblemError, numbered by
    its place in the list from 1 (errors="raise"), or stands as that
    ProblemError at its place in the list (errors="return"). Each chunk is
    analysed with an Analyser of its own, so the checked and the accurate
    mode make their workspace once a chunk.
    """
    if errors not in ("raise", "return"):
        raise ValueError(f"errors = {errors!r}: give \"raise\" or \"return\"")
    if isinstance(chunk_size, bool) or not isinstance(chunk_size, int) or chunk_size < 1:
        raise ValueError(f"chunk_size = {chunk_size!r}: give a whole number of 1 or more")
    problems = list(problems)
    for i, problem in enumerate(problems):
        if not isinstance(problem, Problem):
            raise TypeError(f"problems[{i}] = {problem!r} is not a korvan.Problem")

    analyser = Analyser(mode, tolerance)  # a choice is refused here, not on the workers
    if client is None:
        results = [result_or_error(outcome, problem, number) for number, (problem, outcome)
                   in enumerate(zip(problems, analyser.outcomes(problems)), start=1)]
    else:
        _mode, code, tolerance = choice(mode, tolerance)
        results = _on_cluster(client, problems, chunk_size, code, tolerance)
    if errors == "raise":
        for item in results:
            if isinstance(item, ProblemError):
                raise item
    return results


def _fit_outcomes(problem: Problem, drops: Sequence, table: list, max_iterations: int,
                  profile_intervals: bool) -> list:
    """The extension's dict of each drop's own fit, or a Refused (which,
    unlike the extension's Error, pickles)."""
    found = []
    for drop in drops:
        native = _backcalc.fit_native(problem, (drop,), table, max_iterations,
                                      profile_intervals)
        found.append(Refused(native.kind, native.message, native.field)
                     if isinstance(native, _backcalc._korvan.Error) else native)
    return found


def backcalculate_chunk(chunk: bytes) -> bytes:
    """On a worker: the fits of a chunk of drops, each on its own. The chunk
    is (problem, drops, roles, max_iterations, profile_intervals), pickled
    as one piece."""
    problem, drops, table, max_iterations, profile_intervals = pickle.loads(chunk)
    return _packed(_fit_outcomes(problem, drops, table, max_iterations, profile_intervals))


def _fit_of(problem: Problem, drop, table: list, outcome, number: int):
    if isinstance(outcome, Refused):
        field = outcome.field.replace("drops[0]", f"drops[{number - 1}]")
        return ProblemError(outcome.message, kind=outcome.kind, field=field,
                            value=_backcalc._field_value(outcome.field, problem, (drop,), table),
                            problem=number)
    return _backcalc.result_of(problem, (drop,), table, outcome)


def backcalculate_many(problem: Problem, drops: Iterable, client=None, free=None, bounds=None,
                       ties=None, chunk_size: int = DEFAULT_CHUNK_SIZE, errors: str = "raise",
                       max_iterations: int = 100, profile_intervals: bool = False) -> list:
    """The korvan.Backcalculation of each drop fitted on its own, in the
    order of the drops: what korvan.backcalculate(problem, [drop], free,
    bounds, ties, max_iterations, profile_intervals) gives, bit for bit.

    Without a client the drops are fitted here, one after the other; with a
    dask.distributed Client they go in chunks of chunk_size drops to the
    cluster's workers, each chunk one task, as analyse_many's problems do
    (a task that fails cancels the others and raises). A drop that cannot
    be fitted raises its ProblemError, whose problem is the drop's place in
    the list from 1 and whose field names it ("drops[4].offsets")
    (errors="raise"), or stands as that ProblemError at its place
    (errors="return").
    """
    if errors not in ("raise", "return"):
        raise ValueError(f"errors = {errors!r}: give \"raise\" or \"return\"")
    if isinstance(chunk_size, bool) or not isinstance(chunk_size, int) or chunk_size < 1:
        raise ValueError(f"chunk_size = {chunk_size!r}: give a whole number of 1 or more")
    problem, drops, table = _backcalc.checked(problem, drops, free, bounds, ties, max_iterations,
                                              profile_intervals)
    if client is None:
        outcomes = _fit_outcomes(problem, drops, table, max_iterations, profile_intervals)
    else:
        from distributed import as_completed

        chunks = _chunks(drops, chunk_size)
        futures = client.map(backcalculate_chunk,
                             [_packed((problem, chunk, table, max_iterations, profile_intervals))
                              for chunk in chunks], pure=False)
        place = {future.key: i for i, future in enumerate(futures)}
        outcomes = [None] * len(drops)
        try:
            for future, packed in as_completed(futures, with_results=True):
                found = pickle.loads(packed)
                i = place[future.key]
                if len(found) != len(chunks[i]):
                    raise RuntimeError(f"the cluster returned {len(found)} fits for the "
                                       f"{len(chunks[i])} drops from {i * chunk_size + 1}")
                outcomes[i * chunk_size:i * chunk_size + len(found)] = found
        except BaseException:
            client.cancel(futures)
            raise
    results = [_fit_of(problem, drop, table, outcome, number)
               for number, (drop, outcome) in enumerate(zip(drops, outcomes), start=1)]
    if errors == "raise":
        for item in results:
            if isinstance(item, ProblemError):
                raise item
    return results
