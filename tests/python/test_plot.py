"""korvan.plot: the values drawn are the computed results."""

import re

import numpy as np
import pytest

import korvan
import korvan.batch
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
        for name, scale in (("sigma_z", 1.0), ("eps_h", 1e6), ("eps_z", 1e6)):
            x, y = drawn(fig, f"profile-results:{name}:{n}")
            assert np.array_equal(bits(x), bits(getattr(result, name)[own] * scale))
            assert np.array_equal(y, result.z[own])
    # Two surface positions are too few for a basin: it is computed, and the
    # two are marked on it with their own results.
    x, y = drawn(fig, "basin-results")
    assert np.array_equal(bits(y), bits(result.u_z[[0, 1]])) and list(x) == [0.0, 6.75]


def test_every_panel_has_a_title_and_axes_with_units(dual_wheels):
    _problem, _result, fig = dual_wheels
    section, plan, basin, sigma_z, eps_h, eps_z = fig.axes[:6]
    unit = re.compile(r", (in|psi|mils|microstrain)\b")
    for ax in (section, plan, basin, sigma_z, eps_h, eps_z):
        assert unit.search(ax.get_xlabel()), ax.get_xlabel()
    for ax in (section, plan, basin, sigma_z):
        assert unit.search(ax.get_ylabel()), ax.get_ylabel()
    for ax in (section, plan, basin, eps_h):
        assert ax.get_title()
    assert [eps_h.get_xlabel(), eps_z.get_xlabel()] == [
        "largest horizontal tensile strain εh, microstrain\n(compression positive)",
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
        for name, scale in (("sigma_z", 1.0), ("eps_h", 1e6), ("eps_z", 1e6)):
            assert np.array_equal(bits(getattr(profile, name)), bits(getattr(again, name)))
            for k in range(1, 6):
                x, z = drawn(fig, f"profile-computed:{name}:{n}:{k}")
                inside = profile.layer == k
                assert np.array_equal(bits(x), bits(getattr(profile, name)[inside] * scale))
                # Each layer from its top to its bottom: both sides of each interface.
                assert z[0] == tops[k - 1] and (k == 5 or z[-1] == tops[k])
                if k == 5:
                    assert z[-1] >= 1.25 * 47.0 and z[-1] >= 60.0


def test_the_largest_horizontal_tensile_strain_is_the_least_principal_horizontal_one(problem):
    result = korvan.analyse(problem)
    tensor = np.array([[[ex, g / 2], [g / 2, ey]] for ex, ey, g in
                       zip(result.eps_x, result.eps_y, result.gamma_xy)])
    least = np.linalg.eigvalsh(tensor)[:, 0]
    assert np.allclose(result.eps_h, least, rtol=1e-12, atol=1e-18)
    assert np.all(result.eps_h <= np.minimum(result.eps_x, result.eps_y) + 1e-18)
    assert np.array_equal(korvan.horizontal_tensile_strain(result.eps_x, result.eps_y,
                                                           result.gamma_xy), result.eps_h)


def test_the_design_values_are_the_extremes_of_their_points_and_drawn(dual_wheels):
    problem, result, fig = dual_wheels
    design = korvan.plot.design_values(problem)
    points = korvan.plot.design_points(problem)
    assert design.points == len(points) and (0.0, 0.0) in points and (6.75, 0.0) in points

    def at(z, layer):
        return korvan.batch.analyse_many(
            [korvan.Problem(layers=problem.layers, loads=problem.loads,
                            interfaces=problem.interfaces,
                            positions=[korvan.Position(x, y, z, layer) for x, y in part])
             for part in (points[i:i + 50] for i in range(0, len(points), 50))],
            mode="fixed")

    tops = korvan.plot.interface_depths(problem)
    for value, z, layer, name, pick in (
            (design.tensile_strain, tops[0], 1, "eps_h", np.min),
            (design.subgrade_strain, tops[-1], 5, "eps_z", np.max),
            (design.deflection, 0.0, 1, "u_z", np.min)):
        # The fixed stepping's steps depend on a problem's positions: these
        # problems hold the points otherwise, so the values agree to 1e-6.
        values = np.concatenate([getattr(r, name) for r in at(z, layer)])
        assert value.value == pytest.approx(pick(values), rel=1e-6)
        assert (value.z, value.layer) == (z, layer)
        assert values[points.index((value.x, value.y))] == pytest.approx(value.value, rel=1e-6)
    # Under the dual wheels the critical tensile strain is across them, in y:
    # more tensile than any eps_x of the points.
    eps_x = np.concatenate([r.eps_x for r in at(tops[0], 1)])
    assert design.tensile_strain.value < eps_x.min()
    assert design.tensile_strain.direction == pytest.approx(90.0, abs=0.5)

    # Marked in the plan and on the strain panels, and named in the heading.
    x, y = drawn(fig, "design:tensile_strain")
    assert (x[0], y[0]) == (design.tensile_strain.x, design.tensile_strain.y)
    x, z = drawn(fig, "design:subgrade_strain:eps_z")
    assert (x[0], z[0]) == (design.subgrade_strain.value * 1e6, tops[-1])
    x, z = drawn(fig, "design:tensile_strain:eps_h")
    assert (x[0], z[0]) == (design.tensile_strain.value * 1e6, tops[0])
    heading = "\n".join(t.get_text() for t in fig.texts)
    assert (f"tensile strain, bottom of layer 1: {design.tensile_strain.value * 1e6:.0f} µε "
            "along y at x, y = ") in heading
    assert f"surface deflection: {design.deflection.value:.2f} mils" in heading
    assert "vertical strain, top of the subgrade (layer 5)" in heading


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
