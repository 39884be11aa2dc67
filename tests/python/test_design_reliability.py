"""korvan.design's reliability: the Sobol estimator against a closed form,
the same seed giving the same bits, and the closed forms of a homogeneous
half-space whose deflection is proportional to 1/E."""

import dataclasses
import math

import numpy as np
import pytest

import korvan
import korvan.design
from conftest import dual_wheel
from korvan.design import RandomInput, monte_carlo, sobol_indices


def test_sobol_indices_of_a_linear_model():
    # Y = X1 + 2 X2 (X3 has no effect), each X of sd 1: V = 5, S1 = 0.2, S2 = 0.8.
    inputs = [RandomInput(name, 1.0, 1.0) for name in ("x1", "x2", "x3")]
    indices = sobol_indices(lambda x: {"y": x["x1"] + 2 * x["x2"]}, inputs, samples=20000,
                            seed=3)
    for name, expected in (("x1", 0.2), ("x2", 0.8), ("x3", 0.0)):
        assert indices.first_order["y"][name] == pytest.approx(expected, abs=0.02)
        assert indices.total["y"][name] == pytest.approx(expected, abs=0.02)
    assert indices.evaluations == 20000 * 5


def test_the_same_seed_gives_the_same_bits():
    inputs = [RandomInput("e", 2.0, 0.3, "lognormal"), RandomInput("h", 4.0, 0.1)]
    model = lambda x: {"y": x["h"] / x["e"]}  # noqa: E731
    one, two = monte_carlo(model, inputs, 500, seed=11), monte_carlo(model, inputs, 500, seed=11)
    assert one.inputs.tobytes() == two.inputs.tobytes()
    assert one.outputs_sampled["y"].tobytes() == two.outputs_sampled["y"].tobytes()
    assert monte_carlo(model, inputs, 500, seed=12).inputs.tobytes() != one.inputs.tobytes()
    p, error = one.probability_at_most("y", 2.0)
    assert 0 < p < 1 and error == pytest.approx(math.sqrt(p * (1 - p) / 500))


def half_space(modulus, h1=4.0, h2=12.0):
    layers = [korvan.Layer(modulus, .35, h1), korvan.Layer(modulus, .35, h2),
              korvan.Layer(modulus, .35, 10), korvan.Layer(modulus, .35, 20),
              korvan.Layer(modulus, .35)]
    return korvan.Problem(layers=layers, loads=[korvan.Load(9000, 5.35, 0, 0)],
                          positions=[korvan.Position(0, 0, 0, layer=1)])


@pytest.fixture(scope="module")
def deflection():
    analyser = korvan.Analyser(korvan.AnalysisMode.FIXED)

    def model(x):
        result = analyser.analyse(half_space(x["E"], x.get("h1", 4.0), x.get("h2", 12.0)))
        return {"deflection": -float(result.u_z[0])}
    return model


def test_lognormal_modulus_gives_the_closed_form_mean_and_sd(deflection):
    mean_e, cov, n = 30000.0, 0.3, 2000
    u0 = deflection({"E": mean_e})["deflection"]
    summary = monte_carlo(deflection, [RandomInput("E", mean_e, cov, "lognormal")], n, seed=5)
    sigma2 = math.log1p(cov * cov)
    mu = math.log(mean_e) - sigma2 / 2
    # u = u0 E0 / E, and 1/E is lognormal with parameters -mu and sigma.
    mean = u0 * mean_e * math.exp(-mu + sigma2 / 2)
    sd = mean * math.sqrt(math.expm1(sigma2))
    values = summary.outputs_sampled["deflection"]
    out = summary.outputs["deflection"]
    assert abs(out.mean - mean) < 3 * out.standard_error
    # The standard error of the sd from the sample's fourth central moment.
    m4 = float(np.mean((values - values.mean()) ** 4))
    sd_error = math.sqrt((m4 - out.sd ** 4) / n) / (2 * out.sd)
    assert abs(out.sd - sd) < 3 * sd_error
    assert out.percentiles[50.0] == pytest.approx(u0 * mean_e * math.exp(-mu), rel=0.03)


def test_one_random_input_takes_the_whole_sobol_index(deflection):
    # A homogeneous half-space: the thicknesses change nothing.
    inputs = [RandomInput("E", 30000.0, 0.3, "lognormal"), RandomInput("h1", 4.0, 0.1),
              RandomInput("h2", 12.0, 0.1)]
    indices = sobol_indices(deflection, inputs, samples=3000, seed=8)
    assert indices.first_order["deflection"]["E"] == pytest.approx(1.0, abs=0.02)
    assert indices.total["deflection"]["E"] == pytest.approx(1.0, abs=0.02)
    for name in ("h1", "h2"):
        assert indices.first_order["deflection"][name] == pytest.approx(0.0, abs=0.02)
        assert indices.total["deflection"][name] == pytest.approx(0.0, abs=0.02)


