"""korvan.batch.analyse_many: serially and on a Dask LocalCluster of two
worker processes, the results of korvan.analyse() bit for bit in input
order; a refused problem and a dying worker fail the batch.

One cluster serves every test of this file: starting one costs seconds.
"""

import dataclasses
import os

import dask
import pytest
from distributed import Client, KilledWorker, LocalCluster

import korvan
import korvan.batch
from conftest import dual_wheel, mixed_problems, same_results


@pytest.fixture(scope="module")
def client():
    # One retry of a task whose worker died, then the batch fails.
    with dask.config.set({"distributed.scheduler.allowed-failures": 1}):
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            yield client


def test_serial_batch_is_analyse_of_each_problem():
    problems = mixed_problems()
    results = korvan.batch.analyse_many(problems)
    assert len(results) == len(problems)
    for problem, result in zip(problems, results):
        assert result.problem is problem
        assert same_results(result, korvan.analyse(problem))


@pytest.mark.parametrize("chunk_size, mode, tolerance", [
    (1, "fixed", None), (5, "fixed", None), (100, "fixed", None),
    (6, "fixed checked", None), (4, "accurate", 1e-7)])
def test_dask_batch_equals_the_serial_one(client, chunk_size, mode, tolerance):
    problems = mixed_problems()
    serial = korvan.batch.analyse_many(problems, mode=mode, tolerance=tolerance)
    spread = korvan.batch.analyse_many(problems, client=client, chunk_size=chunk_size, mode=mode,
                                       tolerance=tolerance)
    assert serial[0].mode.value == mode
    assert len(spread) == len(serial)
    for problem, a, b in zip(problems, serial, spread):
        assert b.problem is problem
        assert same_results(a, b)


def test_a_refused_problem_fails_the_batch_or_stands_in_its_place(client):
    problems = mixed_problems()
    problems[7] = dual_wheel(layers=[korvan.Layer(0, .35, 4)] + list(dual_wheel().layers[1:]))
    for run in (lambda **k: korvan.batch.analyse_many(problems, **k),
                lambda **k: korvan.batch.analyse_many(problems, client=client, chunk_size=4, **k)):
        with pytest.raises(korvan.ProblemError) as raised:
            run()
        assert (raised.value.problem, raised.value.field) == (8, "layers[0].modulus")
        kept = run(errors="return")
        assert isinstance(kept[7], korvan.ProblemError) and kept[7].problem == 8
        assert all(isinstance(r, korvan.Result) for i, r in enumerate(kept) if i != 7)


def test_arguments_are_checked_before_anything_is_sent(client):
    with pytest.raises(TypeError, match=r"problems\[1\]"):
        korvan.batch.analyse_many([dual_wheel(), "problem"], client=client)
    with pytest.raises(ValueError, match="chunk_size"):
        korvan.batch.analyse_many([dual_wheel()], client=client, chunk_size=0)
    with pytest.raises(ValueError, match="errors"):
        korvan.batch.analyse_many([dual_wheel()], errors="ignore")
    with pytest.raises(ValueError, match="THE TOLERANCE 0.5 IS OUTSIDE"):
        korvan.batch.analyse_many([dual_wheel()], client=client, mode="accurate", tolerance=.5)


class KillsItsWorker(str):
    """A text whose copy on a worker ends the worker's process as it is
    unpacked, as a worker that dies during a batch. A problem that korvan
    refuses travels as its reason, so this is the reason of one."""

    def __reduce__(self):
        return (os._exit, (1,))


def test_a_dying_worker_fails_the_batch(client):
    problems = mixed_problems()
    problems[20] = dataclasses.replace(problems[20], refusal=KillsItsWorker("DIES ON A WORKER"))
    with pytest.raises(KilledWorker):
        korvan.batch.analyse_many(problems, client=client, chunk_size=4, errors="return")
    # The cluster's nanny starts the workers again; the next batch is whole.
    again = korvan.batch.analyse_many(mixed_problems(), client=client, chunk_size=4)
    assert len(again) == 23
