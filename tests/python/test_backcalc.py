"""korvan.backcalculate and korvan.batch.backcalculate_many over the
library: noise-free basins give back their moduli, the numbers are the
program's bit for bit, roles are honoured, and every refusal names its
field and value; the batch is the same serially and on a Dask cluster."""

import json
import math
import os
import subprocess

import numpy as np
import pytest
from distributed import Client, LocalCluster

import korvan
import korvan.batch
import korvan.plot
from korvan._backcalc_json import read_backcalc_json
from conftest import bits, source

KORVAN_BACKCALC = os.environ.get("KORVAN_BACKCALC",
                                 str(source("build/backcalc_program/korvan-backcalc")))
OFFSETS = [0, 200, 300, 450, 600, 900, 1200, 1500, 1800]
TRUTH = [4200.0, 320.0, 75.0]


def structure(moduli=TRUTH, **changes) -> korvan.Problem:
    values = dict(layers=[korvan.Layer(moduli[0], .35, 180), korvan.Layer(moduli[1], .35, 250),
                          korvan.Layer(moduli[2], .45)], units="SI", title="THREE LAYERS")
    values.update(changes)
    return korvan.Problem(**values)


def basin(moduli=TRUTH, load=50.0) -> np.ndarray:
    """The deflections (µm, downwards) that korvan computes at the sensors."""
    problem = structure(moduli, loads=[korvan.Load(load, 150, 0, 0)],
                        positions=[korvan.Position(r, 0, 0, layer=1) for r in OFFSETS])
    return -korvan.analyse(problem, "accurate", 1e-10).u_z


def drops_of_the_example() -> tuple[korvan.Problem, list[korvan.Drop]]:
    problem = korvan.read_problem_document(source("examples/backcalc_structure_si.json"))[0]
    lines = source("examples/backcalc_drops_si.csv").read_text().splitlines()
    offsets = [float(x) for x in lines[1].split(",")[3:]]
    drops = []
    for line in lines[2:]:
        cells = line.split(",")
        drops.append(korvan.Drop(float(cells[1]), float(cells[2]), offsets,
                                 [float(x) for x in cells[3:]], station=cells[0]))
    return problem, drops


@pytest.mark.parametrize("seed_factor", [3.0, 1 / 3])
def test_noise_free_basins_give_back_their_moduli(seed_factor):
    drops = [korvan.Drop(load, 150, OFFSETS, basin(load=load)) for load in (40.0, 60.0)]
    fit = korvan.backcalculate(structure([m * seed_factor for m in TRUTH]), drops)
    assert fit.converged and fit.free_layers == (0, 1, 2)
    assert fit.moduli == pytest.approx(TRUTH, rel=1e-3)
    assert len(fit.fitted) == 2 and fit.fitted[1] == pytest.approx(drops[1].deflections, rel=1e-4)
    assert fit.intervals.shape == (3, 2)
    assert np.all(fit.intervals[:, 0] < fit.moduli) and np.all(fit.moduli < fit.intervals[:, 1])
    assert fit.correlation.shape == (3, 3) and np.allclose(np.diag(fit.correlation), 1)
    assert fit.forward_analyses > 0 and fit.rms_percent < .01


def test_the_numbers_are_the_programs_bit_for_bit(tmp_path):
    problem, drops = drops_of_the_example()
    done = subprocess.run([KORVAN_BACKCALC, "--bounds", "3=20:400", "--jobs", "2", "--json",
                           str(tmp_path / "r.json"), str(source("examples/backcalc_structure_si.json")),
                           str(source("examples/backcalc_drops_si.csv"))],
                          capture_output=True, text=True, stdin=subprocess.DEVNULL)
    assert done.returncode == 0, done.stderr
    document = json.loads((tmp_path / "r.json").read_text())
    fits = korvan.batch.backcalculate_many(problem, drops, bounds={2: (20, 400)})
    assert len(fits) == len(document["drops"]) == 16
    for fit, written in zip(fits, document["drops"]):
        assert np.array_equal(bits(fit.moduli), bits(written["moduli"]))
        assert np.array_equal(bits(fit.intervals), bits(written["intervals"]))
        assert np.array_equal(bits(fit.fitted[0]), bits(written["fitted"]))
        assert fit.rms_percent == written["rms_percent"]
        assert list(fit.warnings) == written["warnings"]
        assert [k + 1 for k in fit.undetermined] == written["undetermined"]
        assert fit.forward_analyses == written["forward_analyses"]


