"""korvan.analyse_many and korvan.analyse_sweep: problems on several threads
of this process, the results of korvan.analyse() bit for bit in input
order; a refused problem or variant stands as its ProblemError in its place
while the others are analysed; bad arguments refused before any analysis."""

import dataclasses
import threading
import time

import numpy as np
import pytest

import korvan
from conftest import bits, dual_wheel, mixed_problems, same_results


def with_refusals() -> list:
    """mixed_problems() with a problem that the analysis refuses (at 8) and
    one that korvan refuses as its data file gave it (at 15)."""
    problems = mixed_problems()
    problems[7] = dual_wheel(layers=[korvan.Layer(0, .35, 4)] + list(dual_wheel().layers[1:]))
    problems[14] = dataclasses.replace(problems[14], refusal="MORE THAN 50 POSITIONS")
    return problems


@pytest.mark.parametrize("mode, tolerance", [
    ("fixed", None), ("fixed checked", None), ("accurate", 1e-7)])
def test_every_job_count_gives_analyse_of_each_problem_in_order(mode, tolerance):
    problems = with_refusals()
    serial = [korvan.analyse(p, mode, tolerance) if i not in (7, 14) else None
              for i, p in enumerate(problems)]
    for jobs in (1, 2, 3, 8, None):
        found = korvan.analyse_many(problems, jobs=jobs, mode=mode, tolerance=tolerance)
        assert len(found) == len(problems)
        for i, (problem, result) in enumerate(zip(problems, found)):
            if i in (7, 14):
                assert isinstance(result, korvan.ProblemError), (jobs, i)
                continue
            assert result.problem is problem
            assert same_results(result, serial[i]), (jobs, i)
        assert (found[7].problem, found[7].kind, found[7].field, found[7].value) == \
            (8, "invalid problem", "layers[0].modulus", 0)
        assert (found[14].problem, found[14].kind) == (15, "not analysed")


def test_no_problems_give_no_results():
    assert korvan.analyse_many([], jobs=4) == []
    assert korvan.analyse_many(iter([dual_wheel()]))[0].values.shape == (6, 24)


@pytest.mark.parametrize("arguments, error", [
    (dict(jobs=0), ValueError), (dict(jobs=-2), ValueError), (dict(jobs=1.5), TypeError),
    (dict(jobs=True), TypeError), (dict(jobs="2"), TypeError),
    (dict(mode="slow"), ValueError), (dict(mode="accurate", tolerance=0.5), ValueError),
    (dict(mode="fixed", tolerance=1e-6), ValueError)])
def test_bad_arguments_are_refused(arguments, error):
    with pytest.raises(error):
        korvan.analyse_many([dual_wheel()], **arguments)
    with pytest.raises(error):
        korvan.analyse_sweep(dual_wheel(), moduli=[[1e5] * 5], **arguments)


def test_an_item_that_is_no_problem_is_refused():
    with pytest.raises(TypeError, match=r"problems\[1\]"):
        korvan.analyse_many([dual_wheel(), "dual wheel"])


def sweep_arrays(variants: int):
    k = np.arange(variants)
    moduli = np.tile([500000.0, 50000, 20000, 15000, 10000], (variants, 1))
    moduli[:, 0] *= 0.5 + 0.1 * k
    moduli[:, 4] /= 1 + 0.05 * k
    thicknesses = np.tile([4.0, 12, 10, 20], (variants, 1))
    thicknesses[:, 0] += 0.25 * k
    ratios = np.tile([.35, .40, .45, .45, .45], (variants, 1))
    return moduli, ratios, thicknesses


@pytest.mark.parametrize("mode, tolerance", [("fixed checked", None), ("accurate", 1e-6)])
def test_a_sweep_is_analyse_of_each_variant(mode, tolerance):
    template = dual_wheel()
    moduli, ratios, thicknesses = sweep_arrays(12)
    moduli[5, 1] = 0.0       # refused: the modulus of layer 2
    ratios[9, 2] = 0.6       # refused: the Poisson's ratio of layer 3
    for jobs in (1, 4):
        sweep = korvan.analyse_sweep(template, moduli=moduli, poisson_ratios=ratios,
                                     thicknesses=thicknesses, jobs=jobs, mode=mode,
                                     tolerance=tolerance)
        assert len(sweep) == 12 and sweep.values.shape == (12, 6, 24)
        assert sorted(sweep.errors) == [5, 9]
        assert (sweep.errors[5].problem, sweep.errors[5].field, sweep.errors[5].value) == \
            (6, "layers[1].modulus", 0.0)
        assert sweep.errors[9].field == "layers[2].poisson_ratio"
        for i in (5, 9):
            assert np.isnan(sweep.values[i]).all() and not sweep.layers[i].any()
        for i in range(12):
            if i in (5, 9):
                continue
            variant = sweep.variant(i)
            assert variant.layers[0].thickness == 4.0 + 0.25 * i
            result = korvan.analyse(variant, mode, tolerance)
            assert np.array_equal(bits(sweep.values[i]), bits(result.values)), (jobs, i)
            assert np.array_equal(sweep.layers[i], result.layer)
            assert np.array_equal(bits(sweep.estimated_relative_error[i]),
                                  bits(result.estimated_relative_error))
            assert tuple(w for v, w in sweep.warnings if v == i) == result.warnings
        assert np.array_equal(bits(sweep.eps_z), bits(sweep.values[:, :, 11]))
        assert not sweep.values.flags.writeable


