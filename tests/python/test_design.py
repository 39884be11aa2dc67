"""korvan.design: the transfer functions against their quoted values, the
critical responses against the library's analysis at the points found, and
the refusals."""

import math

import pytest

import korvan
import korvan.design


def structure(loads):
    return korvan.Problem(
        layers=[korvan.Layer(500000, .35, 4), korvan.Layer(50000, .40, 12),
                korvan.Layer(20000, .45, 10), korvan.Layer(15000, .45, 20),
                korvan.Layer(10000, .45)],
        loads=loads)


@pytest.mark.parametrize("name, strain, modulus, expected", [
    ("asphalt-institute-fatigue", 1e-4, 500000, 1.5776e7),
    ("asphalt-institute-rutting", 2e-4, None, 4.959e7),
    ("shell-rutting", 2.8e-4, None, 1e8),
])
def test_named_models_give_the_quoted_repetitions(name, strain, modulus, expected):
    function = korvan.design.transfer_function(name)
    assert function.allowable(strain, modulus) == pytest.approx(expected, rel=1e-4)


def test_coefficients_replace_the_models():
    fatigue = korvan.design.transfer_function("asphalt-institute-fatigue")
    c = 10 ** (4.84 * (11 / 16 - 0.69))
    assert fatigue.allowable(1e-4, 500000, air_voids=5, binder_volume=11) == pytest.approx(
        1.5776e7 * c, rel=1e-4)
    assert fatigue.allowable(1e-4, 500000, C=2) == pytest.approx(2 * 1.5776e7, rel=1e-4)
    own = korvan.design.power_law("own", "rutting", 2.0, 3.0, 1.0)
    assert own.allowable(1e-2, 4.0) == pytest.approx(2.0 * 1e6 / 4.0)


@pytest.mark.parametrize("call, words", [
    (lambda: korvan.design.transfer_function("fatigue"), "UNKNOWN TRANSFER FUNCTION"),
    (lambda: korvan.design.power_law("own", "rutting", -1, 3), "k1"),
    (lambda: korvan.design.transfer_function("shell-rutting").allowable(-2e-4), "strain"),
    (lambda: korvan.design.transfer_function("asphalt-institute-fatigue").allowable(1e-4),
     "modulus"),
    (lambda: korvan.design.transfer_function("asphalt-institute-rutting").allowable(
        2e-4, k2=0), "k2"),
])
def test_refusals_name_the_item(call, words):
    with pytest.raises(ValueError, match=words):
        call()
    with pytest.raises(TypeError, match="unknown coefficient 'k9'"):
        korvan.design.transfer_function("shell-rutting").allowable(2e-4, k9=1)


def test_critical_responses_are_the_analysis_at_the_points_found():
    problem = structure([korvan.Load(9000, 5.35, 0, 0), korvan.Load(9000, 5.35, 13.5, 0)])
    found = korvan.design.critical_responses(problem, bound_layers=(1, 2))
    assert [(r.kind, r.layer, r.z) for r in found] == [
        ("horizontal_tensile", 1, 4.0), ("horizontal_tensile", 2, 16.0),
        ("vertical_compressive", 5, 46.0)]
    at = korvan.Problem(layers=problem.layers, loads=problem.loads,
                        positions=[korvan.Position(r.x, r.y, r.z, r.layer) for r in found])
    result = korvan.analyse(at)
    assert found[0].value == pytest.approx(-result.eps_h[0], rel=1e-12)
    assert found[2].value == pytest.approx(result.eps_z[2], rel=1e-12)
    assert all(0 <= r.estimated_relative_error < 1e-3 for r in found)


def test_critical_responses_refusals():
    problem = structure([korvan.Load(9000, 5.35, 0, 0)])
    with pytest.raises(korvan.ProblemError) as refused:
        korvan.design.critical_responses(problem, bound_layers=(5,))
    assert refused.value.field == "boundLayers[0]"
    assert [(r.layer, r.z) for r in korvan.design.critical_responses(
        problem, unbound_layers=(2,))][1:] == [(5, 46.0), (2, 4.0)]
    with pytest.raises(korvan.ProblemError, match="NO LOADED AREA"):
        korvan.design.critical_responses(structure([]))
    assert not math.isnan(korvan.design.critical_responses(problem, subgrade_layer=4)[-1].value)


def test_critical_responses_in_si_units():
    us = structure([korvan.Load(9000, 5.35, 0, 0), korvan.Load(9000, 5.35, 13.5, 0)])
    kn, mm, mpa = 4.4482216152605e-3, 25.4, 6.894757293168361e-3
    si = korvan.Problem(
        layers=[korvan.Layer(l.modulus * mpa, l.poisson_ratio,
                             None if l.thickness is None else l.thickness * mm)
                for l in us.layers],
        loads=[korvan.Load(9000 * kn, 5.35 * mm, x * mm, 0) for x in (0, 13.5)], units="SI")
    found_us = korvan.design.critical_responses(us)
    found_si = korvan.design.critical_responses(si)
    for a, b in zip(found_us, found_si):
        assert b.value == pytest.approx(a.value, rel=2e-3)
        assert b.z == pytest.approx(a.z * mm, rel=1e-12)


def test_a_three_layer_structure_and_its_damage_in_si_units_as_in_us():
    three = korvan.Problem(layers=[korvan.Layer(500000, .35, 4), korvan.Layer(50000, .40, 12),
                                   korvan.Layer(10000, .45)],
                           loads=[korvan.Load(9000, 5.35, 0, 0)])
    found = korvan.design.critical_responses(three)
    assert [(r.kind, r.layer, r.z) for r in found] == [
        ("horizontal_tensile", 1, 4.0), ("vertical_compressive", 3, 16.0)]
    kn, mm, mpa = 4.4482216152605e-3, 25.4, 6.894757293168361e-3
    si = korvan.Problem(layers=[korvan.Layer(500000 * mpa, .35, 4 * mm),
                                korvan.Layer(50000 * mpa, .40, 12 * mm),
                                korvan.Layer(10000 * mpa, .45)], units="SI")
    us = korvan.Problem(layers=three.layers)
    cases = [korvan.design.DesignCase(structure, [korvan.design.LoadGroup(
        "single", [korvan.Load(9000 * f, 5.35 * g, 0, 0)], 100000)])
        for structure, f, g in ((us, 1, 1), (si, kn, mm))]
    damage_us, damage_si = (korvan.design.check_design(c) for c in cases)
    for a, b in zip(damage_us.modes, damage_si.modes):
        assert b.damage == pytest.approx(a.damage, rel=1e-6)