@pytest.mark.parametrize("make, words", [
    (lambda: RandomInput("E", 30000, -0.1), "coefficient of variation -0.1 is below 0"),
    (lambda: RandomInput("E", -1, 0.1, "lognormal"), "must be above 0"),
    (lambda: RandomInput("E", 1, 0.1, "uniform"), "not normal or lognormal"),
    (lambda: RandomInput("E", float("nan"), 0.1), "not a finite number"),
    (lambda: monte_carlo(lambda x: {"y": 1.0}, [RandomInput("E", 1, .1)], samples=1),
     "samples = 1"),
    (lambda: monte_carlo(lambda x: {"y": 1.0 / 0.0 if False else float("inf")},
                         [RandomInput("E", 1, .1)], samples=10), "not a finite number"),
])
def test_bad_reliability_input_is_named(make, words):
    with pytest.raises(ValueError, match=words):
        make()


def dual_with_ten_positions():
    """conftest's dual wheel with ten positions: the bottom of the asphalt
    and the top of the subgrade at five points across the axle."""
    return dual_wheel(positions=[korvan.Position(x, 0, z, layer)
                                 for x in (0, 3.375, 6.75, 10.125, 13.5)
                                 for z, layer in ((4, 1), (46, 5))])


RANDOM_LAYERS = [RandomInput("E1", 500000, 0.25, "lognormal"), RandomInput("E5", 10000, 0.2,
                                                                            "lognormal"),
                 RandomInput("h1", 4.0, 0.08)]


def worst_strains(eps_h, eps_z):
    """The largest tension at the asphalt's bottom and compression on the
    subgrade over the positions (layer-1 and layer-5 positions alternate)."""
    return {"tension": -np.min(eps_h[..., 0::2], axis=-1), "compression":
            np.max(eps_z[..., 1::2], axis=-1)}


def test_a_vectorized_model_through_analyse_sweep_gives_the_bits_of_one_call_a_sample():
    problem = dual_with_ten_positions()
    analyser = korvan.Analyser(korvan.AnalysisMode.FIXED)

    def one(x):
        layers = list(problem.layers)
        layers[0] = korvan.Layer(x["E1"], .35, x["h1"])
        layers[4] = korvan.Layer(x["E5"], .45)
        result = analyser.analyse(dataclasses.replace(problem, layers=layers))
        found = worst_strains(np.asarray(result.eps_h), np.asarray(result.eps_z))
        return {name: float(value) for name, value in found.items()}

    def every(x):
        n = len(x["E1"])
        moduli = np.tile([l.modulus for l in problem.layers], (n, 1))
        moduli[:, 0], moduli[:, 4] = x["E1"], x["E5"]
        thicknesses = np.tile([l.thickness for l in problem.layers[:4]], (n, 1))
        thicknesses[:, 0] = x["h1"]
        sweep = korvan.analyse_sweep(problem, moduli=moduli, thicknesses=thicknesses, jobs=2,
                                     mode=korvan.AnalysisMode.FIXED)
        assert not sweep.errors
        return worst_strains(
            korvan.horizontal_tensile_strain(sweep.eps_x, sweep.eps_y, sweep.gamma_xy),
            sweep.eps_z)

    serial = monte_carlo(one, RANDOM_LAYERS, 40, seed=21)
    at_once = monte_carlo(every, RANDOM_LAYERS, 40, seed=21, vectorized=True)
    for name in ("tension", "compression"):
        assert at_once.outputs_sampled[name].tobytes() == serial.outputs_sampled[name].tobytes()
    assert at_once.outputs["tension"] == serial.outputs["tension"]
    indices = sobol_indices(every, RANDOM_LAYERS, 20, seed=4, vectorized=True)
    assert indices.evaluations == 20 * 5
    with pytest.raises(ValueError, match="one value for each sample"):
        monte_carlo(lambda x: {"y": np.zeros(3)}, RANDOM_LAYERS, 10, vectorized=True)


def test_a_dask_cluster_gives_the_serial_bits_for_the_same_seed():
    distributed = pytest.importorskip("distributed")
    problem = dual_with_ten_positions()

    # Defined here, so that the workers receive the function itself rather
    # than a name in a test module that they cannot import.
    def model(x):
        import korvan as k  # on the worker
        layers = list(problem.layers)
        layers[0] = k.Layer(x["E1"], .35, x["h1"])
        layers[4] = k.Layer(x["E5"], .45)
        result = k.analyse(dataclasses.replace(problem, layers=layers))
        return {"tension": -min(result.eps_h[0::2]), "compression": max(result.eps_z[1::2])}

    serial = monte_carlo(model, RANDOM_LAYERS, 24, seed=9)
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        on_cluster = monte_carlo(model, RANDOM_LAYERS, 24, seed=9, map=korvan.design.map_of(client))
    assert on_cluster.inputs.tobytes() == serial.inputs.tobytes()
    for name in ("tension", "compression"):
        assert on_cluster.outputs_sampled[name].tobytes() == serial.outputs_sampled[name].tobytes()