@pytest.mark.parametrize("profile", [False, True])
def test_profile_intervals_are_the_programs_bit_for_bit(tmp_path, profile):
    """Station 1150 of the example, whose asphalt and base the basin does
    not determine, and a station that it determines."""
    problem, drops = drops_of_the_example()
    lines = source("examples/backcalc_drops_si.csv").read_text().splitlines()
    chosen = [3, 10]  # stations 1150 and 1500
    (tmp_path / "d.csv").write_text("\n".join(lines[:2] + [lines[2 + k] for k in chosen]) + "\n")
    command = [KORVAN_BACKCALC, "--json", str(tmp_path / "r.json")]
    command += ["--profile-intervals"] if profile else []
    done = subprocess.run(command + [str(source("examples/backcalc_structure_si.json")),
                                     str(tmp_path / "d.csv")],
                          capture_output=True, text=True, stdin=subprocess.DEVNULL)
    assert done.returncode == 0, done.stderr
    written = json.loads((tmp_path / "r.json").read_text())["drops"]
    many = korvan.batch.backcalculate_many(problem, [drops[k] for k in chosen],
                                           profile_intervals=profile)
    for k, fit, drop in zip(chosen, many, written):
        one = korvan.backcalculate(problem, [drops[k]], profile_intervals=profile)
        for each in (fit, one):
            assert np.array_equal(bits(each.intervals), bits(drop["intervals"]))
            assert np.array_equal(bits(each.moduli), bits(drop["moduli"]))
            assert list(each.warnings) == drop["warnings"]
            assert [layer + 1 for layer in each.profiled] == drop["profiled"]
    read = [fit for _, _, fit, _ in read_backcalc_json(tmp_path / "r.json")]
    assert [fit.profiled for fit in read] == [fit.profiled for fit in many]
    undetermined, determined = many
    assert undetermined.undetermined == (0, 1) and determined.undetermined == ()
    assert undetermined.profiled == ((0, 1) if profile else ())
    assert determined.profiled == ()
    asks = [w.endswith("; ASK FOR PROFILE INTERVALS FOR AN INTERVAL THAT HOLDS")
            for w in undetermined.warnings]
    assert asks == [not profile] * 2
    if profile:  # the far ends lie further out than the linearised ones
        linear = korvan.backcalculate(problem, [drops[3]])
        assert undetermined.intervals[0, 1] != linear.intervals[0, 1]
        assert np.array_equal(bits(determined.intervals),
                              bits(korvan.backcalculate(problem, [drops[10]]).intervals))


def test_fixed_and_tied_layers_and_bounds_are_honoured():
    drop = korvan.Drop(50, 150, OFFSETS, basin())
    fixed = korvan.backcalculate(structure([9000, 900, TRUTH[2]]), [drop], free=[0, 1])
    assert fixed.moduli[2] == pytest.approx(TRUTH[2], rel=1e-12)
    assert np.isnan(fixed.intervals[2]).all() and fixed.free_layers == (0, 1)
    assert fixed.moduli[:2] == pytest.approx(TRUTH[:2], rel=1e-3)
    tied = korvan.backcalculate(structure([4000, 300, 100]), [drop], ties={1: 2})
    assert tied.moduli[1] == tied.moduli[2] and 1 not in tied.free_layers
    bounded = korvan.backcalculate(structure([6000, 300, 100]), [drop], bounds={0: (5000, None)})
    assert bounded.moduli[0] == pytest.approx(5000, rel=1e-6) and bounded.at_bound == (0,)
    assert any("BOUND" in warning for warning in bounded.warnings)


