"""korvan.plot: the values drawn are the computed results."""

import re

import numpy as np
import pytest

import korvan
import korvan.plot
from conftest import bits, dual_wheel, source


def drawn(fig, gid: str):
    [line] = [artist for artist in fig.findobj() if artist.get_gid() == gid]
    return np.asarray(line.get_xdata(), dtype=float), np.asarray(line.get_ydata(), dtype=float)


def gids(fig, prefix: str) -> list:
    return [a.get_gid() for a in fig.findobj() if (a.get_gid() or "").startswith(prefix)]


@pytest.fixture(scope="module")
def dual_wheels():
    problem = korvan.read_data_file(source("examples/dual_wheel_partial_slip.dat"))[0]
    result = korvan.analyse(problem)
    return problem, result, korvan.plot.figure(problem, result, number=1)


def test_the_positions_are_drawn_with_their_results(dual_wheels):
    problem, result, fig = dual_wheels
    for n, offset in enumerate([(0.0, 0.0), (6.75, 0.0)]):
        own = [i for i, p in enumerate(problem.positions) if (p.x, p.y) == offset]
        for name, scale in (("sigma_z", 1.0), ("eps_x", 1e6), ("eps_z", 1e6)):
            x, y = drawn(fig, f"profile-results:{name}:{n}")
            assert np.array_equal(bits(x), bits(getattr(result, name)[own] * scale))
            assert np.array_equal(y, result.z[own])
    # Two surface positions are too few for a basin: it is computed, and the
    # two are marked on it with their own results.
    x, y = drawn(fig, "basin-results")
    assert np.array_equal(bits(y), bits(result.u_z[[0, 1]])) and list(x) == [0.0, 6.75]


def test_every_panel_has_a_title_and_axes_with_units(dual_wheels):
    _problem, _result, fig = dual_wheels
    section, plan, basin, sigma_z, eps_x, eps_z = fig.axes[:6]
    unit = re.compile(r", (in|psi|mils|microstrain)\b")
    for ax in (section, plan, basin, sigma_z, eps_x, eps_z):
        assert unit.search(ax.get_xlabel()), ax.get_xlabel()
    for ax in (section, plan, basin, sigma_z):
        assert unit.search(ax.get_ylabel()), ax.get_ylabel()
    for ax in (section, plan, basin, eps_x):
        assert ax.get_title()
    assert [eps_x.get_xlabel(), eps_z.get_xlabel()] == [
        "horizontal strain εx, microstrain\n(compression positive)",
        "vertical strain εz, microstrain\n(compression positive)"]
    assert fig.texts[0].get_text().startswith("Problem 1: DUAL WHEELS")


def test_computed_lines_are_analyses_of_their_points(dual_wheels):
    problem, result, fig = dual_wheels
    x, u_z = drawn(fig, "basin-computed")
    along_x = [korvan.Position(v, 0.0, 0.0, 1) for v in x]
    computed = korvan.analyse(korvan.Problem(layers=problem.layers, loads=problem.loads,
                                             interfaces=problem.interfaces, positions=along_x))
    assert np.array_equal(bits(u_z), bits(computed.u_z))
    assert x[0] < -40 and x[-1] > 13.5 + 40  # beyond both wheels

    profiles, offsets = korvan.plot.profile_data(problem)
    assert offsets == 2 and [(p.x, p.y) for p in profiles] == [(0.0, 0.0), (6.75, 0.0)]
    tops = [0.0, 5.0, 13.0, 23.0, 47.0]
    for n, profile in enumerate(profiles):
        points = [korvan.Position(profile.x, profile.y, z, int(k))
                  for z, k in zip(profile.z, profile.layer)]
        again = korvan.analyse(korvan.Problem(layers=problem.layers, loads=problem.loads,
                                              interfaces=problem.interfaces, positions=points))
        for name, scale in (("sigma_z", 1.0), ("eps_x", 1e6), ("eps_z", 1e6)):
            assert np.array_equal(bits(getattr(profile, name)), bits(getattr(again, name)))
            for k in range(1, 6):
                x, z = drawn(fig, f"profile-computed:{name}:{n}:{k}")
                inside = profile.layer == k
                assert np.array_equal(bits(x), bits(getattr(profile, name)[inside] * scale))
                # Each layer from its top to its bottom: both sides of each interface.
                assert z[0] == tops[k - 1] and (k == 5 or z[-1] == tops[k])
                if k == 5:
                    assert z[-1] >= 1.25 * 47.0 and z[-1] >= 60.0


def test_a_basin_of_the_problems_surface_positions():
    # Five surface positions on the line y = 2, given out of order, and others.
    on_line = [30.0, 0.0, 60.0, 10.0, 20.0]
    positions = [korvan.Position(x, 2.0, 0.0, 1) for x in on_line]
    positions += [korvan.Position(5.0, 40.0, 0.0, 1), korvan.Position(0.0, 2.0, 4.0, 1)]
    problem = dual_wheel(positions=positions)
    result = korvan.analyse(problem)
    basin = korvan.plot.basin_data(problem, result)
    assert not basin.computed and basin.direction == (1.0, 0.0)
    order = np.argsort(on_line)
    assert np.array_equal(basin.distance, np.sort(on_line))
    assert np.array_equal(bits(basin.u_z), bits(result.u_z[order]))
    fig = korvan.plot.figure(problem, result)
    distance, u_z = drawn(fig, "basin-results")
    assert np.array_equal(bits(u_z), bits(result.u_z[order]))
    assert gids(fig, "basin-computed") == []


@pytest.mark.parametrize("changes, offsets", [
    ({"positions": []}, 1),                                     # at the load centroid
    ({"loads": []}, 2),                                         # nothing pressing
    ({"positions": [korvan.Position(i % 10, i // 10, 3.0 * (i % 7), None if i % 7 else 1)
                    for i in range(50)]}, 4),                   # 50 offsets, 4 drawn
])
def test_figures_of_edge_problems_render(changes, offsets, tmp_path):
    problem = dual_wheel(**changes)
    fig = korvan.plot.figure(problem)
    fig.savefig(tmp_path / "edge.png")
    assert (tmp_path / "edge.png").read_bytes()[:4] == b"\x89PNG"
    assert len(gids(fig, "profile-computed:sigma_z:")) == 5 * offsets


def test_an_accurate_result_gets_accurate_lines():
    problem = korvan.read_data_file(source("examples/full_slip_buried.dat"))[0]
    result = korvan.analyse(problem, "accurate", 1e-7)
    fig = korvan.plot.figure(problem, result)
    assert korvan.plot.line_mode(result) == (korvan.AnalysisMode.ACCURATE, 1e-7)
    profiles, _ = korvan.plot.profile_data(problem, "accurate", 1e-7)
    for n, profile in enumerate(profiles):
        x, _z = drawn(fig, f"profile-computed:sigma_z:{n}:3")
        assert np.array_equal(bits(x), bits(profile.sigma_z[profile.layer == 3]))
    x, u_z = drawn(fig, "basin-computed")
    along_x = [korvan.Position(v, 0.0, 0.0, 1) for v in x]
    again = korvan.analyse(korvan.Problem(layers=problem.layers, loads=problem.loads,
                                          interfaces=problem.interfaces, positions=along_x),
                           "accurate", 1e-7)
    assert np.array_equal(bits(u_z), bits(again.u_z))
    assert "to a tolerance of 1e-07 (korvan --accurate)" in fig.texts[1].get_text()
    checked = korvan.plot.figure(problem, mode="fixed checked")
    assert "checked by the adaptive integration" in checked.texts[1].get_text()