def test_a_sweep_keeps_the_values_of_the_arrays_left_out():
    template = dual_wheel()
    moduli, _ratios, _thicknesses = sweep_arrays(3)
    sweep = korvan.analyse_sweep(template, moduli=moduli, mode="fixed")
    assert sweep.variant(2).layers[0] == korvan.Layer(moduli[2, 0], .35, 4.0)
    assert np.isnan(sweep.estimated_relative_error).all()
    assert np.array_equal(bits(sweep.values[1]),
                          bits(korvan.analyse(sweep.variant(1), "fixed").values))


@pytest.mark.parametrize("arguments, error, words", [
    (dict(), ValueError, "give moduli"),
    (dict(moduli=np.ones((3, 4))), ValueError, r"\(variants, 5\)"),
    (dict(thicknesses=np.ones((3, 5))), ValueError, r"\(variants, 4\)"),
    (dict(moduli=np.ones(5)), ValueError, r"\(variants, 5\)"),
    (dict(moduli=np.ones((3, 5)), thicknesses=np.ones((2, 4))), ValueError, "moduli 3"),
    (dict(moduli=[["stiff"] * 5]), TypeError, "moduli"),
    (dict(moduli=[[object()] * 5]), TypeError, "moduli"),
    (dict(thicknesses=[[4, 12, np.inf, 20]]), ValueError, r"thicknesses\[0, 2\] = inf"),
])
def test_a_sweep_refuses_arrays_it_cannot_use(arguments, error, words):
    with pytest.raises(error, match=words):
        korvan.analyse_sweep(dual_wheel(), **arguments)


def test_a_sweep_refuses_a_template_that_is_no_problem_or_refused():
    with pytest.raises(TypeError):
        korvan.analyse_sweep("dual wheel", moduli=np.ones((1, 5)))
    refused = dataclasses.replace(dual_wheel(), refusal="MORE THAN 20 LOADED AREAS")
    with pytest.raises(korvan.ProblemError, match="MORE THAN 20"):
        korvan.analyse_sweep(refused, moduli=np.ones((1, 5)))


def count_while_analysing(problems) -> tuple:
    """How often a Python thread counts while another is inside analyse_many,
    and how long that took."""
    started, ended = threading.Event(), threading.Event()

    def analyse():
        started.set()
        korvan.analyse_many(problems, jobs=2, mode="accurate")
        ended.set()

    thread = threading.Thread(target=analyse)
    begin = time.perf_counter()
    thread.start()
    started.wait()
    counted = 0
    while not ended.is_set():
        counted += 1
    took = time.perf_counter() - begin
    thread.join()
    return counted, took


def test_the_gil_is_released_while_the_problems_are_analysed():
    # A Python thread counts while another is inside analyse_many: with the
    # GIL held it would count only in the few milliseconds of a switch.
    # Enough problems to take some tenths of a second on two threads: the
    # list doubles until it does, so that a faster engine or machine still
    # gives that.
    problems = mixed_problems() * 40
    counted, took = count_while_analysing(problems)
    for _ in range(6):
        if took > 0.3:
            break
        problems = problems * 2
        counted, took = count_while_analysing(problems)
    # Some 15 million a second when the thread has the interpreter to
    # itself, some 150,000 when it has it only at the switches of the
    # conversion, with the GIL held while waiting.
    assert took > 0.2, "too little work to tell"
    assert counted > 1000000 * took, (counted, took)


def three_layer_si() -> korvan.Problem:
    """Three layers in SI units, frictionless under the asphalt: a structure
    that only the adaptive integration analyses."""
    return korvan.Problem(
        [korvan.Layer(3000, .35, 150), korvan.Layer(250, .4, 300), korvan.Layer(60, .45)],
        loads=[korvan.Load(40, 150, 0, 0)],
        positions=[korvan.Position(0, 0, 150, 1), korvan.Position(170, 0, 300)],
        interfaces=[korvan.Interface.full_slip(), korvan.Interface.bonded()],
        units="SI")


def test_general_structures_are_analysed_as_analyse_does():
    problems = [three_layer_si(), dual_wheel(), three_layer_si()]
    found = korvan.analyse_many(problems, jobs=2)
    for problem, result in zip(problems, found):
        alone = korvan.analyse(problem)
        assert result.units == alone.units
        assert np.array_equal(bits(result.values), bits(alone.values))
    moduli = np.array([[3000.0, 250.0, 60.0], [2000.0, 200.0, 50.0]])
    thicknesses = np.array([[150.0, 300.0], [120.0, 250.0]])
    sweep = korvan.analyse_sweep(three_layer_si(), moduli=moduli, thicknesses=thicknesses, jobs=2)
    assert sweep.values.shape == (2, 2, 24)
    for i in range(2):
        alone = korvan.analyse(sweep.variant(i))
        assert sweep.variant(i).layers[1].thickness == thicknesses[i, 1]
        assert np.array_equal(bits(sweep.values[i]), bits(alone.values))
    with pytest.raises(ValueError, match=r"\(variants, 3\)"):
        korvan.analyse_sweep(three_layer_si(), moduli=np.ones((1, 5)))