@pytest.mark.parametrize("drop, keywords, field, value", [
    (korvan.Drop(50, 0, OFFSETS, basin()), {}, "drops[0].radius", 0.0),
    (korvan.Drop(50, 150, [0, 300, 200, 450, 600, 900, 1200, 1500, 1800], basin()), {},
     "drops[0].offsets[2]", 200.0),
    (korvan.Drop(50, 150, OFFSETS[:2], basin()[:2]), {}, "drops[0].offsets", None),
    (korvan.Drop(50, 150, OFFSETS, basin()), {"bounds": {1: (400, 900)}}, "layers[1].lower", 400.0),
    (korvan.Drop(50, 150, OFFSETS, basin()), {"ties": {0: 1, 1: 0}}, "layers[0].tiedTo", 1),
])
def test_a_drop_or_role_that_cannot_be_fitted_names_its_field(drop, keywords, field, value):
    with pytest.raises(korvan.ProblemError) as raised:
        korvan.backcalculate(structure(), [drop], **keywords)
    assert raised.value.field == field
    if value is not None:
        assert raised.value.value == value
    assert raised.value.message


def test_a_basin_no_structure_fits_ends_with_its_flags():
    rising = basin()[::-1].copy()
    fit = korvan.backcalculate(structure(), [korvan.Drop(50, 150, OFFSETS, rising)])
    assert fit.rms_percent > 2 and fit.warnings
    assert all(math.isfinite(m) and m > 0 for m in fit.moduli)


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        yield client


def test_the_batch_is_the_same_serially_and_on_a_cluster(client, tmp_path):
    problem, drops = drops_of_the_example()
    drops[5] = korvan.Drop(50, 150, [0, 300, 200], [300, 250, 200], station="bad")
    serial = korvan.batch.backcalculate_many(problem, drops, errors="return")
    spread = korvan.batch.backcalculate_many(problem, drops, client=client, chunk_size=3,
                                             errors="return")
    assert isinstance(serial[5], korvan.ProblemError) and isinstance(spread[5], korvan.ProblemError)
    assert (spread[5].problem, spread[5].field) == (6, "drops[5].offsets[2]")
    for k, (a, b) in enumerate(zip(serial, spread)):
        if k == 5:
            continue
        assert np.array_equal(bits(a.moduli), bits(b.moduli))
        assert np.array_equal(bits(a.intervals), bits(b.intervals))
        assert a.drops[0] is drops[k] and b.drops[0] is drops[k]
        one = korvan.backcalculate(problem, [drops[k]])
        assert np.array_equal(bits(one.moduli), bits(a.moduli))
    with pytest.raises(korvan.ProblemError) as raised:
        korvan.batch.backcalculate_many(problem, drops, client=client, chunk_size=4)
    assert raised.value.problem == 6
    # The stations' figure of the fits that were made.
    fits = [fit for fit in serial if not isinstance(fit, korvan.ProblemError)]
    figure = korvan.plot.backcalculation(fits)
    figure.savefig(tmp_path / "stations.png")
    assert len(figure.axes) == 4  # three free layers and the RMS


def test_korvan_plot_draws_the_programs_json(tmp_path):
    lines = source("examples/backcalc_drops_si.csv").read_text().splitlines()
    (tmp_path / "d.csv").write_text("\n".join(lines[:5] + ["bad,50,0" + ",1" * 9]) + "\n")
    done = subprocess.run([KORVAN_BACKCALC, "--json", str(tmp_path / "r.json"),
                           str(source("examples/backcalc_structure_si.json")),
                           str(tmp_path / "d.csv")], capture_output=True, text=True,
                          stdin=subprocess.DEVNULL)
    assert done.returncode == 1
    plot = os.environ.get("KORVAN_PLOT", str(source("build/python/korvan-plot")))
    drawn = subprocess.run([plot, str(tmp_path / "r.json"), "--out", str(tmp_path / "f")],
                           capture_output=True, text=True, stdin=subprocess.DEVNULL)
    assert drawn.returncode == 1
    names = [os.path.basename(line) for line in drawn.stdout.splitlines()]
    assert names == ["r-001.png", "r-002.png", "r-003.png", "r-stations.png"]
    assert 'drop 4 (station "bad") is not drawn' in drawn.stderr
    again = subprocess.run([plot, str(tmp_path / "r.json"), "--out", str(tmp_path / "f")],
                           capture_output=True, text=True, stdin=subprocess.DEVNULL)
    assert again.returncode == 1 and "never overwrites" in again.stderr
